// The window's animation: frames per second of the diagram and the
// waveforms at their default sizes, each frame as the timer draws it (the
// clock moved by 1/60 s, both pictures repainted and painted on their
// controls), and the process's resident memory at the start and the end.
// Runs on the offscreen platform.
//   fazorys_bench_animation LOG [FRAMES [PREFIX]]
// Prints one "name value unit" line per figure; with PREFIX, writes the last
// frame's pictures as PREFIX-diagram.png and PREFIX-waveforms.png.
#include "app/gui/diagram_view.h"
#include "app/gui/main_window.h"
#include "app/gui/waveform_window.h"
#include "process_memory.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s LOG [FRAMES]\n", argv[0]);
        return 2;
    }
    const int frames = argc > 2 ? std::atoi(argv[2]) : 10000;

    fazorys::TForm1 form(".");
    form.show();
    form.OpenAtStart(QString::fromLocal8Bit(argv[1]));
    form.BitBtn4Click(); // the waveforms beside the diagram
    form.setAnimationTime([] { return qint64{0}; }); // only the frames below move the clock
    form.animationAction->trigger();
    QApplication::processEvents();

    const auto frame = [] {
        // The timer's tick: the clock moved, both pictures redrawn and painted.
        QApplication::processEvents();
    };
    for (int i = 0; i < 100; ++i) { // the steady state: every buffer at its size
        form.AdvanceAnimation(1.0 / 60);
        frame();
    }
    const long startKb = fazorys::bench::StatusKilobytes("VmRSS:");
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < frames; ++i) {
        form.AdvanceAnimation(1.0 / 60);
        frame();
    }
    const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    const long endKb = fazorys::bench::StatusKilobytes("VmRSS:");
    std::printf("diagram %dx%d, waveforms %dx%d\n", form.paintedSettings().width, form.paintedSettings().height,
                form.Form3->paintedSettings().width, form.Form3->paintedSettings().height);
    std::printf("frames %d\n", frames);
    std::printf("frame %.3f ms\n", seconds * 1e3 / frames);
    std::printf("fps %.1f\n", frames / seconds);
    std::printf("rss_start %ld kB\n", startKb);
    std::printf("rss_end %ld kB\n", endKb);
    std::printf("theta %.3f deg\n", form.animationClock().degrees());
    if (argc > 3) {
        const QString prefix = QString::fromLocal8Bit(argv[3]);
        form.w->image().save(prefix + QStringLiteral("-diagram.png"));
        form.Form3->ws->image().save(prefix + QStringLiteral("-waveforms.png"));
    }
    return 0;
}
