#include "view/diagram/diagram_renderer.h"
#include "view/diagram/fit_scales.h"
#include "view/raster/raster_canvas.h"
#include "view/waveform/waveform_renderer.h"

#include "model/command_interpreter.h"
#include "recording_canvas.h"
#include "view_test_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace fazorys {
namespace {

using namespace testing_support;

using testing_support::RecordingCanvas;

// Two stars, their phasors 120 degrees apart. The list merely points at its array, but at
// namespace scope that array lives as long as the list itself.
const std::initializer_list<const char *> kThreePhaseStar = {"UA 230 90 b", "UB 230 -30 b", "UC 230 210 b",
                                                             "IA 10 60 b",  "IB 10 -60 b",  "IC 10 180 b"};

DiagramSettings Fitted(const VectorTable &table, DiagramSettings settings)
{
    FitDiagramScales(table, settings).ApplyTo(settings);
    return settings;
}

TEST(Labels, OffByDefault)
{
    RecordingCanvas canvas;
    std::vector<std::string> listing;
    RedrawDiagram(TableOf(kThreePhaseStar), DiagramSettings{}, canvas, listing);
    EXPECT_TRUE(canvas.labels.empty());
}

TEST(Labels, NamesStayInsideAndApart)
{
    // The chain closes to a triangle, U2 starting at U1's tip and U3 at U2's; in SameDirection the
    // three shafts share one ray from the centre, which crowds their names.
    const struct
    {
        const char *name;
        std::vector<const char *> lines;
        int width, height;
    } cases[] = {
        {"ThreePhaseStar", kThreePhaseStar, 1128, 743},
        {"ThreePhaseStarSmall", kThreePhaseStar, 300, 200},
        {"ChainByT", {"U1 3 0", "U2 0 4", "U3 -3 -4", "T U2 U1", "T U3 U2"}, 1128, 743},
        {"SameDirection", {"U1 3 4", "U2 6 8", "I1 3 4"}, 1128, 743},
    };
    for (const auto &c : cases) {
        const VectorTable table = TableOf(c.lines);
        DiagramSettings settings;
        settings.width = c.width;
        settings.height = c.height;
        settings.labels = true;
        settings = Fitted(table, settings);
        RecordingCanvas canvas;
        std::vector<std::string> listing;
        RedrawDiagram(table, settings, canvas, listing);
        // The listing has three entries per phasor, so this also notices a name left out for want
        // of room.
        ASSERT_EQ(canvas.labels.size() * 3, listing.size()) << c.name << ": one name per phasor";
        for (std::size_t i = 0; i < canvas.labels.size(); ++i) {
            const auto &a = canvas.labels[i];
            EXPECT_GE(a.x, 0) << c.name << " " << a.text;
            EXPECT_GE(a.y, 0) << c.name << " " << a.text;
            EXPECT_LE(a.x + a.width, c.width) << c.name << " " << a.text;
            EXPECT_LE(a.y + a.height, c.height) << c.name << " " << a.text;
            for (std::size_t j = i + 1; j < canvas.labels.size(); ++j) {
                const auto &b = canvas.labels[j];
                // Two boxes are apart once one ends at or before the other's start on either axis;
                // sharing an edge is allowed, as with x = 10, width 30 beside x = 40.
                const bool apart =
                    a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
                EXPECT_TRUE(apart) << c.name << ": " << a.text << " on " << b.text;
            }
        }
    }
}

TEST(Labels, TakeThePhasorsColour)
{
    DiagramSettings settings;
    settings.labels = true;
    RecordingCanvas canvas;
    std::vector<std::string> listing;
    // At the default scale a unit is 40 pixels: U1 runs from the centre (564, 371) to (684, 211),
    // which puts its middle at (624, 291). I1 points to the other side, out of its way.
    RedrawDiagram(TableOf({"U1 3 4", "I1 -3 4"}), settings, canvas, listing);
    ASSERT_EQ(canvas.labels.size(), 2u);
    EXPECT_EQ(canvas.labels[0].text, "U1");
    EXPECT_EQ(canvas.labels[0].color, PenTable[PenVoltage].color);
    EXPECT_EQ(canvas.labels[1].color, PenTable[PenCurrent].color);
    // Beside the shaft's middle, (624, 291) for U1.
    EXPECT_NEAR(canvas.labels[0].x + canvas.labels[0].width / 2, 624, 40);
    EXPECT_NEAR(canvas.labels[0].y + canvas.labels[0].height / 2, 291, 40);
}

TEST(FitScales, SmallestScaleThatKeepsEveryPhasorInside)
{
    const struct
    {
        const char *name;
        std::vector<const char *> lines;
    } cases[] = {
        {"ThreePhaseStar", kThreePhaseStar},
        {"ChainByT", {"U1 300 0", "U2 0 400", "T U2 U1", "I1 0.003 0.001"}},
        {"NegativeAndMoved", {"U1 -7 -2", "U2 5 5", "T U1 U2", "I1 -1000 5000"}},
    };
    for (const auto &c : cases) {
        const VectorTable table = TableOf(c.lines);
        const DiagramSettings settings;
        for (const VectorKind kind : {Voltage, Current}) {
            const auto position = FitScalePosition(table, kind, settings);
            ASSERT_TRUE(position.has_value()) << c.name;
            EXPECT_TRUE(FitsInside(table, kind, ScaleAt(*position), settings)) << c.name << " kind " << kind;
            // At the lowest position there is no smaller step to try; anywhere else the next one
            // down must fail, which shows that the fit went no higher than needed.
            if (*position > kScalePositionMin) {
                EXPECT_FALSE(FitsInside(table, kind, ScaleAt(*position - 1), settings))
                    << c.name << " kind " << kind << ": one step smaller still fits";
            }
        }
    }
}

// Whether some instant of a turn (every half degree) puts a start or a tip
// of a phasor of `kind`, drawn with `scale`, beyond the margins.
bool LeavesThePictureInTheTurn(const VectorTable &table, VectorKind kind, double scale, const DiagramSettings &settings)
{
    const int m = settings.plotMargin;
    const auto inside = [&](Extended x, Extended y) {
        return x >= m && x <= settings.width - m && y >= m && y <= settings.height - m;
    };
    for (int halfDegrees = 0; halfDegrees < 720; ++halfDegrees) {
        const PhaseTurn turn = TurnOf(halfDegrees / 2.0);
        for (int slot = 1; slot <= MaxVectors; ++slot) {
            const VectorRecord &r = table[slot];
            if (r.active == 0 || r.kind != kind)
                continue;
            const ArrowEnds ends =
                PhasorArrowEnds(r, scale, settings.gridStep, settings.width / 2, settings.height / 2, turn);
            if (!inside(ends.startX, ends.startY) || !inside(ends.tipX, ends.tipY))
                return true;
        }
    }
    return false;
}

TEST(FitScales, AtAnInstantTheWholeTurnStaysInside)
{
    // Long horizontal phasors on a wide surface fit at ωt = 0 but leave it
    // when turned upright; chains made with T turn as one piece.
    const struct
    {
        const char *name;
        std::vector<const char *> lines;
        int width, height;
    } cases[] = {
        {"HorizontalOnAWideSurface", {"U1 230 0 b", "I1 10 -37 b"}, 600, 300},
        {"ThreePhaseStar", kThreePhaseStar, 1128, 743},
        {"ChainByTOddSize", {"U1 300 0", "U2 0 400", "T U2 U1", "I1 0.03 0.01", "I2 -0.04 0", "T I2 I1"}, 1129, 401},
        {"SeriesRl", {"I 1.6 -1.2", "UR 6.4 -4.8", "UL 3.6 4.8", "s U UR UL", "t UL UR"}, 400, 300},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const VectorTable table = TableOf(c.lines);
        DiagramSettings settings;
        settings.width = c.width;
        settings.height = c.height;
        settings.phase = {true, 75};
        for (const VectorKind kind : {Voltage, Current}) {
            SCOPED_TRACE(kind == Voltage ? "voltage" : "current");
            const auto position = FitScalePosition(table, kind, settings);
            ASSERT_TRUE(position.has_value());
            EXPECT_FALSE(LeavesThePictureInTheTurn(table, kind, ScaleAt(*position), settings));
            ASSERT_GT(*position, kScalePositionMin);
            EXPECT_TRUE(LeavesThePictureInTheTurn(table, kind, ScaleAt(*position - 1), settings))
                << "one step smaller still fits the whole turn";
        }
    }

    // The same table without an instant keeps today's fit at ωt = 0.
    const VectorTable wide = TableOf({"U1 230 0 b"});
    DiagramSettings still;
    still.width = 600;
    still.height = 300;
    EXPECT_EQ(FitDiagramScales(wide, still).voltage->text, "50"); // 184 px of 280
    still.phase = {true, 0};
    EXPECT_EQ(FitDiagramScales(wide, still).voltage->text, "100"); // 92 px of 130, upright as well
}

TEST(FitScales, WaveformsBesideKeepEveryCurveInside)
{
    // U2 runs from U1's tip back to the centre: the diagram's farthest point
    // is 10 V out, but each curve's peak is its whole magnitude.
    const VectorTable table = TableOf({"U1 10 0 b", "U2 10 180 b", "T U2 U1", "I1 3 0 b", "I2 4 90 b"});
    DiagramSettings settings;
    settings.width = 500;
    settings.height = 500; // room 230 px: 10 V fits 2 V/dz (200 px)
    settings.phase = {true, 0};
    WaveformSettings waveforms = WaveformSettingsFrom(settings, "40");
    waveforms.width = 300;
    waveforms.height = 240; // 100 px from the axis to the margin
    EXPECT_EQ(FitDiagramScales(table, settings).voltage->text, "2");

    // With RMS values the crests are 1.414 times higher: 14.1 V would be
    // 113 px at 5 V/dz, 5.7 A 113 px at 2 A/dz.
    WaveformSettings rms = waveforms;
    rms.values = PhasorValues::Rms;
    const FittedScales fittedRms = FitDiagramScales(table, settings, &rms);
    EXPECT_EQ(fittedRms.voltage->text, "10");
    EXPECT_EQ(fittedRms.current->text, "5");

    const FittedScales fitted = FitDiagramScales(table, settings, &waveforms);
    EXPECT_EQ(fitted.voltage->text, "5"); // 80 px; 200 px at 2 V/dz
    EXPECT_EQ(fitted.current->text, "2"); // 4 A is 80 px; 160 at 1 A/dz
    fitted.ApplyTo(settings);
    waveforms.scaleU = settings.scaleU;
    waveforms.scaleI = settings.scaleI;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(waveforms.width) * waveforms.height);
    RasterCanvas canvas(pixels.data(), waveforms.width, waveforms.height, waveforms.width);
    RedrawWaveforms(table, waveforms, canvas);
    int curvePixels = 0;
    for (int y = 0; y < waveforms.height; ++y) {
        for (int x = 0; x < waveforms.width; ++x) {
            const std::uint32_t p = pixels[static_cast<std::size_t>(y) * waveforms.width + x] & 0xFFFFFF;
            if (p != 0x0000FF && p != 0xFF0000)
                continue;
            ++curvePixels;
            // The 3-pixel pen reaches a pixel beyond the curve's samples.
            EXPECT_GE(y, waveforms.plotMargin - 1) << x;
            EXPECT_LE(y, waveforms.height - waveforms.plotMargin + 1) << x;
        }
    }
    EXPECT_GT(curvePixels, 4 * 200);
}

