/*
 * Draws small vector tables and checks where angle arcs, their labels and the names of arrows and
 * curves land. A table and settings go through RedrawDiagram or RedrawWaveforms onto one of two
 * canvases: RasterCanvas gives pixels, from which arcs are found by their black colour, and
 * RecordingCanvas keeps the pen steps and label boxes. The label test that needs both draws the
 * same table and settings twice, so that boxes from one canvas can be held against pixels from the
 * other. Expected positions are worked out by hand from the surface's centre and the scale.
 */
#include "view/diagram/angle_arcs.h"
#include "view/diagram/diagram_renderer.h"
#include "view/diagram/fit_scales.h"
#include "view/waveform/waveform_renderer.h"

#include "recording_canvas.h"
#include "view_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace fazorys {
namespace {

using namespace testing_support;

constexpr int W = 400, H = 300;
constexpr std::uint32_t kBlackPixel = 0xFF000000;

// U along the real axis, 80 px; I lagging it by 36.87 degrees, 200 px: both
// start at the centre (200, 150).
DiagramSettings LaggingSettings(std::vector<AngleMarker> markers)
{
    // Scales, grid, axes and names keep their defaults. At the default scale one unit is 40 px, so
    // "U 2 0" is 80 px long and "I 4 -3", of magnitude 5, is 200 px.
    DiagramSettings settings;
    settings.width = W;
    settings.height = H;
    settings.decimalSeparator = ",";
    settings.angleMarkers = std::move(markers);
    return settings;
}

struct Raster
{
    // Pixels start at 0, which differs from opaque black, so a pixel that is not drawn on cannot
    // be taken for part of an arc.
    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(static_cast<std::size_t>(W) * H, 0);
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * W + x]; }
};

Raster Draw(const VectorTable &table, const DiagramSettings &settings)
{
    Raster raster;
    // The canvas draws straight into the raster's own pixels, so the raster has to outlive it.
    RasterCanvas canvas(raster.pixels.data(), W, H, W);
    std::vector<std::string> listing;
    RedrawDiagram(table, settings, canvas, listing);
    return raster;
}

// The black pixels of a picture without grid and axes: those of the arcs.
std::vector<CanvasPoint> BlackPixels(const Raster &raster)
{
    std::vector<CanvasPoint> black;
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            // Colour alone identifies an arc, so this works only for pictures in which nothing
            // else is drawn in black.
            if (raster.at(x, y) == kBlackPixel)
                black.push_back({x, y});
        }
    }
    return black;
}

TEST(AngleMarkerPicture, ArcRunsFromTheFirstArrowToTheSecondAroundItsStart)
{
    const VectorTable table = TableOf({"U 2 0", "I 4 -3"});
    const Raster plain = Draw(table, LaggingSettings({}));
    // The same picture without a marker has no black at all, which proves that the black pixels
    // counted below come from the arc.
    EXPECT_TRUE(BlackPixels(plain).empty());

    // The marker says "u" where the table says "U": names match regardless of case.
    const Raster marked = Draw(table, LaggingSettings({{"u", "I"}}));
    const auto black = BlackPixels(marked);
    // The arc runs mostly downwards, through about 18 rows, so 15 pixels leave room for rounding
    // and for the end point that is not painted.
    ASSERT_GE(black.size(), 15u) << "an arc of 30 px radius over 36.87 degrees is about 19 px long";
    for (const CanvasPoint &p : black) {
        // Screen y grows downwards, so dy is turned round to make angles counterclockwise, as in
        // the table.
        const double dx = p.x - 200, dy = 150 - p.y;
        EXPECT_NEAR(std::hypot(dx, dy), 30, 1) << p.x << "," << p.y;
        const double degrees = std::atan2(dy, dx) * 180 / 3.14159265358979;
        // At a radius of 30 px one pixel above U's shaft is already at about 1.9 degrees, so half
        // a degree of slack lets no pixel through on the wrong side.
        EXPECT_LE(degrees, 0.5) << "clockwise from U, as the current lags";
        EXPECT_GE(degrees, -37.5);
    }
    // The arc's ends lie on the two shafts: (230, 150) on U's, and on I's
    // at 30 px from the start, (224, 168), where the arc stops short of
    // painting its own end point.
    EXPECT_EQ(marked.at(230, 150), kBlackPixel);
    EXPECT_EQ(marked.at(224, 168), 0xFFFF0000u) << "the red shaft of I";
    // The last painted pixel may round to either neighbour: (224, 167) is 29.4 px and (225, 167)
    // 30.2 px from the start.
    EXPECT_EQ(marked.at(224, 167) == kBlackPixel || marked.at(225, 167) == kBlackPixel, true);
}

