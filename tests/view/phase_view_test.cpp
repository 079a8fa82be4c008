// The instant ωt on the diagram and the waveforms: the turn, its marks, and
// the diagram's rises against the waveforms' values at the same instant.
#include "view/diagram/diagram_renderer.h"
#include "view/diagram/phase_turn.h"
#include "view/waveform/waveform_renderer.h"

#include "recording_canvas.h"
#include "view/raster/raster_canvas.h"
#include "view/scaled_canvas.h"
#include "view_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace fazorys {
namespace {

using namespace testing_support;
using Steps = std::vector<RecordingCanvas::Step>;

// Voltages and currents of several sizes and angles (one of them given a
// negative magnitude), U4 starting at U1's tip, and U5 of no length.
const std::vector<const char *> kPhasors = {
    "U1 230 30 b", "U2 -120 200 b", "U3 80 -95.5 b", "I1 4 -40 b", "I2 2.5 170 b", "U4 60 75 b", "T U4 U1", "U5 0 0",
};

// Both kinds of picture start from these settings, with the scales 50 for voltages and 1 for
// currents; only the instant differs from call to call. The comparison of the diagram's rises with
// the waveforms' heights rests on that shared start.
DiagramSettings Panel(PhaseView phase)
{
    DiagramSettings settings;
    settings.width = 520;
    settings.height = 400;
    settings.grid = true;
    settings.axes = true;
    settings.scaleU = "50";
    settings.scaleI = "1";
    settings.labels = true;
    // The second pair names U5, which has no length, so the pictures also go through an angle
    // marker that has no direction to measure on one side.
    settings.angleMarkers = {{"U1", "I1"}, {"U5", "U2"}};
    settings.phase = phase;
    return settings;
}

// Built from Panel at the same instant and then given its own size, so a change of scale in Panel
// reaches the waveforms as well.
WaveformSettings Waves(PhaseView phase)
{
    WaveformSettings settings = WaveformSettingsFrom(Panel(phase), "40");
    settings.width = 480;
    settings.height = 360;
    settings.labels = true;
    return settings;
}

// Every pixel and name of a picture on a raster surface.
struct Picture
{
    std::vector<std::uint32_t> pixels;
    std::vector<RecordingCanvas::Label> labels;
    bool operator==(const Picture &o) const
    {
        // The sizes are compared before the loop, which then indexes both lists with the same i.
        if (pixels != o.pixels || labels.size() != o.labels.size())
            return false;
        for (std::size_t i = 0; i < labels.size(); ++i) {
            const auto &a = labels[i], &b = o.labels[i];
            if (a.x != b.x || a.y != b.y || a.width != b.width || a.text != b.text || a.color != b.color)
                return false;
        }
        return true;
    }
};

// Strokes go to real pixels, while names are only recorded with their boxes and colours. Two
// pictures can then be compared without drawing any type, and a name that moves or changes still
// shows up, in the labels and not in the pixels.
class LabelledRaster final : public Canvas
{
public:
    LabelledRaster(int width, int height)
        : picture{std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, 0xFFFFFF), {}}
        , m_raster(picture.pixels.data(), width, height, width)
    {
    }
    void SetPenColor(PenColor color) override { m_raster.SetPenColor(color); }
    void SetPenWidth(int width) override { m_raster.SetPenWidth(width); }
    void MoveTo(int x, int y) override { m_raster.MoveTo(x, y); }
    void LineTo(int x, int y) override { m_raster.LineTo(x, y); }
    void Rectangle(int x1, int y1, int x2, int y2) override { m_raster.Rectangle(x1, y1, x2, y2); }
    void DrawLabel(int x, int y, int width, int height, std::string_view text, PenColor color) override
    {
        picture.labels.push_back({x, y, width, height, std::string(text), color});
    }
    // Declared before m_raster because members are initialised in the order of declaration and
    // m_raster is given the address of these pixels. The vector must not be resized while the
    // canvas is in use, or that address would dangle.
    Picture picture;

private:
    RasterCanvas m_raster;
};

