// The main window opening a large log again and again, as "Otwórz" does, each
// time with a different last line (so that every open changes the log and the
// phasors, and makes an undo step), every "Jesteś pewny?" answered Yes; then
// the last open undone. Prints the resident memory as it goes and at its peak.
// Runs on the offscreen platform.
//   fazorys_bench_reopen LOG [OPENS]
// Prints one "name value unit" line per figure; exits 1 if the undo does not
// bring back the log before the last open.
#include "process_memory.h"
#include "app/gui/main_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

using fazorys::bench::StatusKilobytes;

// Answers every message box with its "&Yes" button as soon as it runs.
class YesToEveryBox : public QObject
{
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *box = qobject_cast<QMessageBox *>(watched);
        if (box && event->type() == QEvent::Show) {
            QMetaObject::invokeMethod(
                box,
                [box] {
                    for (QAbstractButton *button : box->buttons()) {
                        if (button->text() == QLatin1String("&Yes"))
                            return button->click();
                    }
                    box->reject();
                },
                Qt::QueuedConnection);
        }
        return false;
    }
};

void Settle()
{
    QApplication::processEvents();
    QApplication::processEvents();
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s LOG [OPENS]\n", argv[0]);
        return 2;
    }
    const int opens = argc > 2 ? std::atoi(argv[2]) : 50;
    QByteArray base;
    {
        QFile file(QString::fromLocal8Bit(argv[1]));
        if (!file.open(QIODevice::ReadOnly))
            return 2;
        base = file.readAll();
    }
    QTemporaryDir dir;
    const QString path = dir.filePath("reopened.fzr");
    const auto lastLine = [](int i) { return "Uq " + QByteArray::number(i) + " 0\r\n"; };

    YesToEveryBox yes;
    app.installEventFilter(&yes);
    fazorys::TForm1 form(".");
    form.show();
    Settle();
    std::printf("log_bytes %lld B\n", static_cast<long long>(base.size() + lastLine(1).size()));
    std::printf("resident_before_opens %ld kB\n", StatusKilobytes("VmRSS:"));

    const auto started = std::chrono::steady_clock::now();
    for (int i = 1; i <= opens; ++i) {
        {
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                return 2;
            file.write(base);
            file.write(lastLine(i));
        }
        form.OpenPath(path);
        Settle();
        if (i % 10 == 0 || i == 1)
            std::printf("after_open_%d resident %ld kB, history %zu steps %zu kB\n", i, StatusKilobytes("VmRSS:"),
                        form.undoHistory().size(), form.undoHistory().bytes() >> 10);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("opens %d in %.1f s\n", opens, seconds);
    std::printf("resident_after_opens %ld kB\n", StatusKilobytes("VmRSS:"));
    std::printf("resident_peak %ld kB\n", StatusKilobytes("VmHWM:"));

    const std::string expected = (base + lastLine(opens - 1)).toStdString();
    form.Undo();
    Settle();
    // The file's breaks are CR LF already, so the log's text is the file's.
    const bool ok = form.session().log().Text() == expected;
    std::printf("undo_of_the_last_open %s\n", ok ? "restores the log before it" : "FAILED");
    std::printf("resident_peak_after_undo %ld kB\n", StatusKilobytes("VmHWM:"));
    return ok ? 0 : 1;
}