TEST(AngleMarkerPicture, NextMarkerAtTheSameStartLiesFartherOut)
{
    const VectorTable table = TableOf({"U 2 0", "I 4 -3"});
    // The second marker names the same two arrows in reverse. Its arc has the same centre, so it
    // must move out to 40 px and not cover the first.
    const auto black = BlackPixels(Draw(table, LaggingSettings({{"U", "I"}, {"I", "U"}})));
    std::set<int> radii; // to the nearest ten pixels
    for (const CanvasPoint &p : black) {
        const double r = std::hypot(p.x - 200, p.y - 150);
        // A pixel between the rings fails here: at 35 px the nearest ten is 5 px away.
        EXPECT_LE(std::fabs(r - 10 * std::lround(r / 10)), 1.5) << p.x << "," << p.y;
        radii.insert(10 * static_cast<int>(std::lround(r / 10)));
    }
    EXPECT_EQ(radii, (std::set<int>{30, 40}));
}

TEST(AngleMarkerPicture, FollowsAMovedStartAndDropsAMissingPhasor)
{
    // T puts I's start at U's tip (280, 150): the arc from I goes round it.
    const VectorTable moved = TableOf({"U 2 0", "I 4 -3", "t I U"});
    const auto black = BlackPixels(Draw(moved, LaggingSettings({{"I", "U"}})));
    // Without this the loop below would pass on a picture that has no arc.
    ASSERT_FALSE(black.empty());
    for (const CanvasPoint &p : black)
        EXPECT_NEAR(std::hypot(p.x - 280, p.y - 150), 30, 1) << p.x << "," << p.y;

    // Once "k I" has removed I, the marker has only one of its two arrows left, and must leave
    // neither an arc nor a label.
    const VectorTable deleted = TableOf({"U 2 0", "I 4 -3", "k I"});
    RecordingCanvas canvas;
    std::vector<std::string> listing;
    DiagramSettings settings = LaggingSettings({{"U", "I"}});
    RedrawDiagram(deleted, settings, canvas, listing);
    EXPECT_TRUE(StepsWithPen(canvas.steps, kBlack).empty());
    EXPECT_TRUE(canvas.labels.empty());
}

TEST(AngleMarkerPicture, LabelSitsOutsideTheArcInsideTheSurfaceApartFromTheNames)
{
    const struct
    {
        const char *name;
        std::vector<const char *> lines;
        int width, height;
    } cases[] = {
        {"Centre", {"U 2 0", "I 4 -3"}, W, H},
        {"StartInACorner", {"U 2 0", "I 4 -3", "U0 -5 -3.6", "t U U0", "t I U0"}, W, H},
        {"SmallSurface", {"U 2 0", "I 4 -3"}, 200, 150},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        DiagramSettings settings = LaggingSettings({{"U", "I"}});
        settings.width = c.width;
        settings.height = c.height;
        settings.labels = true;
        RecordingCanvas canvas;
        std::vector<std::string> listing;
        RedrawDiagram(TableOf(c.lines), settings, canvas, listing);
        std::vector<RecordingCanvas::Label> names, marker;
        for (const auto &label : canvas.labels)
            (label.color == kBlack ? marker : names).push_back(label);
        // The lines below index both entries, so the test has to stop here if one is missing.
        ASSERT_EQ(marker.size(), 2u);
        EXPECT_EQ(marker[0].text, "φ = −36,87°");
        // The cosine of 36.87 degrees is 0.80, and the current lags, hence "ind.".
        EXPECT_EQ(marker[1].text, "cos φ = 0,80 (ind.)");
        EXPECT_EQ(marker[1].y, marker[0].y + marker[0].height) << "one line under the other";
        for (const auto &line : marker) {
            EXPECT_GE(line.x, 0);
            EXPECT_GE(line.y, 0);
            EXPECT_LE(line.x + line.width, c.width);
            EXPECT_LE(line.y + line.height, c.height);
            for (const auto &name : names) {
                // Two boxes are apart when one ends at or before the other's beginning on either
                // axis; sharing an edge is allowed.
                const bool apart = line.x + line.width <= name.x || name.x + name.width <= line.x ||
                    line.y + line.height <= name.y || name.y + name.height <= line.y;
                EXPECT_TRUE(apart) << line.text << " meets " << name.text;
            }
        }
        // Only this case has its start at (200, 150), the point from which the distances are
        // measured.
        if (std::string(c.name) == "Centre") {
            // Outside the arc: no corner of the box within its radius.
            for (const int x : {marker[0].x, marker[0].x + marker[0].width}) {
                // From the top of the first line to the bottom of the second: both lines count as
                // one box.
                for (const int y : {marker[0].y, marker[1].y + marker[1].height})
                    EXPECT_GT(std::hypot(x - 200, y - 150), 30) << x << "," << y;
            }
        }
    }
}

