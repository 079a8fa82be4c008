#include "view/waveform/waveform_renderer.h"

#include "model/command_interpreter.h"
#include "recording_canvas.h"
#include "text/errors.h"
#include "view/clipped_path.h"
#include "view/raster/raster_canvas.h"
#include "view_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace fazorys {
namespace {

using namespace testing_support;

using testing_support::Line;
using testing_support::Move;
using testing_support::RecordingCanvas;
using Op = RecordingCanvas::Op;
using Steps = std::vector<RecordingCanvas::Step>;

// The design surface 942 x 822: margin 20, period from x 40 over 862 pixels,
// time axis at y 411.
constexpr int kX0 = 40, kY0 = 411, kPeriod = 862;

Steps Record(const VectorTable &table, const WaveformSettings &settings)
{
    RecordingCanvas canvas;
    RedrawWaveforms(table, settings, canvas);
    return canvas.steps;
}

// The horizontal grid lines (those running from margin to margin), as their
// signed distance above the time axis.
std::vector<int> HorizontalGridOffsets(const Steps &steps, const WaveformSettings &settings)
{
    std::vector<int> offsets;
    const Steps grid = StepsWithPen(steps, kGridBlue);
    const int y0 = settings.height / 2;
    for (std::size_t i = 1; i < grid.size(); ++i) {
        const auto &a = grid[i - 1], &b = grid[i];
        if (a.op == Op::Move && b.op == Op::Line && a.x1 == 20 && b.x1 == settings.width - 20 && a.y1 == b.y1)
            offsets.push_back(y0 - b.y1);
    }
    return offsets;
}

// The samples of a curve: its Line steps in one pen.
Steps CurveLines(const Steps &steps, PenColor color)
{
    Steps lines;
    for (const auto &s : StepsWithPen(steps, color))
        if (s.op == Op::Line)
            lines.push_back(s);
    return lines;
}

TEST(WaveformRenderer, EmptyTableDrawsFrameGridAndAxesOnly)
{
    // The thirteen 30-degree marks of an 862-pixel period: 215.5 and 646.5
    // round to even.
    const int marks[] = {0, 72, 144, 216, 287, 359, 431, 503, 575, 646, 718, 790, 862};
    WaveformSettings settings;
    settings.scaleU = "abc"; // an empty table reads no scale
    settings.scaleI = "0";
    Steps steps;
    ASSERT_NO_THROW(steps = Record(VectorTable{}, settings));

    Steps expected = {{Op::Rect, 0, 0, 942, 822, kGray, 6}};
    for (int d = 40; d <= 440; d += 40) { // eleven pairs: 2 x 400 <= 822 < 2 x 440
        for (int y : {kY0 - d, kY0 + d}) {
            expected.push_back(Move(20, y, kGridBlue, 1));
            expected.push_back(Line(922, y, kGridBlue, 1));
        }
    }
    for (int k = 1; k <= 12; ++k) {
        expected.push_back(Move(kX0 + marks[k], 20, kGridBlue, 1));
        expected.push_back(Line(kX0 + marks[k], 802, kGridBlue, 1));
    }
    const Steps timeAxis = {Move(20, kY0, kBlack, 1), Line(922, kY0, kBlack, 1), Line(910, kY0 - 2, kBlack, 1),
                            Line(910, kY0 + 2, kBlack, 1), Line(922, kY0, kBlack, 1)};
    expected.insert(expected.end(), timeAxis.begin(), timeAxis.end());
    for (int mark : marks) {
        expected.push_back(Move(kX0 + mark, kY0 + 5, kBlack, 1));
        expected.push_back(Line(kX0 + mark, kY0 - 5, kBlack, 1));
    }
    const Steps valueAxis = {Move(40, 802, kBlack, 1), Line(40, 20, kBlack, 1), Line(38, 32, kBlack, 1),
                             Line(42, 32, kBlack, 1), Line(40, 20, kBlack, 1)};
    expected.insert(expected.end(), valueAxis.begin(), valueAxis.end());
    EXPECT_EQ(steps, expected);
}

TEST(WaveformRenderer, MarksTakeTheFractionOfThePeriodFirst)
{
    // Ties k x L / 12 = n + 1/2 are decided by k x 30 / 360 rounded in
    // extended precision: 7/12 lies just below, so 31.5 and 465.5 go down
    // where an exact tie would go to even; 1/4 and 3/4 are exact and do.
    const struct
    {
        int width, k, offset;
    } cases[] = {{134, 7, 31}, {878, 7, 465}, {942, 3, 216}, {942, 9, 646}};
    for (const auto &c : cases) {
        WaveformSettings settings;
        settings.width = c.width;
        const Steps black = StepsWithPen(Record(VectorTable{}, settings), kBlack);
        // Ticks follow the five steps of the time axis, two steps each.
        const auto &tick = black[5 + 2 * static_cast<std::size_t>(c.k)];
        EXPECT_EQ(tick, Move(kX0 + c.offset, kY0 + 5, kBlack, 1)) << c.width << " k " << c.k;
    }
}

TEST(WaveformRenderer, HorizontalGridPairs)
{
    const struct
    {
        const char *step;
        int height;
        std::size_t pairs;
        int last; // distance of the last pair from the axis
    } cases[] = {
        {"40", 822, 11, 440},   {"1", 822, 100, 100},
        {"500", 822, 1, 500},                           // 2 x step beyond the height: the first pair still
        {"411", 822, 2, 822},                           // 2 x 411 is not beyond 822
        {"0", 822, 100, 0},                             // never reaches the edge: all on the axis
        {"-3", 822, 100, -300}, {"abc", 822, 100, 100}, // a text that is no whole number reads as 1
        {"40", 0, 1, 40},
    };
    for (const auto &c : cases) {
        WaveformSettings settings;
        settings.gridStepText = c.step;
        settings.height = c.height;
        const std::vector<int> offsets = HorizontalGridOffsets(Record(VectorTable{}, settings), settings);
        ASSERT_EQ(offsets.size(), 2 * c.pairs) << c.step << " on " << c.height;
        EXPECT_EQ(offsets[offsets.size() - 2], c.last) << c.step;
        EXPECT_EQ(offsets.back(), -c.last) << c.step;
    }
}

TEST(WaveformRenderer, OnePeriodFromMagnitudeAndAngle)
{
    // Each curve: its start, its sample half a period on (x0 + 431, phase
    // + 180 degrees) and its closing sample at x0 + L.
    const struct
    {
        const char *name;
        const char *line;
        const char *step, *scaleU, *scaleI, *separator;
        PenColor pen;
        int start, half;
    } cases[] = {
        {"VoltageAt90", "U1 1 90 b", "40", "1", "1", ".", kBlue, kY0 - 40, kY0 + 40},
        {"CurrentAtMinus90", "I1 2 -90 b", "40", "1", "1", ".", kRed, kY0 + 80, kY0 - 80},
        {"ZeroMagnitude", "U1 0 0", "40", "1", "1", ".", kBlue, kY0, kY0},
        {"TextStepReadsAsOne", "U1 40 90 b", "abc", "1", "1", ".", kBlue, kY0 - 40, kY0 + 40},
        {"ScaleWithSeparator", "U1 1 90 b", "40", " 0,5 ", "x", ",", kBlue, kY0 - 80, kY0 + 80},
        {"NegativeScaleMirrors", "I1 1 90 b", "40", "x", "-2", ".", kRed, kY0 + 20, kY0 - 20},
        {"TieRoundsDownToEven", "U1 2.5 90 b", "1", "1", "1", ".", kBlue, kY0 - 2, kY0 + 2},
        {"TieRoundsUpToEven", "U1 3.5 90 b", "1", "1", "1", ".", kBlue, kY0 - 4, kY0 + 4},
    };
    for (const auto &c : cases) {
        WaveformSettings settings;
        settings.gridStepText = c.step;
        settings.scaleU = c.scaleU;
        settings.scaleI = c.scaleI;
        settings.decimalSeparator = c.separator;
        const Steps curve = StepsWithPen(Record(TableOf({c.line}, c.separator), settings), c.pen);
        // Move, the repeated start, then one line per pixel of the period.
        ASSERT_EQ(curve.size(), 2u + kPeriod) << c.name;
        const int width = 3;
        EXPECT_EQ(curve[0], Move(kX0, c.start, c.pen, width)) << c.name;
        EXPECT_EQ(curve[1], Line(kX0, c.start, c.pen, width)) << c.name;
        EXPECT_EQ(curve[1 + 431], Line(kX0 + 431, c.half, c.pen, width)) << c.name;
        EXPECT_EQ(curve.back(), Line(kX0 + kPeriod, c.start, c.pen, width)) << c.name;
        for (std::size_t k = 0; k <= kPeriod; ++k)
            ASSERT_EQ(curve[1 + k].x1, kX0 + static_cast<int>(k)) << c.name << ": one sample per pixel";
    }
}

TEST(WaveformRenderer, SamplesOneDegreeApartOnA360PixelPeriod)
{
    WaveformSettings settings;
    settings.width = 440; // L = 440 - 80 = 360
    settings.gridStepText = "1";
    const Steps curve = CurveLines(Record(TableOf({"U1 100 0 b"}), settings), kBlue);
    ASSERT_EQ(curve.size(), 361u);
    const struct
    {
        int degrees, above;
    } samples[] = {{0, 0}, {30, 50}, {45, 71}, {60, 87}, {90, 100}, {150, 50}, {210, -50}, {270, -100}, {359, -2}};
    for (const auto &s : samples)
        EXPECT_EQ(curve[static_cast<std::size_t>(s.degrees)], Line(kX0 + s.degrees, kY0 - s.above, kBlue, 3))
            << s.degrees << " degrees";
}

TEST(WaveformRenderer, RmsValuesRaiseTheCrestsAndSaySoInTheCorner)
{
    WaveformSettings settings;
    settings.width = 440; // L = 360: a sample per degree
    settings.gridStepText = "1";
    settings.labels = true;
    const VectorTable table = TableOf({"U1 100 0 b", "I1 50 -90 b"});
    RecordingCanvas peak, rms;
    RedrawWaveforms(table, settings, peak);
    settings.values = PhasorValues::Rms;
    RedrawWaveforms(table, settings, rms);

    // The crest is the square root of 2 times the magnitude, the scale as it was.
    const Steps voltage = CurveLines(rms.steps, kBlue), current = CurveLines(rms.steps, kRed);
    ASSERT_EQ(voltage.size(), 361u);
    const struct
    {
        int degrees, above;
    } samples[] = {{0, 0}, {30, 71}, {45, 100}, {90, 141}, {270, -141}};
    for (const auto &s : samples)
        EXPECT_EQ(voltage[static_cast<std::size_t>(s.degrees)], Line(kX0 + s.degrees, kY0 - s.above, kBlue, 3))
            << s.degrees << " degrees";
    EXPECT_EQ(current[0], Line(kX0, kY0 + 71, kRed, 3));
    EXPECT_EQ(current[180], Line(kX0 + 180, kY0 - 71, kRed, 3));

    // Everything else is drawn as with peak values.
    const auto others = [](const Steps &steps) {
        Steps kept;
        for (const auto &step : steps)
            if (step.color != kBlue && step.color != kRed)
                kept.push_back(step);
        return kept;
    };
    EXPECT_EQ(others(rms.steps), others(peak.steps));
    EXPECT_NE(voltage, CurveLines(peak.steps, kBlue));

    // The names follow the higher crests; "RMS" stands in the top right
    // corner, and only for RMS values.
    ASSERT_EQ(rms.labels.size(), 3u);
    ASSERT_EQ(peak.labels.size(), 2u);
    EXPECT_LT(rms.labels[0].y, peak.labels[0].y);
    const auto &corner = rms.labels.back();
    EXPECT_EQ(corner.text, "RMS");
    EXPECT_EQ(corner.x + corner.width, 440 - kRmsCornerX);
    EXPECT_EQ(corner.y, kRmsCornerY);
    EXPECT_EQ(corner.color, kBlack);
}

TEST(WaveformRenderer, MovedPhasorDrawsTheSameWave)
{
    const VectorTable still = TableOf({"U1 3 4", "U2 1 30 b"});
    const VectorTable moved = TableOf({"U1 3 4", "U2 1 30 b", "T U2 U1"});
    ASSERT_NE(moved[2].originX, still[2].originX) << "T moves the start of U2";
    const WaveformSettings settings;
    EXPECT_EQ(Record(moved, settings), Record(still, settings));
}

TEST(WaveformRenderer, ScaleErrors)
{
    // Slot order: U1, I1, U2. An error stops the repaint at its phasor.
    const struct
    {
        const char *name;
        std::vector<const char *> lines;
        const char *step, *scaleU, *scaleI;
        std::string message; // empty: no error
        std::size_t blueCurves, redCurves;
    } cases[] = {
        {"BadVoltageScaleWithCurrentsOnly", {"I1 1 0 b", "I2 2 45 b"}, "40", "abc", "1", "", 0, 2},
        {"BadCurrentScale",
         {"U1 1 0 b", "I1 1 0 b", "U2 1 0 b"},
         "40",
         "1",
         " 1,5 ",
         "' 1,5 ' is not a valid floating point value",
         1,
         0},
        {"Overflow", {"U1 1 0 b", "I1 1 0 b", "U2 1 0 b"}, "40", "1", "1e400", "Floating point overflow", 1, 0},
        {"ZeroScale", {"U1 1 0 b", "I1 1 0 b", "U2 1 0 b"}, "40", "1", "0", "Floating point division by zero", 1, 0},
        {"ZeroScaleAndZeroStep", {"U1 1 0 b", "I1 1 0 b"}, "0", "1", "0", "Invalid floating point operation", 1, 0},
        {"ZeroVoltageScaleFirst", {"U1 1 0 b", "I1 1 0 b"}, "40", "0", "1", "Floating point division by zero", 0, 0},
    };
    for (const auto &c : cases) {
        const VectorTable table = TableOf(c.lines);
        WaveformSettings settings;
        settings.gridStepText = c.step;
        settings.scaleU = c.scaleU;
        settings.scaleI = c.scaleI;
        RecordingCanvas canvas;
        std::string message;
        try {
            RedrawWaveforms(table, settings, canvas);
        } catch (const FazorysError &e) {
            message = e.what();
        }
        EXPECT_EQ(message, c.message) << c.name;
        const auto curves = [&](PenColor pen) {
            const Steps steps = StepsWithPen(canvas.steps, pen);
            return static_cast<std::size_t>(
                std::count_if(steps.begin(), steps.end(), [](const auto &s) { return s.op == Op::Move; }));
        };
        EXPECT_EQ(curves(kBlue), c.blueCurves) << c.name;
        EXPECT_EQ(curves(kRed), c.redCurves) << c.name;
        EXPECT_EQ(CurveLines(canvas.steps, kBlue).size(), c.blueCurves * (1 + kPeriod))
            << c.name << ": what was drawn before the error stays whole";
        EXPECT_FALSE(StepsWithPen(canvas.steps, kBlack).empty()) << c.name << ": the axes stay";
    }
}

TEST(WaveformRenderer, PeriodsOfNoPixelsDrawNoWave)
{
    const struct
    {
        int width, height;
        std::size_t samples;
    } cases[] = {{0, 0, 0}, {1, 1, 0}, {40, 822, 0}, {80, 822, 0}, {81, 822, 2}};
    const VectorTable table = TableOf({"U1 1 90 b", "I1 1 0 b"});
    for (const auto &c : cases) {
        WaveformSettings settings;
        settings.width = c.width;
        settings.height = c.height;
        Steps steps;
        ASSERT_NO_THROW(steps = Record(table, settings)) << c.width << "x" << c.height;
        EXPECT_EQ(CurveLines(steps, kBlue).size(), c.samples) << c.width << "x" << c.height;
        EXPECT_EQ(CurveLines(steps, kRed).size(), c.samples) << c.width << "x" << c.height;

        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(std::max(1, c.width * c.height)), 0);
        RasterCanvas raster(pixels.data(), c.width, c.height, std::max(1, c.width));
        EXPECT_NO_THROW(RedrawWaveforms(table, settings, raster));
    }
}

