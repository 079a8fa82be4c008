#include "app/cli/command_line_options.h"
#include "app/cli/headless.h"
#include "app/locale_separator.h"
#include "app/system_language.h"
#include "i18n/catalog.h"

#include "app/gui/main_window.h"
#include "app/gui/window_language.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QTranslator>

#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>

#include <unistd.h>

namespace {

// Standard error of a headless run belongs to its own messages: Qt's
// diagnostics (a missing runtime folder, font notes) would spoil it.
void QuietMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::cerr << message.toStdString() << "\n";
}

// An argument's bytes for a message: printable ASCII as it is, every other
// byte as \xHH.
std::string Printable(const QByteArray &bytes)
{
    std::string text;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b < 0x7F && b != '\\' && b != '"') {
            text += c;
        } else {
            static const char digits[] = "0123456789ABCDEF";
            text += {'\\', 'x', digits[b >> 4], digits[b & 0xF]};
        }
    }
    return text;
}

// The arguments as text. File names reach the file system through
// QFile::encodeName, which writes UTF-8 whatever the locale: a name whose
// bytes are not UTF-8 would come back as another name (two such names as the
// same one), so it is refused, as is any argument that is not UTF-8.
std::optional<QStringList> DecodeArguments(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        const QByteArray bytes(argv[i]);
        QString argument = QFile::decodeName(bytes);
        if (i > 0 && QFile::encodeName(argument) != bytes) {
            std::cerr << "fazorys: argument \"" << Printable(bytes)
                      << "\" is not valid UTF-8 (file names and texts must be UTF-8)\n";
            return std::nullopt;
        }
        arguments << std::move(argument);
    }
    return arguments;
}

} // namespace

int main(int argc, char *argv[])
{
    const auto decoded = DecodeArguments(argc, argv);
    if (!decoded)
        return 2;
    const QStringList &arguments = *decoded;

    // The headless run is chosen before any window exists; it needs no display.
    if (fazorys::IsHeadlessInvocation(arguments)) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        qInstallMessageHandler(QuietMessages);
        QGuiApplication app(argc, argv);
        return fazorys::RunHeadless(arguments, fazorys::SystemDecimalSeparator(), std::cout, std::cerr,
                                    isatty(STDOUT_FILENO) == 1,
                                    fazorys::SpokenLanguageOfPreferences(fazorys::EnvironmentPreferences()));
    }
    // The window takes the settings options and FILE; anything else is
    // refused before any display is needed.
    QString error;
    const auto window = fazorys::ParseWindowArguments(arguments, error);
    if (!window) {
        // A core's Polish message (a link's markers past the bound) in the
        // language the window would have started in.
        QTranslator catalog;
        if (fazorys::LoadCatalog(catalog, fazorys::StartWindowLanguage())) {
            const QString translated = catalog.translate(fazorys::kCatalogContext, error.toUtf8().constData());
            if (!translated.isEmpty())
                error = translated;
        }
        std::cerr << "fazorys: " << error.toStdString() << "\n";
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Fazorys"));
    // The window's language: the user's remembered choice, else the
    // system's; our catalog and Qt's own dialogs' (open, save, export) for it.
    fazorys::SetWindowLanguage(fazorys::StartWindowLanguage());
    if (window->pageUrl)
        fazorys::TForm1::SetPageUrl(*window->pageUrl);
    fazorys::TForm1 form(fazorys::SystemDecimalSeparator());
    form.ApplyStartSettings(window->settings);
    form.show();
    // The log is opened from the event loop, once the window is up: keys
    // typed meanwhile wait in the loop's queue and run when the open ends.
    QMetaObject::invokeMethod(
        &form,
        [&form, &window] {
            if (window->file)
                form.OpenAtStart(*window->file);
            else if (window->linkLog)
                form.OpenLinkAtStart(*window->linkLog);
            if (window->settings.fit)
                form.FitAfterStart();
        },
        Qt::QueuedConnection);
    return app.exec();
}
