#include "app/cli/headless.h"
#include "app/locale_separator.h"

#include "app/gui/main_window.h"

#include <QApplication>
#include <QGuiApplication>

#include <cstdlib>
#include <iostream>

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
        return fazorys::RunHeadless(arguments, fazorys::SystemDecimalSeparator(), std::cout, std::cerr);
    }
    // The window takes FILE only; anything else is refused before any
    // display is needed.
    QStringList files;
    for (const QString &argument : arguments.mid(1)) {
        if (argument.startsWith(QLatin1String("-")) && argument != QLatin1String("-") &&
            argument != QLatin1String("--")) {
            std::cerr << "fazorys: unknown option for the window: " << argument.toStdString()
                      << " (see fazorys --help; output options such as --export run without a window)\n";
            return 2;
        }
        if (argument != QLatin1String("--"))
            files << argument;
    }
    if (files.size() > 1) {
        std::cerr << "fazorys: at most one FILE may be given\n";
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Fazorys"));
    fazorys::TForm1 form(fazorys::SystemDecimalSeparator());
    form.show();
    if (!files.isEmpty())
        form.OpenAtStart(files.first());
    return app.exec();
}
