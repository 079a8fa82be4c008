#pragma once

#include "app/start_settings.h"
#include "model/angle_markers.h"
#include "model/share_link.h"

#include <QStringList>

#include <optional>

class QCommandLineParser;

namespace fazorys {

// Every option of the program, for the headless run and the window alike.
void AddCommandLineOptions(QCommandLineParser &parser);

// Whether these arguments ask for a headless run: any output option.
bool IsHeadlessInvocation(const QStringList &arguments);

// The link FILE stands for when it is written as a URL (LooksLikeShareUrl)
// and names no file that exists; nothing for a file name. Throws
// ShareLinkError or CapacityError for a link that cannot be read.
std::optional<ShareLink> ReadLinkArgument(const QString &argument);

// The settings options of parsed arguments; where a link is given, its
// settings stand wherever the command line gives none.
StartSettings SettingsFromArguments(const QCommandLineParser &parser, const ShareLink *link);

// What the window is started with: the settings options and at most one FILE
// (a log file, or a link whose log is opened).
struct WindowArguments
{
    StartSettings settings;
    std::optional<QString> file;
    std::optional<std::string> linkLog;
    std::optional<QString> pageUrl; // --page-url, remembered by the window
};

// The markers of the --angle values "A,B", in the order given, each pair
// once. On a value that is not exactly one comma with a name on either side,
// or more than MaxAngleMarkers different pairs, `error` gets the message and
// nothing is returned.
std::optional<std::vector<AngleMarker>> ParseAngleOptions(const QStringList &values, QString &error);

// Reads the arguments of a run with a window; on bad arguments `error` gets
// the message and nothing is returned.
std::optional<WindowArguments> ParseWindowArguments(const QStringList &arguments, QString &error);

} // namespace fazorys