TEST(WaveformRenderer, ExtremeSettingsStayInsideSmallSurfaces)
{
    // Every size with every grid step text and both extremes of value
    // against scale: the repaint completes and writes only the surface's own
    // pixels.
    const struct
    {
        int width, height;
    } sizes[] = {{0, 0}, {1, 1}, {40, 822}, {81, 1}, {200, 40}};
    const char *const gridSteps[] = {"0", "-3", "1", "2147483647", "abc"};
    const struct
    {
        const char *line, *scale;
    } values[] = {{"U1 1e308 90 b", "1e-300"}, {"U1 1e-300 90 b", "1e300"}, {"U1 3 4", "1"}};
    for (const auto &size : sizes) {
        for (const char *step : gridSteps) {
            for (const auto &value : values) {
                WaveformSettings settings;
                settings.width = size.width;
                settings.height = size.height;
                settings.gridStepText = step;
                settings.scaleU = settings.scaleI = value.scale;
                GuardedSurface surface(size.width, size.height);
                const std::string name = std::to_string(size.width) + "x" + std::to_string(size.height) + " step " +
                    step + " " + value.line + " at " + value.scale;
                EXPECT_NO_THROW(RedrawWaveforms(TableOf({value.line, "I2 -2 0 k"}), settings, surface.canvas()))
                    << name;
                EXPECT_TRUE(surface.GuardsIntact()) << name;
            }
        }
    }
}

