// The animated GIF read back with giflib's decoder: its frames, put together
// as a viewer does, against the renderers' own pictures.
#include "view/animation/animated_gif.h"

#include "tests/support/gif_frames.h"
#include "view/scaled_canvas.h"
#include "view_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace fazorys {
namespace {

using testing_support::DecodeGif;
using testing_support::TableOf;
using Decoded = testing_support::DecodedGif;

// The renderers' own picture at an instant, on a white surface.
std::vector<std::uint32_t> Diagram(const VectorTable &table, DiagramSettings settings, double degrees)
{
    // The settings are a copy, so fixing the instant here leaves the caller's own settings
    // unchanged.
    settings.phase = {true, degrees};
    const int w = ScaledPixels(settings.width, settings.pixelRatio),
              h = ScaledPixels(settings.height, settings.pixelRatio);
    // Opaque white is the ground the GIF is drawn on. The tests compare whole pixel vectors with
    // ==, so an untouched pixel has to match too.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h, 0xFFFFFFFFu);
    RasterCanvas canvas(pixels.data(), w, h, w);
    std::vector<std::string> listing;
    RedrawDiagram(table, settings, canvas, listing);
    return pixels;
}

// Counterpart of Diagram for the curves. The buffer takes width and height as they are, without
// ScaledPixels, so it suits pictures drawn at a pixel ratio of 1.
std::vector<std::uint32_t> Waveforms(const VectorTable &table, WaveformSettings settings, double degrees)
{
    settings.phase = {true, degrees};
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(settings.width) * settings.height, 0xFFFFFFFFu);
    RasterCanvas canvas(pixels.data(), settings.width, settings.height, settings.width);
    RedrawWaveforms(table, settings, canvas);
    return pixels;
}

// The block of `frame` (width `frameWidth`) at (left, 0) of the picture's size.
std::vector<std::uint32_t> Block(const std::vector<std::uint32_t> &frame, int frameWidth, int left, int width,
                                 int height)
{
    // The result has rows of `width` pixels without gaps, the layout of Diagram and Waveforms, so
    // it can be compared with theirs directly. `left` + `width` must not exceed `frameWidth`, or a
    // row would run on into the next one.
    std::vector<std::uint32_t> out;
    for (int y = 0; y < height; ++y) {
        const auto row = frame.begin() + static_cast<std::ptrdiff_t>(y) * frameWidth + left;
        out.insert(out.end(), row, row + width);
    }
    return out;
}

DiagramSettings SmallDiagram()
{
    DiagramSettings settings;
    settings.width = 180;
    settings.height = 140;
    settings.grid = true;
    settings.axes = true;
    settings.gridStep = 20;
    settings.labels = true; // names are left to the front ends: none in a frame
    return settings;
}

// Two voltages chained with T and a current, at angles that turn every arrow.
VectorTable SeriesRl()
{
    return TableOf({"U1 2 0 b", "I1 1.5 -40 b", "U2 1 50 b", "T U2 U1"});
}

TEST(AnimatedGif, EveryFrameIsTheDiagramAtItsInstant)
{
    const VectorTable seriesRl = SeriesRl();
    const DiagramSettings settings = SmallDiagram();
    const int frames = 8;
    const Decoded gif = DecodeGif(AnimatedGif(seriesRl, settings, nullptr, frames));
    ASSERT_EQ(gif.frames.size(), static_cast<std::size_t>(frames));
    EXPECT_EQ(gif.width, settings.width);
    EXPECT_EQ(gif.height, settings.height);
    EXPECT_TRUE(gif.loopsForever);
    // Eight frames share one turn, so frame i stands at 360 / 8 * i = 45 * i degrees. GIF delays
    // count hundredths of a second: 400 / 8 = 50.
    for (int i = 0; i < frames; ++i) {
        EXPECT_EQ(gif.frames[static_cast<std::size_t>(i)], Diagram(seriesRl, settings, 45.0 * i)) << "frame " << i;
        EXPECT_EQ(gif.delays[static_cast<std::size_t>(i)], 50) << "one turn in 4 s";
        // Each frame stays in place under the next one; the see-through pixels depend on this, as
        // they show what was there before.
        EXPECT_EQ(gif.disposals[static_cast<std::size_t>(i)], DISPOSE_DO_NOT);
        // The first frame has nothing beneath it and must be complete, so it alone has no
        // transparent colour (a negative index).
        EXPECT_EQ(gif.transparent[static_cast<std::size_t>(i)] >= 0, i > 0) << "unchanged pixels are see-through";
    }
}

