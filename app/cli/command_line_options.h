#pragma once

#include "app/start_settings.h"

#include <QStringList>

#include <optional>

class QCommandLineParser;

namespace fazorys {

// Every option of the program, for the headless run and the window alike.
void AddCommandLineOptions(QCommandLineParser &parser);

// Whether these arguments ask for a headless run: any output option.
bool IsHeadlessInvocation(const QStringList &arguments);

// What the window is started with: the settings options and at most one FILE.
struct WindowArguments
{
    StartSettings settings;
    std::optional<QString> file;
};

// Reads the arguments of a run with a window; on bad arguments `error` gets
// the message and nothing is returned.
std::optional<WindowArguments> ParseWindowArguments(const QStringList &arguments, QString &error);

} // namespace fazorys