TEST(AngleMarkerPicture, LabelCoversNoArrowNoArcNoRiseAndNoName)
{
    // The series RL circuit: UL hangs from UR's tip, U closes the triangle,
    // and the names crowd the space beside the arc between U and I.
    const std::vector<const char *> seriesRl = {"I 1.6 -1.2", "UR 6.4 -4.8", "UL 3.6 4.8", "s U UR UL", "t UL UR"};
    const std::vector<const char *> star = {"UA 230 90 b", "UB 230 -30 b", "UC 230 210 b",
                                            "IA 10 60 b",  "IB 10 -60 b",  "IC 10 180 b"};
    const struct
    {
        const char *name;
        std::vector<const char *> lines;
        std::vector<AngleMarker> markers;
        PhaseView phase;
        // With values on, each name grows to name, magnitude and angle, which leaves less free
        // room for the marker's label.
        bool values;
        int width, height;
    } cases[] = {
        {"SeriesRl", seriesRl, {{"U", "I"}}, {}, false, 600, 450},
        {"SeriesRlAt45", seriesRl, {{"U", "I"}}, {true, 45}, false, 600, 450},
        {"SeriesRlValuesAt200", seriesRl, {{"U", "I"}, {"UR", "UL"}}, {true, 200}, true, 600, 450},
        {"ThreePhaseStar", star, {{"UA", "IA"}, {"UB", "IB"}, {"UC", "IC"}}, {}, false, 1128, 743},
        {"ThreePhaseStarAt30", star, {{"UA", "IA"}, {"UB", "IB"}, {"UC", "IC"}}, {true, 30}, false, 500, 400},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const VectorTable table = TableOf(c.lines);
        DiagramSettings settings;
        settings.width = c.width;
        settings.height = c.height;
        settings.labels = true;
        settings.labelValues = c.values;
        settings.phase = c.phase;
        settings.angleMarkers = c.markers;
        // The fit reads the settings and then writes its scales back into them, so it comes after
        // the size and the other options are set and before either drawing.
        FitDiagramScales(table, settings).ApplyTo(settings);

        RecordingCanvas recorded;
        std::vector<std::string> listing;
        RedrawDiagram(table, settings, recorded, listing);
        std::vector<RecordingCanvas::Label> names, marker;
        for (const auto &label : recorded.labels)
            (label.color == kBlack ? marker : names).push_back(label);
        // Two lines for a voltage and a current, the angle alone otherwise.
        ASSERT_GE(marker.size(), c.markers.size() + (c.phase.shown ? 1 : 0));
        if (c.phase.shown) {
            // The instant's corner text is a name like the others here.
            ASSERT_FALSE(names.empty());
            // The instant's text is black too and is drawn last, so the split by colour puts it at
            // the end of the markers. Moved to the names, it becomes one more box that the marker
            // labels must keep clear of.
            names.push_back(marker.back());
            marker.pop_back();
            ASSERT_EQ(names.back().text.rfind("\u03c9t = ", 0), 0u);
        }

        // The arrows, their heads, the arcs and the rises in raster pixels
        // (names are not rasterized): none inside a line of a label.
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(c.width) * c.height, 0);
        // The same table and settings as in the recorded drawing, so the boxes noted there fit
        // these pixels.
        RasterCanvas raster(pixels.data(), c.width, c.height, c.width);
        RedrawDiagram(table, settings, raster, listing);
        for (const auto &line : marker) {
            EXPECT_GE(line.x, 0);
            EXPECT_GE(line.y, 0);
            EXPECT_LE(line.x + line.width, c.width);
            EXPECT_LE(line.y + line.height, c.height);
            int covered = 0;
            for (int y = line.y; y < line.y + line.height; ++y) {
                // The mask drops alpha, so white is compared by colour only. A pixel still at 0
                // would count as covered, so the test also relies on the drawing filling its
                // background.
                for (int x = line.x; x < line.x + line.width; ++x)
                    covered += (pixels[static_cast<std::size_t>(y) * c.width + x] & 0xFFFFFF) != 0xFFFFFF &&
                        (pixels[static_cast<std::size_t>(y) * c.width + x] & 0xFFFFFF) != kGray; // the frame
            }
            EXPECT_EQ(covered, 0) << line.text << " at " << line.x << "," << line.y;
            for (const auto &name : names) {
                const bool apart = line.x + line.width <= name.x || name.x + name.width <= line.x ||
                    line.y + line.height <= name.y || name.y + name.height <= line.y;
                EXPECT_TRUE(apart) << line.text << " meets " << name.text;
            }
        }
    }
}