TEST(AnimatedGif, WaveformsStandBesideTheDiagramOnWhite)
{
    const VectorTable seriesRl = SeriesRl();
    const DiagramSettings settings = SmallDiagram();
    WaveformSettings waveforms = WaveformSettingsFrom(settings, "20");
    waveforms.width = 150;
    waveforms.height = 200; // taller than the diagram: white below it
    const int frames = 3;
    const Decoded gif = DecodeGif(AnimatedGif(seriesRl, settings, &waveforms, frames));
    ASSERT_EQ(gif.frames.size(), static_cast<std::size_t>(frames));
    // The widths add up, 180 + 150 = 330, while the height is that of the taller picture, 200.
    ASSERT_EQ(gif.width, settings.width + waveforms.width);
    ASSERT_EQ(gif.height, waveforms.height);
    for (int i = 0; i < frames; ++i) {
        const auto &frame = gif.frames[static_cast<std::size_t>(i)];
        // Both pictures start at the top: the diagram at x = 0, the curves at x = 180. Three
        // frames are 120 degrees apart.
        EXPECT_EQ(Block(frame, gif.width, 0, settings.width, settings.height), Diagram(seriesRl, settings, 120.0 * i));
        EXPECT_EQ(Block(frame, gif.width, settings.width, waveforms.width, waveforms.height),
                  Waveforms(seriesRl, waveforms, 120.0 * i));
        // Rows 140 to 199 under the diagram belong to neither picture and have to be filled with
        // white.
        for (int y = settings.height; y < gif.height; ++y) {
            for (int x = 0; x < settings.width; ++x)
                ASSERT_EQ(frame[static_cast<std::size_t>(y) * gif.width + x], 0xFFFFFFFFu) << x << "," << y;
        }
    }
}

TEST(AnimatedGif, DrawnAtThePixelRatio)
{
    const VectorTable seriesRl = SeriesRl();
    DiagramSettings settings = SmallDiagram();
    settings.pixelRatio = 1.5;
    const Decoded gif = DecodeGif(AnimatedGif(seriesRl, settings, nullptr, 2));
    // 180 * 1.5 = 270 and 140 * 1.5 = 210.
    EXPECT_EQ(gif.width, 270);
    EXPECT_EQ(gif.height, 210);
    ASSERT_EQ(gif.frames.size(), 2u);
    // Diagram draws at the same ratio, so the frame has to equal a picture drawn at 270 by 210,
    // not a smaller one enlarged. The second of two frames is half a turn on.
    EXPECT_EQ(gif.frames[1], Diagram(seriesRl, settings, 180));
}

TEST(AnimatedGif, SameBytesEveryTimeAndAFrameThatChangesNothingStaysSmall)
{
    const VectorTable seriesRl = SeriesRl();
    const DiagramSettings settings = SmallDiagram();
    const std::string first = AnimatedGif(seriesRl, settings, nullptr, 6);
    EXPECT_EQ(first, AnimatedGif(seriesRl, settings, nullptr, 6));
    // An empty table turns nothing (the instant's text is a name, left out),
    // so every frame after the first is one unchanged pixel: a few bytes each.
    const std::string still = AnimatedGif(VectorTable{}, settings, nullptr, 4);
    // A single frame carries the header, the colours and the full picture; taking its size away
    // leaves the cost of the three later frames, at most 30 bytes each.
    const std::string single = AnimatedGif(VectorTable{}, settings, nullptr, 1);
    const Decoded gif = DecodeGif(still);
    ASSERT_EQ(gif.frames.size(), 4u);
    // The last frame stands at 270 degrees but equals the picture at 0, as grid and axes do not
    // turn.
    EXPECT_EQ(gif.frames[3], Diagram(VectorTable{}, settings, 0));
    EXPECT_LE(still.size() - single.size(), 3u * 30u);
}

TEST(AnimatedGif, FrameCountsOutOfRangeAreRefusedAndDelaysFollowTheCount)
{
    const VectorTable seriesRl = SeriesRl();
    const DiagramSettings settings = SmallDiagram();
    // Zero, a negative count and one past the maximum must throw before any GIF is returned.
    for (int frames : {0, -1, kMaxAnimationFrames + 1})
        EXPECT_THROW(AnimatedGif(seriesRl, settings, nullptr, frames), std::invalid_argument) << frames;
    // The delay is a whole number of hundredths near 400 / frames: 400 / 72 = 5.56 gives 6. For
    // 300 frames the quotient is 1.33, yet 2 is expected, so that turn lasts 6 s instead of 4.
    const struct
    {
        int frames, delay;
    } cases[] = {{1, 400}, {72, 6}, {300, 2}};
    for (const auto &c : cases) {
        DiagramSettings tiny = settings;
        // A surface of 20 by 20 keeps the run with 300 frames quick.
        tiny.width = 20;
        tiny.height = 20;
        const Decoded gif = DecodeGif(AnimatedGif(seriesRl, tiny, nullptr, c.frames));
        ASSERT_EQ(gif.delays.size(), static_cast<std::size_t>(c.frames));
        EXPECT_EQ(gif.delays.front(), c.delay) << c.frames;
        EXPECT_EQ(gif.frames.front(), Diagram(seriesRl, tiny, 0));
    }
}

} // namespace
} // namespace fazorys
