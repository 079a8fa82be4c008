// The model side of a repaint and of opening a log: running command lines,
// forming the listing, and replaying a 10,000-line log as the command line
// replays it.
#include "bench/bench_data.h"
#include "model/command_log.h"
#include "model/session.h"
#include "text/number_text.h"
#include "view/canvas.h"
#include "view/diagram/diagram_renderer.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace fazorys {
namespace {

// Fourteen phasors stay; each round defines six more in every form, sums,
// moves and deletes them again, so the table never fills.
constexpr std::array<std::string_view, 14> kBackground = {
    "UA 230 90 b",    "UB 230 -30 b", "UC 230 210 b",   "IA 10 60 b",  "IB 10 -60 b",   "IC 10 180 b",  "UR 12 -4",
    "UL 3.5 11.25 k", "Iz 1.25 -0.5", "IN 0.35 -0.8 k", "U0 0.5 0.25", "Ik 4.4 -147 b", "Uq -7.2 2.12", "Iw 2.1 84.5 b",
};
constexpr std::array<std::string_view, 14> kRound = {
    "U1 3 4 k", "U2 10 60 b", "I1 -2 0.5", "I2 4.5 -30 b", "s Ux U1 U2", "s Iy I1 I2", "t U2 U1",
    "t Iy UR",  "k Ux",       "k Iy",      "k U1 ",        "k U2",       "k I1",       "k I2",
};

void ExecuteCommandMix(benchmark::State &state)
{
    VectorTable table;
    bench::YesHost host;
    for (std::string_view line : kBackground)
        ExecuteCommand(table, line, ".", host);
    for (auto _ : state) {
        for (std::string_view line : kRound)
            ExecuteCommand(table, line, ".", host);
        benchmark::DoNotOptimize(table);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(kRound.size()));
}
BENCHMARK(ExecuteCommandMix)->Name("ExecuteCommand/Mix");

// The 60 lines of a repaint of twenty phasors.
void ListingOfTwenty(benchmark::State &state)
{
    const VectorTable table = bench::TwentyPhasors();
    std::vector<std::string> listing;
    for (auto _ : state) {
        listing.clear();
        for (int slot = 1; slot <= MaxVectors; ++slot)
            if (table[slot].active != 0)
                AppendListingLines(table[slot], ".", listing);
        benchmark::DoNotOptimize(listing.data());
    }
    state.SetItemsProcessed(state.iterations() * 20);
}
BENCHMARK(ListingOfTwenty)->Name("Listing/AppendListingLines20");

void FormatFixed2Values(benchmark::State &state)
{
    const VectorTable table = bench::TwentyPhasors();
    std::vector<double> values;
    for (int slot = 1; slot <= MaxVectors; ++slot)
        for (double v : {table[slot].re, table[slot].im, table[slot].magnitude, double(table[slot].angle)})
            values.push_back(v);
    for (auto _ : state) {
        for (double v : values)
            benchmark::DoNotOptimize(FormatFixed2(v, "."));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(values.size()));
}
BENCHMARK(FormatFixed2Values)->Name("Listing/FormatFixed2");

std::string LogText()
{
    const char *path = std::getenv("FAZORYS_BENCH_LOG");
    if (path == nullptr)
        return {};
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return LogTextFromFileBytes(bytes);
}

// Session::OpenLog with the command line's repaint hook, then the listing
// of the last repaint, as `fazorys --listing` forms it.
void ReplayLog(benchmark::State &state)
{
    const std::string text = LogText();
    if (text.empty()) {
        state.SkipWithError("set FAZORYS_BENCH_LOG to a log (bench/run.sh writes one with bench/make_log.sh)");
        return;
    }
    CommandLog lines;
    lines.SetText(text);
    DiagramSettings settings;
    settings.grid = true;
    settings.axes = true;
    for (auto _ : state) {
        Session session;
        DeferredDiagram diagram(settings);
        const auto repaint = [&] { diagram.Repaint(session.table()); };
        repaint();
        session.OpenLog(text, repaint, false);
        benchmark::DoNotOptimize(diagram.Listing());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(lines.LineCount()));
}
BENCHMARK(ReplayLog)->Name("OpenLog/Replay")->Unit(benchmark::kMillisecond);

// The same replay with a whole repaint (listing included) on a NullCanvas
// after every line, as before the repaints were deferred: for comparison.
void ReplayLogRepaintingEveryLine(benchmark::State &state)
{
    const std::string text = LogText();
    if (text.empty()) {
        state.SkipWithError("set FAZORYS_BENCH_LOG");
        return;
    }
    DiagramSettings settings;
    settings.grid = true;
    settings.axes = true;
    for (auto _ : state) {
        Session session;
        NullCanvas nowhere;
        std::vector<std::string> listing;
        const auto repaint = [&] { RedrawDiagram(session.table(), settings, nowhere, listing); };
        repaint();
        session.OpenLog(text, repaint, false);
        benchmark::DoNotOptimize(listing.data());
    }
}
BENCHMARK(ReplayLogRepaintingEveryLine)->Name("OpenLog/ReplayRepaintingEveryLine")->Unit(benchmark::kMillisecond);

} // namespace
} // namespace fazorys

BENCHMARK_MAIN();
