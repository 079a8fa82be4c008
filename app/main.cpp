#include "app/cli/command_line_options.h"
#include "app/cli/headless.h"
#include "app/locale_separator.h"

#include "app/gui/main_window.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdlib>
#include <iostream>

#include <unistd.h>

namespace {

// Standard error of a headless run belongs to its own messages: Qt's
// diagnostics (a missing runtime folder, font notes) would spoil it.
void QuietMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::cerr << message.toStdString() << "\n";
}

} // namespace

int main(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    // The headless run is chosen before any window exists; it needs no display.
    if (fazorys::IsHeadlessInvocation(arguments)) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        qInstallMessageHandler(QuietMessages);
        QGuiApplication app(argc, argv);
        return fazorys::RunHeadless(arguments, fazorys::SystemDecimalSeparator(), std::cout, std::cerr,
                                    isatty(STDOUT_FILENO) == 1);
    }
    // The window takes the settings options and FILE; anything else is
    // refused before any display is needed.
    QString error;
    const auto window = fazorys::ParseWindowArguments(arguments, error);
    if (!window) {
        std::cerr << "fazorys: " << error.toStdString() << "\n";
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Fazorys"));
    // Qt's own dialogs (open, save, export) in the user's language; the
    // program's own texts are fixed and stay as they are.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);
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
            if (window->settings.fit)
                form.FitAfterStart();
        },
        Qt::QueuedConnection);
    return app.exec();
}
