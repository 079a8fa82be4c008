#include "app/cli/headless.h"
#include "app/locale_separator.h"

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
    std::cerr << "fazorys: the main window is not there yet; use --export, --listing or --json\n";
    return 2;
}
