// A repaint of the diagram or the waveforms against a plain fill of a surface
// of the same size. Each iteration times one fill and then one repaint, so the
// ratio of their totals (the counter x_fill) compares the two under the same
// conditions however busy the machine is; the reported time is the repaint's.
// The repaints draw into the ImageCanvas the windows and the PNG export draw
// into, and end when its image can be read; the fill is RasterCanvas::Fill of
// that same image.
#include "bench/bench_data.h"
#include "view/diagram/diagram_renderer.h"
#include "view/qt/image_canvas.h"
#include "view/raster/raster_canvas.h"
#include "view/waveform/waveform_renderer.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace fazorys {
namespace {

using Clock = std::chrono::steady_clock;

// A plain fill of the very pixels the canvas draws into, so that both are
// timed on the same memory.
class PlainFill
{
public:
    explicit PlainFill(const ImageCanvas &canvas)
        : m_image(const_cast<QImage &>(canvas.image())) // read, so nothing is pending; never shared
        , m_canvas(reinterpret_cast<std::uint32_t *>(m_image.bits()), m_image.width(), m_image.height(),
                   m_image.bytesPerLine() / 4)
    {
    }

    // Fills the surface white and returns how long that took.
    double Seconds()
    {
        const auto start = Clock::now();
        m_canvas.Fill(0xFFFFFFFFu);
        benchmark::DoNotOptimize(m_image.constBits());
        benchmark::ClobberMemory();
        return std::chrono::duration<double>(Clock::now() - start).count();
    }

private:
    QImage &m_image;
    RasterCanvas m_canvas;
};

template <typename Repaint> void AgainstFill(benchmark::State &state, const ImageCanvas &canvas, Repaint repaint)
{
    PlainFill fill(canvas);
    double fillSeconds = 0;
    double repaintSeconds = 0;
    for (auto _ : state) {
        fillSeconds += fill.Seconds();
        const auto start = Clock::now();
        repaint();
        benchmark::ClobberMemory();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        repaintSeconds += seconds;
        state.SetIterationTime(seconds);
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["fill_us"] = fillSeconds / n * 1e6;
    state.counters["x_fill"] = repaintSeconds / fillSeconds;
}

void RedrawDiagram(benchmark::State &state)
{
    ImageCanvas canvas(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    DiagramSettings settings;
    settings.width = canvas.image().width();
    settings.height = canvas.image().height();
    settings.grid = true;
    settings.axes = true;
    settings.gridStep = 40;
    const VectorTable table = bench::TwentyPhasors();
    std::vector<std::string> listing;
    AgainstFill(state, canvas, [&] {
        RedrawDiagram(table, settings, canvas, listing);
        benchmark::DoNotOptimize(canvas.image().constBits());
        benchmark::DoNotOptimize(listing.data());
    });
}

void RedrawWaveforms(benchmark::State &state)
{
    ImageCanvas canvas(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    WaveformSettings settings;
    settings.width = canvas.image().width();
    settings.height = canvas.image().height();
    settings.gridStepText = "40";
    const VectorTable table = bench::TwentyPhasors();
    AgainstFill(state, canvas, [&] {
        RedrawWaveforms(table, settings, canvas);
        benchmark::DoNotOptimize(canvas.image().constBits());
    });
}

BENCHMARK(RedrawDiagram)->Args({1128, 743})->Args({3840, 2160})->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(RedrawWaveforms)->Args({942, 822})->Args({3840, 2160})->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace fazorys

BENCHMARK_MAIN();