// A line with two parts is converted: 3 and 4 give 5,00 at 53,13°. A line ending in "b" holds
// magnitude and angle and is shown as typed, so -2 and 400 are not brought to 2 and a smaller
// angle.
TEST(ValueLabels, ReadNameMagnitudeAndAngleAsTheListingWritesThem)
{
    DiagramSettings settings;
    settings.decimalSeparator = ",";
    settings.labelValues = true; // drawn without "labels" as well
    RecordingCanvas canvas;
    std::vector<std::string> listing;
    RedrawDiagram(TableOf({"U1 3 4", "I2 4 -90 b", "Ineg -2 400 b"}, ","), settings, canvas, listing);
    std::vector<std::string> texts;
    for (const auto &label : canvas.labels)
        texts.push_back(label.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"U1 = 5,00∠53,13°", "I2 = 4,00∠-90,00°", "Ineg = -2,00∠400,00°"}));
}

// Curves are sines about the axis at y = 200, with 40 px to the unit. I1 starts at 90 degrees, so
// it peaks at x = 40, and its magnitude of 2 lifts it to y = 120. The negative Ineg peaks where
// the sine is lowest, at 40 + 440 * 3/4 = 370.
TEST(WaveformNames, StandBesideEachCurvesFirstMaximum)
{
    WaveformSettings settings;
    settings.width = 520; // a period of 440 px from x = 40
    settings.height = 400;
    const VectorTable table = TableOf({"U1 1 0 b", "I1 2 90 b", "Ineg -1 0 b", "U0 0 0"});
    RecordingCanvas plain;
    RedrawWaveforms(table, settings, plain);
    EXPECT_TRUE(plain.labels.empty()) << "names only when asked for";

    settings.labels = true;
    RecordingCanvas canvas;
    RedrawWaveforms(table, settings, canvas);
    // Guards the indexing below, and shows that the flat curve U0 gets a name as well.
    ASSERT_EQ(canvas.labels.size(), 4u);
    const struct
    {
        const char *name;
        int peakX, peakY;
        PenColor color;
    } expected[] = {
        {"U1", 40 + 110, 200 - 40, kBlue},  // sin peaks a quarter into the period
        {"I1", 40, 200 - 80, kRed},         // at its start
        {"Ineg", 40 + 330, 200 - 40, kRed}, // three quarters in
        {"U0", 40 + 110, 200, kBlue},       // flat: on the axis
    };
    for (std::size_t i = 0; i < 4; ++i) {
        const auto &label = canvas.labels[i];
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(label.text, expected[i].name);
        EXPECT_EQ(label.color, expected[i].color);
        EXPECT_GE(label.x, 0);
        EXPECT_LE(label.x + label.width, settings.width);
        // Beside the peak: within a label's width and just above or below it.
        EXPECT_LE(std::abs(label.x + label.width / 2 - expected[i].peakX), 3 * label.width);
        // Measured from the middle of the label, so it may stand above or below the peak with a
        // gap of a few pixels.
        EXPECT_LE(std::abs(label.y + label.height / 2 - expected[i].peakY), label.height + 4);
        // Comparing with the earlier labels only is enough to cover each pair once.
        for (std::size_t j = 0; j < i; ++j) {
            const auto &other = canvas.labels[j];
            EXPECT_TRUE(label.x + label.width <= other.x || other.x + other.width <= label.x ||
                        label.y + label.height <= other.y || other.y + other.height <= label.y)
                << "apart from " << other.text;
        }
    }
}

} // namespace
} // namespace fazorys