TEST(WaveformRenderer, FarValuesAreClippedNotWrapped)
{
    // Curves almost everywhere far off the surface: what is left are their two
    // zero crossings, near x0 + L/4 and x0 + 3L/4, each a line across the
    // whole surface, falling through the axis first (screen y grows), then
    // rising. Nothing raises and no coordinate wraps.
    const struct
    {
        const char *name;
        const char *line;
        const char *step, *scale;
    } cases[] = {
        // 4e12 px: steps reach beyond the 32-bit range from near the axis.
        {"BeyondTheIntRange", "U1 1e11 90 b", "40", "1"},
        // 2147483647 / 1e-300 px per volt lies beyond the double range;
        // times 1e308 volts both ends of every step are ~1e617 px out.
        {"BeyondTheDoubleRange", "U1 1e308 90 b", "2147483647", "1e-300"},
    };
    const double crossings[] = {kX0 + kPeriod / 4.0, kX0 + 3 * kPeriod / 4.0};
    for (const auto &c : cases) {
        WaveformSettings settings;
        settings.gridStepText = c.step;
        settings.scaleU = c.scale;
        Steps steps;
        ASSERT_NO_THROW(steps = Record(TableOf({c.line}), settings)) << c.name;
        const long double reach = ClippedPath::kReach;
        for (const auto &s : steps) {
            EXPECT_GE(std::min(s.x1, s.y1), -reach) << c.name << ": " << s;
            EXPECT_LE(s.x1, 942 + reach) << c.name << ": " << s;
            EXPECT_LE(s.y1, 822 + reach) << c.name << ": " << s;
        }

        const Steps curve = StepsWithPen(steps, kBlue);
        ASSERT_EQ(curve.size(), 4u) << c.name;
        for (int i = 0; i < 2; ++i) {
            const auto &from = curve[2 * i], &to = curve[2 * i + 1];
            EXPECT_EQ(from.op, Op::Move) << c.name;
            EXPECT_EQ(to.op, Op::Line) << c.name;
            EXPECT_NEAR(from.x1, crossings[i], 0.5) << c.name;
            EXPECT_NEAR(to.x1, crossings[i], 0.5) << c.name;
            const auto &upper = i == 0 ? from : to, &lower = i == 0 ? to : from;
            EXPECT_LE(upper.y1, 0) << c.name;
            EXPECT_GE(lower.y1, 822) << c.name;
        }
    }

    WaveformSettings settings;
    settings.gridStepText = "2147483647";
    EXPECT_TRUE(HorizontalGridOffsets(Record(VectorTable{}, settings), settings).empty())
        << "the first pair lies beyond the reach";
}

