// The undo history under repeated opens of a large log: the log opened OPENS
// times in a row through Session and the core's history with the budget the
// window and the page use, each time with a different last line (so that
// every open changes the log and the phasors, and makes a step), then the
// last open undone and redone. Prints the resident memory as it goes and at its peak.
//   fazorys_bench_undo LOG [OPENS]
// Prints one "name value unit" line per figure; exits 1 if an undo or a redo
// does not bring back its log.
#include "process_memory.h"
#include "model/command_log.h"
#include "model/session.h"
#include "model/undo_history.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using fazorys::bench::StatusKilobytes;

} // namespace

int main(int argc, char *argv[])
{
    using namespace fazorys;
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s LOG [OPENS]\n", argv[0]);
        return 2;
    }
    const int opens = argc > 2 ? std::atoi(argv[2]) : 50;
    std::string base;
    {
        std::ifstream file(argv[1], std::ios::binary);
        base = LogTextFromFileBytes(std::string(std::istreambuf_iterator<char>(file), {}));
    }
    const auto logOf = [&](int i) { return base + "Uq " + std::to_string(i) + " 0\r\n"; };
    std::printf("log_bytes %zu B\n", logOf(1).size());
    std::printf("resident_with_the_text_read %ld kB\n", StatusKilobytes("VmRSS:"));

    Session session;
    UndoHistory history(session.log()); // the front ends' budget
    session.setLogDiscarded([&](std::string text) { history.LogDiscarded(std::move(text)); });
    const auto state = [&] {
        UndoState now;
        now.table = session.table();
        return now;
    };
    history.Settle(state());
    const auto started = std::chrono::steady_clock::now();
    for (int i = 1; i <= opens; ++i) {
        history.Begin(state());
        session.OpenLog(logOf(i), {});
        history.Finish(UndoHistory::kNoMerge, state());
        if (i % 10 == 0 || i == 1)
            std::printf("after_open_%d resident %ld kB, history %zu steps %zu kB\n", i, StatusKilobytes("VmRSS:"),
                        history.size(), history.bytes() >> 10);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("opens %d in %.1f s\n", opens, seconds);
    std::printf("history_steps %zu\n", history.size());
    std::printf("history_bytes %zu kB\n", history.bytes() >> 10);
    std::printf("resident_after_opens %ld kB\n", StatusKilobytes("VmRSS:"));
    std::printf("resident_peak %ld kB\n", StatusKilobytes("VmHWM:"));

    bool ok = history.Undo().has_value() && session.log().Text() == logOf(opens - 1);
    std::printf("undo_of_the_last_open %s\n", ok ? "restores the log before it" : "FAILED");
    const bool redone = history.Redo().has_value() && session.log().Text() == logOf(opens);
    std::printf("redo_of_the_last_open %s\n", redone ? "restores the log it opened" : "FAILED");
    std::printf("resident_peak_after_undo %ld kB\n", StatusKilobytes("VmHWM:"));
    return ok && redone ? 0 : 1;
}
