// Drawing a typical diagram must cost little more than clearing the surface.
#include "view/raster/raster_canvas.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

namespace fazorys {
namespace {

// Times RasterCanvas on a 3840 by 2160 surface in three ways: a plain fill, a fill with 102 line
// segments over it, and a frame rectangle with the same segments. The plain fill is the yardstick
// for the other two. Each benchmark prepares its pixel buffer, its canvas and any segments before
// its loop, so only the drawing is timed.
constexpr int kWidth = 3840;
constexpr int kHeight = 2160;

struct Segment
{
    int x0, y0, x1, y1, width;
};

// 100 segments of every slope, a third of them 3 px wide, many crossing the
// whole surface and some reaching far outside it.
std::vector<Segment> MixedSegments()
{
    // The fixed seed gives the same segments to both line benchmarks and to every run of one
    // build.
    std::mt19937 random(2024);
    std::uniform_int_distribution<int> x(-kWidth / 2, kWidth + kWidth / 2);
    std::uniform_int_distribution<int> y(-kHeight / 2, kHeight + kHeight / 2);
    std::vector<Segment> segments;
    for (int i = 0; i < 100; ++i)
        segments.push_back({x(random), y(random), x(random), y(random), i % 3 == 0 ? 3 : 1});
    // The ends lie 4,000,000,000 apart, more than a 32-bit int holds, while y stays at about 6
    // across the visible width; the next segment does the same down column 8.
    segments.push_back({-2000000000, 5, 2000000000, 7, 1});
    segments.push_back({7, -2000000000, 9, 2000000000, 3});
    return segments;
}

void BM_Fill(benchmark::State &state)
{
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kWidth) * kHeight);
    RasterCanvas canvas(pixels.data(), kWidth, kHeight, kWidth);
    for (auto _ : state) {
        canvas.Fill(0xFFFFFFFFu);
        // These two calls make the compiler treat the pixels as read, so the fill cannot be
        // dropped as unused work.
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Fill)->Unit(benchmark::kMillisecond);

void BM_FillAndLines(benchmark::State &state)
{
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kWidth) * kHeight);
    RasterCanvas canvas(pixels.data(), kWidth, kHeight, kWidth);
    const std::vector<Segment> segments = MixedSegments();
    for (auto _ : state) {
        canvas.Fill(0xFFFFFFFFu);
        for (const Segment &s : segments) {
            canvas.SetPenColor(0x00FF0000u);
            canvas.SetPenWidth(s.width);
            canvas.MoveTo(s.x0, s.y0);
            canvas.LineTo(s.x1, s.y1);
        }
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FillAndLines)->Unit(benchmark::kMillisecond);

void BM_FramedDiagram(benchmark::State &state)
{
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kWidth) * kHeight);
    RasterCanvas canvas(pixels.data(), kWidth, kHeight, kWidth);
    const std::vector<Segment> segments = MixedSegments();
    for (auto _ : state) {
        // The last segment leaves the pen 3 wide, so each frame sets the width again before the
        // rectangle.
        canvas.SetPenWidth(6);
        canvas.Rectangle(0, 0, kWidth, kHeight);
        for (const Segment &s : segments) {
            canvas.SetPenWidth(s.width);
            canvas.MoveTo(s.x0, s.y0);
            canvas.LineTo(s.x1, s.y1);
        }
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FramedDiagram)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace fazorys

BENCHMARK_MAIN();
