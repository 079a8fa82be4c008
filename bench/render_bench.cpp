// A repaint of the diagram or the waveforms against a plain fill of a surface
// of the same size, each pair measured in the same run.
#include "bench/bench_data.h"
#include "view/diagram/diagram_renderer.h"
#include "view/raster/raster_canvas.h"
#include "view/waveform/waveform_renderer.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

namespace fazorys {
namespace {

struct Surface
{
    Surface(int width, int height)
        : pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        , canvas(pixels.data(), width, height, width)
    {
    }
    std::vector<std::uint32_t> pixels;
    RasterCanvas canvas;
};

void Fill(benchmark::State &state)
{
    Surface surface(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        surface.canvas.Fill(0xFFFFFFFFu);
        benchmark::DoNotOptimize(surface.pixels.data());
        benchmark::ClobberMemory();
    }
}

void RedrawDiagram(benchmark::State &state)
{
    Surface surface(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    DiagramSettings settings;
    settings.width = surface.canvas.width();
    settings.height = surface.canvas.height();
    settings.grid = true;
    settings.axes = true;
    settings.gridStep = 40;
    const VectorTable table = bench::TwentyPhasors();
    std::vector<std::string> listing;
    for (auto _ : state) {
        RedrawDiagram(table, settings, surface.canvas, listing);
        benchmark::DoNotOptimize(surface.pixels.data());
        benchmark::DoNotOptimize(listing.data());
        benchmark::ClobberMemory();
    }
}

void RedrawWaveforms(benchmark::State &state)
{
    Surface surface(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    WaveformSettings settings;
    settings.width = surface.canvas.width();
    settings.height = surface.canvas.height();
    settings.gridStepText = "40";
    const VectorTable table = bench::TwentyPhasors();
    for (auto _ : state) {
        RedrawWaveforms(table, settings, surface.canvas);
        benchmark::DoNotOptimize(surface.pixels.data());
        benchmark::ClobberMemory();
    }
}

// Each repaint right after the fill of its own surface size.
BENCHMARK(Fill)->Name("Diagram/Fill")->Args({1128, 743})->Unit(benchmark::kMicrosecond);
BENCHMARK(RedrawDiagram)->Name("Diagram/RedrawDiagram")->Args({1128, 743})->Unit(benchmark::kMicrosecond);
BENCHMARK(Fill)->Name("Diagram/Fill")->Args({3840, 2160})->Unit(benchmark::kMicrosecond);
BENCHMARK(RedrawDiagram)->Name("Diagram/RedrawDiagram")->Args({3840, 2160})->Unit(benchmark::kMicrosecond);
BENCHMARK(Fill)->Name("Waveform/Fill")->Args({942, 822})->Unit(benchmark::kMicrosecond);
BENCHMARK(RedrawWaveforms)->Name("Waveform/RedrawWaveforms")->Args({942, 822})->Unit(benchmark::kMicrosecond);
BENCHMARK(Fill)->Name("Waveform/Fill")->Args({3840, 2160})->Unit(benchmark::kMicrosecond);
BENCHMARK(RedrawWaveforms)->Name("Waveform/RedrawWaveforms")->Args({3840, 2160})->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace fazorys

BENCHMARK_MAIN();