TEST(FitScales, KindWithoutActivePhasorKeepsItsScale)
{
    const VectorTable table = TableOf({"U1 3 4", "I1 1 1", "k I1"});
    EXPECT_FALSE(FitScalePosition(table, Current, DiagramSettings{}).has_value());
    // 0.5 V/dz (position -1) puts the tip 320 px above the centre; 0.2 would need 800.
    EXPECT_EQ(FitScalePosition(table, Voltage, DiagramSettings{}), -1);
}

TEST(FitScales, PositionsAndTextsForBothBoxes)
{
    // 0.5 V/dz fits U1 (tip 320 px above the centre); 0.005 A/dz fits I1
    // (0.03 A is 240 px, 600 px at 0.002); the texts are those an up-down
    // step writes.
    DiagramSettings settings;
    settings.decimalSeparator = ",";
    settings.scaleU = settings.scaleI = "7";
    const FittedScales both = FitDiagramScales(TableOf({"U1 3 4", "I1 0.03 0"}), settings);
    ASSERT_TRUE(both.voltage && both.current);
    // Three positions make a decade: 0.5 is -1, and 0.005, two decades lower, is -7.
    EXPECT_EQ(both.voltage->position, -1);
    EXPECT_EQ(both.voltage->text, "0,5");
    EXPECT_EQ(both.current->position, -7);
    EXPECT_EQ(both.current->text, "0,005");
    DiagramSettings applied = settings;
    both.ApplyTo(applied);
    EXPECT_EQ(applied.scaleU, "0,5");
    EXPECT_EQ(applied.scaleI, "0,005");

    const FittedScales voltsOnly = FitDiagramScales(TableOf({"U1 300 0"}), settings);
    EXPECT_FALSE(voltsOnly.current.has_value());
    ASSERT_TRUE(voltsOnly.voltage.has_value());
    EXPECT_EQ(voltsOnly.voltage->text, "50"); // 240 px; 600 px at 20 V/dz
    // Starts again from the settings that hold 7; the copy filled above already has 0,005 in the
    // current box and would hide whether ApplyTo leaves it.
    applied = settings;
    voltsOnly.ApplyTo(applied);
    EXPECT_EQ(applied.scaleI, "7") << "a kind without phasors keeps its box";
}

} // namespace
} // namespace fazorys

namespace fazorys {
namespace {

// A pinch divides the scale by the fingers' spread, snapped to the nearest of
// the up-downs' steps: three times apart from 100 V a division gives 50, not
// the 5 of a step per quarter of spread.
TEST(PinchedScale, FollowsTheFingersToTheNearestStep)
{
    const struct
    {
        int start;
        double spread;
        int expected;
    } cases[] = {
        {6, 3, 5},        // 100 / 3 = 33.3: 50 is nearer than 20 as a ratio
        {6, 1, 6},        // no spread, no change
        {6, 1.1, 6},      // 90.9 stays at 100
        {6, 0.5, 7},      // fingers closing: 200
        {2, 2.5, 1},      // 5 / 2.5 = 2 exactly
        {0, 1e9, -9},     // the table's ends hold
        {0, 1e-9, 9},
        {3, 0, 3},        // no distance, no change
        {3, std::nan(""), 3},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PinchedScalePosition(c.start, c.spread), c.expected) << c.start << " spread " << c.spread;
}

} // namespace
} // namespace fazorys