TEST(WaveformRenderer, PixelsOverTheGrid)
{
    const int W = 942, H = 822;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(W) * H, 0xFF123456);
    RasterCanvas canvas(pixels.data(), W, H, W);
    RedrawWaveforms(TableOf({"U1 1 90 b"}), WaveformSettings{}, canvas);
    const auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y) * W + x]; };
    const std::uint32_t gray = 0xFF808080, white = 0xFFFFFFFF, black = 0xFF000000, grid = 0xFFE0E0FF, blue = 0xFF0000FF;
    EXPECT_EQ(at(0, 0), gray);
    EXPECT_EQ(at(10, 10), white);
    EXPECT_EQ(at(600, kY0 - 80), grid);
    EXPECT_EQ(at(kX0 + 72, 100), grid) << "the first 30-degree line";
    EXPECT_EQ(at(700, kY0), black) << "the time axis over the grid";
    EXPECT_EQ(at(kX0, 100), black) << "the value axis";
    EXPECT_EQ(at(kX0 + 72, kY0 + 5), black) << "a tick";
    EXPECT_EQ(at(kX0, kY0 - 40), blue) << "the curve starts over the value axis";
    EXPECT_EQ(at(kX0 + 431, kY0 + 40), blue);
    EXPECT_EQ(at(kX0 + 216, kY0), blue) << "the curve crosses over the time axis";
    EXPECT_EQ(at(kX0 + kPeriod, kY0 - 40), blue) << "the period closes";
    EXPECT_EQ(at(kX0 + 431, kY0 - 40), grid) << "nothing above the trough";
}

} // namespace
} // namespace fazorys
