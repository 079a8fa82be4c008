// The main window with a large log: how long opening it takes, what a typed
// command costs after it, and how the process's resident memory grows with
// typed commands and clicks of "Siatka". Runs on the offscreen platform.
//   fazorys_bench_window LOG [COMMANDS]
// Prints one "name value unit" line per figure.
#include "app/gui/main_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

long ResidentKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return -1;
}

// Everything the event loop has to do, the deferred picture and listing
// included.
void Settle()
{
    QApplication::processEvents();
    QApplication::processEvents();
}

double Milliseconds(const QElapsedTimer &timer)
{
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s LOG [COMMANDS]\n", argv[0]);
        return 2;
    }
    const QString log = QString::fromLocal8Bit(argv[1]);
    const int commands = argc > 2 ? std::atoi(argv[2]) : 500;

    fazorys::TForm1 form(".");
    form.show();
    Settle();
    const long startKb = ResidentKilobytes();

    QElapsedTimer timer;
    timer.start();
    form.OpenAtStart(log);
    Settle();
    std::printf("open %.1f ms\n", Milliseconds(timer));
    if (form.session().failedLine() != 0)
        std::printf("open stopped at line %zu\n", form.session().failedLine());

    // A few commands first, so that the figures below are of the steady state.
    const auto type = [&](const QString &line) {
        form.komenda->setText(line);
        form.komendaKeyPress();
        Settle();
    };
    // A voltage and its deletion in turn: the table never fills up.
    const auto line = [](int i) { return i % 2 == 0 ? QStringLiteral("Ub %1 4").arg(i % 10) : QStringLiteral("k Ub"); };
    for (int i = 0; i < 6; ++i)
        type(line(i));
    const long openKb = ResidentKilobytes();

    std::vector<double> times;
    times.reserve(static_cast<std::size_t>(commands));
    for (int i = 0; i < commands; ++i) {
        timer.restart();
        type(line(i));
        times.push_back(Milliseconds(timer));
    }
    const long typedKb = ResidentKilobytes();
    std::sort(times.begin(), times.end());
    std::printf("typed_command_median %.2f ms\n", times[times.size() / 2]);
    std::printf("typed_command_max %.2f ms\n", times.back());

    for (int i = 0; i < 10; ++i) {
        form.CheckSiatka->click();
        Settle();
    }
    const long clickedKb = ResidentKilobytes();

    std::printf("resident_before_open %ld kB\n", startKb);
    std::printf("resident_after_open %ld kB\n", openKb);
    std::printf("resident_growth_%d_commands %ld kB\n", commands, typedKb - openKb);
    std::printf("resident_growth_10_grid_clicks %ld kB\n", clickedKb - typedKb);
    std::printf("log_lines %zu\n", form.session().log().LineCount());
    return 0;
}
