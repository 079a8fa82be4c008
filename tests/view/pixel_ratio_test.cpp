/*
 * Checks that drawing at a pixel ratio gives the ratio-1 picture with its lengths, pens and label
 * boxes multiplied and rounded to whole device pixels. The rounding helpers and the clamp on the
 * ratio are tested on plain numbers. The renderers are then run into a RecordingCanvas at ratio 1
 * and at a larger ratio, and the two recordings are compared index by index, so both must hold the
 * same calls in the same order. Two tests also draw through RasterCanvas and count pixels, which
 * shows what a scaled pen really covers.
 */
#include "view/diagram/diagram_renderer.h"
#include "view/raster/raster_canvas.h"
#include "view/scaled_canvas.h"
#include "view/waveform/waveform_renderer.h"
#include "view_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace fazorys {
namespace {

using namespace testing_support;
using Op = RecordingCanvas::Op;

// Half up means towards positive infinity, also below zero: 743 * 1.5 = 1114.5 gives 1115, while
// -3 * 1.5 = -4.5 gives -4 and not -5.
TEST(PixelRatio, LengthsPensAndTypeRoundHalfUp)
{
    struct Case
    {
        int logical;
        double ratio;
        // The two expectations differ only where the scaled length falls below one: lengths may be
        // 0 or negative, but a pen still draws one pixel, as in the rows for -3 and 0.
        int device, pen;
    };
    for (const Case c : {Case{743, 1, 743, 743},
                         {743, 1.5, 1115, 1115},
                         {1128, 2, 2256, 2256},
                         {1, 1.25, 1, 1},
                         {1, 1.5, 2, 2},
                         {3, 1.25, 4, 4},
                         {6, 1.25, 8, 8},
                         {-3, 1.5, -4, 1},
                         {0, 3, 0, 1},
                         {15, 4, 60, 60}}) {
        // The helper is checked directly first; the drawing below then shows that ScaledCanvas
        // arrives at the same width by itself.
        EXPECT_EQ(ScaledPixels(c.logical, c.ratio), c.device) << c.logical << " at " << c.ratio;
        // A pen of `logical` pixels through the scaled canvas: its line is
        // `pen` device pixels across on the rasterizer.
        const int W = 8000, H = 3;
        // Every pixel starts at 0, so only those the pen writes can match the opaque blue counted
        // below.
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(W) * H, 0);
        RasterCanvas raster(pixels.data(), W, H, W);
        ScaledCanvas canvas(raster, c.ratio);
        canvas.SetPenColor(0x00FF0000);
        canvas.SetPenWidth(c.logical);
        // The line starts and ends far outside the three rows, so its end caps don't decide the
        // count. Sideways the surface has room for the widest pen: 2256 pixels around x = 1500 * 2
        // = 3000 reach from about 1872 to 4128, well inside 8000.
        canvas.MoveTo(1500, -50);
        canvas.LineTo(1500, 50);
        // Counts the middle row alone. The pen colour has blue in its high byte, 0x00FF0000, and
        // the surface stores it as ARGB 0xFF0000FF.
        const auto across = std::count(pixels.begin() + W, pixels.begin() + 2 * W, 0xFF0000FFu);
        EXPECT_EQ(across, c.pen) << "a pen of " << c.logical << " at " << c.ratio;
    }
    EXPECT_EQ(ScaledPenWidth(1, 1.25), 1);
    EXPECT_EQ(ScaledPenWidth(1, 1.5), 2);
    EXPECT_EQ(ScaledPenWidth(0, 4), 1) << "a pen keeps at least one pixel";
    // The type is 13/14 of the box's height, rounded half up: a box of 21 gives 19.5 and so 20,
    // one of 42 gives exactly 39.
    EXPECT_EQ(LabelFontPixelsFor(14), 13);
    EXPECT_EQ(LabelFontPixelsFor(28), 26);
    EXPECT_EQ(LabelFontPixelsFor(21), 20);
    EXPECT_EQ(LabelFontPixelsFor(42), 39);
}