// The ratio goes both into the settings and into the surface's size, so the scaled drawing fits:
// 520 by 400 becomes 1040 by 800 at ratio 2. The listing is required by the call and dropped here.
Picture DiagramAt(const VectorTable &table, PhaseView phase, double ratio = 1)
{
    DiagramSettings settings = Panel(phase);
    settings.pixelRatio = ratio;
    LabelledRaster surface(ScaledPixels(settings.width, ratio), ScaledPixels(settings.height, ratio));
    std::vector<std::string> listing;
    RedrawDiagram(table, settings, surface, listing);
    return surface.picture;
}

// The counterpart of DiagramAt for the curves; at ratio 1.5 the 480 by 360 surface becomes 720 by
// 540.
Picture WaveformsAt(const VectorTable &table, PhaseView phase, double ratio = 1)
{
    WaveformSettings settings = Waves(phase);
    settings.pixelRatio = ratio;
    LabelledRaster surface(ScaledPixels(settings.width, ratio), ScaledPixels(settings.height, ratio));
    RedrawWaveforms(table, settings, surface);
    return surface.picture;
}

TEST(PhaseTurn, DegreesComeIntoOneTurnAndReadAsTheCornerText)
{
    struct Case
    {
        double degrees;
        const char *separator;
        double inTurn;
        // Null where the text is not checked, as for 1e300, whose remainder is worked out by fmod
        // in the table itself.
        const char *text;
    };
    const Case cases[] = {
        {135, ".", 135, "\u03c9t = 135\u00b0"},
        {22.5, ",", 22.5, "\u03c9t = 22,5\u00b0"},
        {-22.5, ".", 337.5, "\u03c9t = 337.5\u00b0"},
        {720, ".", 0, "\u03c9t = 0\u00b0"},
        {-0.0, ".", 0, "\u03c9t = 0\u00b0"},
        {1000.25, ",", 280.25, "\u03c9t = 280,2\u00b0"}, // printf's tie to even
        {-1e-300, ".", 0, "\u03c9t = 0\u00b0"},          // a hair below a whole turn is the turn
        {359.97, ".", 359.97, "\u03c9t = 0\u00b0"},      // rounds to the whole turn
        {1e300, ".", std::fmod(1e300, 360.0), nullptr},
        {std::numeric_limits<double>::infinity(), ".", 0, "\u03c9t = 0\u00b0"},
        {std::nan(""), ".", 0, "\u03c9t = 0\u00b0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.degrees);
        const double inTurn = DegreesInTurn(c.degrees);
        EXPECT_EQ(inTurn, c.inTurn);
        // Negative zero compares equal to 0, so the comparison above would let it pass; the sign
        // bit tells the two apart.
        EXPECT_FALSE(std::signbit(inTurn));
        EXPECT_TRUE(inTurn >= 0 && inTurn < 360);
        if (c.text) {
            EXPECT_EQ(PhaseCornerText(c.degrees, c.separator), c.text);
        }
    }
    // No turn is exactly no turn.
    const PhaseTurn none = TurnOf(-720);
    // Exact equality is meant: with a cosine of 1 and a sine of 0 a turn leaves each coordinate as
    // it was, with no rounding, and a drawing at ωt = 0 can match the static one step for step.
    EXPECT_TRUE(none.cosine == 1 && none.sine == 0);
}

TEST(PhaseView, WholeTurnsMoreOrLessGiveTheSamePictures)
{
    const VectorTable table = TableOf(kPhasors);
    // Each of these angles is a multiple of an eighth, which a double holds exactly, so adding 360
    // * k loses nothing and the pictures may be compared pixel for pixel. For 22.5 the moved
    // angles are -697.5, 382.5 and 1102.5.
    for (const double theta : {22.5, 137.25, -58.75, 301.125}) {
        const Picture diagram = DiagramAt(table, {true, theta});
        const Picture waves = WaveformsAt(table, {true, theta});
        for (const int k : {-2, 1, 3}) {
            SCOPED_TRACE(::testing::Message() << "theta " << theta << ", k " << k);
            const PhaseView moved{true, theta + 360.0 * k};
            EXPECT_TRUE(DiagramAt(table, moved) == diagram);
            EXPECT_TRUE(WaveformsAt(table, moved) == waves);
        }
        // The instant shows: the turned picture is not the static one.
        EXPECT_NE(diagram.pixels, DiagramAt(table, {}).pixels) << theta;
        EXPECT_NE(waves.pixels, WaveformsAt(table, {}).pixels) << theta;
    }
    // The same at a pixel ratio, where every mark is scaled.
    EXPECT_TRUE(DiagramAt(table, {true, 1102.5}, 2) == DiagramAt(table, {true, 22.5}, 2));
    // Here -697.5 is 22.5 less two turns, as 1102.5 above is 22.5 plus three.
    EXPECT_TRUE(WaveformsAt(table, {true, -697.5}, 1.5) == WaveformsAt(table, {true, 22.5}, 1.5));
}

// What a picture draws with every pen but the instant's marks: the dashes
// and discs (1 pixel, in a phasor's colour) and the cursor (grey, 1 pixel).
Steps WithoutInstantMarks(const Steps &steps)
{
    Steps kept;
    for (const auto &s : steps) {
        // Colour alone does not mark a stroke as the instant's, since the phasors use the same
        // blue and red with a wider pen; the width of 1 has to match too. The steps kept stay in
        // their order, so the result can be compared directly with another recording.
        const bool phasorColour = s.color == kBlue || s.color == kRed;
        const bool cursor = s.color == kInstantCursorColor && s.width == 1;
        if (!(phasorColour && s.width == 1) && !cursor)
            kept.push_back(s);
    }
    return kept;
}

TEST(PhaseView, NoTurnDrawsTheStaticPictureAndTheMarks)
{
    const VectorTable table = TableOf(kPhasors);
    struct Drawn
    {
        Steps steps;
        std::vector<RecordingCanvas::Label> labels;
    };
    // These two record the calls made on the canvas instead of pixels, so that the instant's marks
    // can be taken out again by pen before comparing.
    const auto diagram = [&](PhaseView phase) {
        RecordingCanvas canvas;
        std::vector<std::string> listing;
        RedrawDiagram(table, Panel(phase), canvas, listing);
        return Drawn{canvas.steps, canvas.labels};
    };
    const auto waves = [&](PhaseView phase) {
        RecordingCanvas canvas;
        RedrawWaveforms(table, Waves(phase), canvas);
        return Drawn{canvas.steps, canvas.labels};
    };
    for (const bool isDiagram : {true, false}) {
        SCOPED_TRACE(isDiagram ? "diagram" : "waveforms");
        const Drawn still = isDiagram ? diagram({}) : waves({});
        // The diagram is given 0 and the waveforms 360, which comes back to 0 within the turn, so
        // neither picture is turned but both show the instant.
        const Drawn shown = isDiagram ? diagram({true, 0}) : waves({true, 360});
        // This has to hold first: if the filter removed anything from the static picture, the next
        // comparison would set a filtered list against an unfiltered one and say nothing about the
        // marks.
        ASSERT_EQ(WithoutInstantMarks(still.steps), still.steps) << "the static picture has no such marks";
        EXPECT_EQ(WithoutInstantMarks(shown.steps), still.steps);
        EXPECT_GT(shown.steps.size(), still.steps.size() + 10);
        // The names are where they were; the diagram adds its corner text.
        ASSERT_EQ(shown.labels.size(), still.labels.size() + (isDiagram ? 1 : 0));
        // The static names come first and in the same order in both pictures, so one index serves
        // both; the count asserted above keeps it in range.
        for (std::size_t i = 0; i < still.labels.size(); ++i)
            EXPECT_TRUE(shown.labels[i].x == still.labels[i].x && shown.labels[i].y == still.labels[i].y &&
                        shown.labels[i].text == still.labels[i].text);
        if (isDiagram) {
            // The corner text is the last name drawn, after those of the phasors and angles.
            const auto &corner = shown.labels.back();
            EXPECT_EQ(corner.text, "\u03c9t = 0\u00b0");
            EXPECT_EQ(corner.color, kBlack);
            EXPECT_GT(corner.x, 0);
            EXPECT_GT(corner.y, 0);
        }
    }
}

TEST(PhaseView, EachRiseOnTheDiagramIsItsCurvesValueAtTheCursor)
{
    const VectorTable table = TableOf(kPhasors);
    for (const double theta : {0.0, 37.5, 90.0, 200.25, -135.0, 1000.0, 359.9}) {
        SCOPED_TRACE(theta);
        const PhaseView phase{true, theta};
        // Nothing drawn is kept. The test reads the positions that the painters note for
        // themselves while drawing, in arrows() and instants().
        NullCanvas nowhere;
        const DiagramSettings panel = Panel(phase);
        DiagramPainter diagram(nowhere, panel);
        const WaveformSettings waveSettings = Waves(phase);
        WaveformPainter waves(nowhere, waveSettings);
        int drawn = 0;
        for (int slot = 1; slot <= MaxVectors; ++slot) {
            // Slots count from 1, and unused ones are skipped for both painters alike. Each phasor
            // goes to the diagram and the waveforms in the same pass, so entry i of one list
            // belongs to entry i of the other.
            if (table[slot].active == 0)
                continue;
            diagram.DrawVectorArrow(table[slot]);
            waves.DrawWaveform(table[slot]);
            ++drawn;
        }
        ASSERT_EQ(diagram.arrows().size(), static_cast<std::size_t>(drawn));
        ASSERT_EQ(waves.instants().size(), static_cast<std::size_t>(drawn));
        for (std::size_t i = 0; i < diagram.arrows().size(); ++i) {
            const ArrowOnSurface &arrow = diagram.arrows()[i];
            const WaveformInstant &instant = waves.instants()[i];
            // The surface's y grows downwards, so both differences are taken as lower point minus
            // upper point and come out positive for a phasor pointing up. U1 stands at 30 degrees:
            // at θ = 0 it rises by half its length, at θ = 90 it stands at 120 degrees and rises
            // by about 0.87 of it. A chained arrow is measured from its own start, not from the
            // centre.
            const long double rise = static_cast<long double>(arrow.startY - arrow.tipY);
            const long double height = static_cast<long double>(waves.geometry().axisY - instant.y);
            EXPECT_LE(std::fabs(rise - height), 1) << arrow.name << ": rise " << rise << ", disc " << height;
            // Every disc lies in the cursor's column, whichever phasor it belongs to.
            EXPECT_TRUE(instant.x == waves.InstantX());
        }
        // The cursor stands at θ's share of the period.
        const double share = DegreesInTurn(theta) / 360;
        // For example, -135 is 225 within the turn, so the cursor stands at 0.625 of the period
        // from the axis. Half a pixel is what rounding to the nearest column may add.
        EXPECT_NEAR(static_cast<double>(waves.InstantX()) - waves.geometry().axisX,
                    share * static_cast<double>(waves.geometry().periodLength), 0.5);
    }
}

TEST(PhaseView, TheTurnTurnsAChainAsOnePiece)
{
    // U4 starts at U1's tip; turned by a quarter, it still does, and both
    // lie a quarter turn from where they were.
    const VectorTable table = TableOf(kPhasors);
    NullCanvas nowhere;
    const DiagramSettings settings = Panel({true, 90});
    DiagramPainter painter(nowhere, settings);
    // The arrows are noted in drawing order, so U1 from slot 1 becomes entry 0 and U4 from slot 6
    // becomes entry 1.
    painter.DrawVectorArrow(table[1]);
    painter.DrawVectorArrow(table[6]);
    const ArrowOnSurface &u1 = painter.arrows()[0], &u4 = painter.arrows()[1];
    EXPECT_LE(Abs(u4.startX - u1.tipX), 1);
    EXPECT_LE(Abs(u4.startY - u1.tipY), 1);
    const DiagramGeometry &g = painter.geometry();
    // The unturned ends are computed apart from the painter, but with its own grid step and centre
    // and with Panel's voltage scale of 50, so that only the turn can make a difference.
    const ArrowEnds still = PhasorArrowEnds(table[6], 50, g.gridStep, g.centerX, g.centerY);
    // A quarter turn counter-clockwise: (x, y) from the centre goes to
    // (y, -x) on a surface whose y grows downwards.
    EXPECT_LE(Abs((u4.tipX - g.centerX) - (still.tipY - g.centerY)), 1);
    // The plus sign comes from y turning into -x: a tip at (100, -40) from the centre goes to
    // (-40, -100), and -100 + 100 is 0.
    EXPECT_LE(Abs((u4.tipY - g.centerY) + (still.tipX - g.centerX)), 1);
}

} // namespace
} // namespace fazorys