// A diagram with every pen, an arc and names, recorded at `ratio`.
RecordingCanvas RecordedDiagram(double ratio)
{
    DiagramSettings settings;
    settings.grid = settings.axes = true;
    settings.labels = true;
    settings.angleMarkers = {{"U1", "I1"}};
    settings.pixelRatio = ratio;
    RecordingCanvas canvas;
    std::vector<std::string> listing;
    RedrawDiagram(TableOf({"U1 5 0", "I1 2 3"}), settings, canvas, listing);
    return canvas;
}

// A ratio below one, a negative one and NaN all end as 1, and 6 is cut to 4; fractions inside the
// range, such as 1.25, pass unchanged.
TEST(PixelRatio, ScreensRatiosAreBroughtIntoOneToFour)
{
    const struct
    {
        double reported, used;
    } cases[] = {{0.5, 1}, {1, 1}, {1.25, 1.25}, {3, 3}, {4, 4}, {6, 4}, {std::nan(""), 1}, {-1, 1}};
    for (const auto &c : cases)
        EXPECT_EQ(ClampedPixelRatio(c.reported), c.used) << c.reported;
}

// Expected values are scaled from the whole numbers recorded at ratio 1, so the layout has to be
// settled in logical pixels before scaling. A renderer that laid the picture out afresh at the
// larger size could round differently and miss by a pixel.
TEST(PixelRatio, EveryStepAndBoxIsScaled)
{
    const RecordingCanvas one = RecordedDiagram(1);
    // At 2 and 3 the products are whole; 1.5 is the ratio that exercises rounding, for instance
    // 743 to 1115.
    for (const double ratio : {2.0, 3.0, 1.5}) {
        const RecordingCanvas scaled = RecordedDiagram(ratio);
        // The sizes must agree before the loop, which indexes both recordings with the same i.
        ASSERT_EQ(scaled.steps.size(), one.steps.size());
        for (std::size_t i = 0; i < one.steps.size(); ++i) {
            const auto &a = one.steps[i], &b = scaled.steps[i];
            EXPECT_EQ(b.op, a.op);
            EXPECT_EQ(b.color, a.color);
            EXPECT_EQ(b.width, ScaledPenWidth(a.width, ratio));
            EXPECT_EQ(b.x1, ScaledPixels(a.x1, ratio)) << "step " << i << " at " << ratio;
            EXPECT_EQ(b.y1, ScaledPixels(a.y1, ratio)) << "step " << i << " at " << ratio;
            EXPECT_EQ(b.x2, ScaledPixels(a.x2, ratio));
            EXPECT_EQ(b.y2, ScaledPixels(a.y2, ratio));
        }
        // The frame covers the surface of the scaled size.
        ASSERT_FALSE(scaled.steps.empty());
        EXPECT_EQ(scaled.steps.front().op, Op::Rect);
        EXPECT_EQ(scaled.steps.front().x2, ScaledPixels(1128, ratio));
        EXPECT_EQ(scaled.steps.front().y2, ScaledPixels(743, ratio));
        // The names' boxes (the two phasors' and the angle's) grow with it.
        ASSERT_EQ(scaled.labels.size(), one.labels.size());
        ASSERT_GE(one.labels.size(), 3u);
        for (std::size_t i = 0; i < one.labels.size(); ++i) {
            EXPECT_EQ(scaled.labels[i].x, ScaledPixels(one.labels[i].x, ratio));
            EXPECT_EQ(scaled.labels[i].y, ScaledPixels(one.labels[i].y, ratio));
            EXPECT_EQ(scaled.labels[i].width, ScaledPixels(one.labels[i].width, ratio));
            // Measured against the constant and not the recorded height, so this also ties the box
            // at ratio 1 to kLabelHeight, provided the scaling is right.
            EXPECT_EQ(scaled.labels[i].height, ScaledPixels(kLabelHeight, ratio));
            EXPECT_EQ(scaled.labels[i].text, one.labels[i].text);
        }
    }
}

TEST(PixelRatio, DiagramPixelsAtRatioTwo)
{
    const int W = 2 * 1128, H = 2 * 743;
    // The starting colour is none of those checked below, so a pixel the renderer failed to paint
    // can't pass for white background.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(W) * H, 0xFF123456);
    RasterCanvas canvas(pixels.data(), W, H, W);
    DiagramSettings settings;
    settings.axes = true;
    settings.pixelRatio = 2;
    std::vector<std::string> listing;
    RedrawDiagram(TableOf({"U1 5 0"}), settings, canvas, listing);
    const auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y) * W + x]; };
    // Counts matching pixels from y0 to y1, both included. It doesn't ask that they touch, so the
    // ranges are chosen to cross a single stroke of that colour.
    const auto runDown = [&](int x, int y0, int y1, std::uint32_t argb) {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            n += at(x, y) == argb;
        return n;
    };
    const std::uint32_t gray = 0xFF808080, white = 0xFFFFFFFF, black = 0xFF000000, blue = 0xFF0000FF;
    // The frame: 12 pixels, 6 of them inside the surface.
    EXPECT_EQ(runDown(400, 0, 20, gray), 6);
    EXPECT_EQ(at(400, 6), white);
    // The vertical axis at x = 2 * 564 is 2 pixels wide (an even pen covers
    // its path and the pixel after it).
    EXPECT_EQ(at(1128, 300), black);
    EXPECT_EQ(at(1129, 300), black);
    EXPECT_EQ(at(1127, 300), white);
    EXPECT_EQ(at(1130, 300), white);
    // The shaft of U1 (5 divisions of 80 device pixels) is 6 pixels wide.
    EXPECT_EQ(runDown(1328, 700, 780, blue), 6);
    // Row 742 is twice the logical centre row 371, and x = 1328 is halfway along the shaft, which
    // runs from 1128 to 1128 + 5 * 80 = 1528.
    EXPECT_EQ(at(1328, 742), blue);
    // The arrowhead's closing edge runs at x = 1528 - 30 from y = 736 to 748.
    EXPECT_EQ(at(1498, 747), blue);
    // Rows 737 and 747 lie five pixels from the shaft's centre, beyond the three its 6-pixel pen
    // reaches, so blue here can only come from the arrowhead.
    EXPECT_EQ(at(1498, 737), blue);
    EXPECT_EQ(at(1498, 760), white);
    // Rows 724 and 760 are 12 pixels past the ends of the closing edge, more than its pen can
    // spread, so they must have stayed background.
    EXPECT_EQ(at(1498, 724), white);
}

TEST(PixelRatio, WaveformsScaleAsTheDiagram)
{
    const VectorTable table = TableOf({"U1 5 0", "I1 2 3"});
    const auto record = [&](double ratio) {
        WaveformSettings settings;
        settings.labels = true;
        settings.pixelRatio = ratio;
        RecordingCanvas canvas;
        RedrawWaveforms(table, settings, canvas);
        return canvas;
    };
    const RecordingCanvas one = record(1), two = record(2);
    ASSERT_EQ(two.steps.size(), one.steps.size());
    for (std::size_t i = 0; i < one.steps.size(); ++i) {
        // With a ratio of 2 whole coordinates double exactly, so the positions below are compared
        // with a plain product; the pen still goes through its own helper.
        EXPECT_EQ(two.steps[i].width, ScaledPenWidth(one.steps[i].width, 2));
        EXPECT_EQ(two.steps[i].x1, 2 * one.steps[i].x1);
        EXPECT_EQ(two.steps[i].y1, 2 * one.steps[i].y1);
    }
    // One name for each of the two vectors; the check also guards the indexing that follows.
    ASSERT_EQ(two.labels.size(), 2u);
    EXPECT_EQ(two.labels[0].height, 2 * kLabelHeight);
    EXPECT_EQ(two.labels[1].x, 2 * one.labels[1].x);
}

} // namespace
} // namespace fazorys
