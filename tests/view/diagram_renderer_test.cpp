/*
 * Pins down what a diagram repaint draws, lists and raises, down to single coordinates. TableOf
 * turns command lines into a table, RedrawDiagram draws it, and the result is read from recorded
 * steps, real pixels or the listing. StepsWithPen separates the layers by colour: pale blue grid,
 * black axes, blue voltages, red currents. Phasors are drawn and listed one after another in slot
 * order, so an unusable scale leaves the earlier ones behind; several tests rest on that. By
 * default the surface is 1128 by 743 with its centre at (564, 371), and one unit is 40 px.
 */
#include "view/diagram/diagram_renderer.h"

#include "model/command_interpreter.h"
#include "recording_canvas.h"
#include "text/errors.h"
#include "view/raster/raster_canvas.h"
#include "view_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <typeinfo>
#include <vector>

namespace fazorys {
namespace {

using namespace testing_support;

using testing_support::Line;
using testing_support::Move;
using testing_support::RecordingCanvas;
using Op = RecordingCanvas::Op;
using Steps = std::vector<RecordingCanvas::Step>;

// The rest stays at its default, scales of 1 included, which the expected coordinates below take
// for granted.
DiagramSettings GridAndAxesSettings()
{
    DiagramSettings settings;
    settings.grid = true;
    settings.axes = true;
    return settings;
}

TEST(DiagramRenderer, U1WithGridAndAxesGeometry)
{
    RecordingCanvas canvas;
    std::vector<std::string> listing;
    RedrawDiagram(TableOf({"U1 3 4"}), GridAndAxesSettings(), canvas, listing);

    ASSERT_FALSE(canvas.steps.empty());
    // The rectangle comes first because it also paints the background; anything drawn before it
    // would be covered.
    EXPECT_EQ(canvas.steps.front(), (RecordingCanvas::Step{Op::Rect, 0, 0, 1128, 743, kGray, 6}));

    // Grid: pairs from the centre out, the centre lines twice.
    Steps grid = StepsWithPen(canvas.steps, kGridBlue);
    Steps expectedGrid;
    // The last pair is 564 + 40 * 13 = 1084 and 564 - 520 = 44. A fourteenth step would reach
    // 1124, past the margin at 1128 - 20 = 1108. For k = 0 both lines fall on x = 564.
    for (int k = 0; k <= 13; ++k) {
        for (int x : {564 + 40 * k, 564 - 40 * k}) {
            expectedGrid.push_back(Move(x, 20, kGridBlue, 1));
            expectedGrid.push_back(Line(x, 723, kGridBlue, 1));
        }
    }
    // The same rule for the rows: 371 + 320 = 691 still fits above 743 - 20 = 723, while the next
    // one, 731, does not.
    for (int k = 0; k <= 8; ++k) {
        for (int y : {371 + 40 * k, 371 - 40 * k}) {
            expectedGrid.push_back(Move(20, y, kGridBlue, 1));
            expectedGrid.push_back(Line(1108, y, kGridBlue, 1));
        }
    }
    EXPECT_EQ(grid, expectedGrid);

    // Each axis is one unbroken stroke: the shaft, then the head, 12 px back and 2 px to each
    // side, and back to the tip. The vertical one runs upwards, so its tip is at y = 20.
    const Steps axes = StepsWithPen(canvas.steps, kBlack);
    const Steps expectedAxes = {Move(20, 371, kBlack, 1),   Line(1108, 371, kBlack, 1), Line(1096, 369, kBlack, 1),
                                Line(1096, 373, kBlack, 1), Line(1108, 371, kBlack, 1), Move(564, 723, kBlack, 1),
                                Line(564, 20, kBlack, 1),   Line(562, 32, kBlack, 1),   Line(566, 32, kBlack, 1),
                                Line(564, 20, kBlack, 1)};
    EXPECT_EQ(axes, expectedAxes);

    // The tip is (564 + 3 * 40, 371 - 4 * 40) = (684, 211). The head reaches 15 px back and 3 px
    // to each side, turned with the phasor: at 53.13 degrees its corners lie at (-11.4, 10.2) and
    // (-6.6, 13.8) from the tip, rounded to (-11, 10) and (-7, 14).
    const Steps arrow = StepsWithPen(canvas.steps, kBlue);
    const Steps expectedArrow = {Move(564, 371, kBlue, 3), Line(684, 211, kBlue, 3), Line(673, 221, kBlue, 3),
                                 Line(677, 225, kBlue, 3), Line(684, 211, kBlue, 3)};
    EXPECT_EQ(arrow, expectedArrow);
    // Order: frame, grid, axes, arrows.
    EXPECT_EQ(canvas.steps.back(), expectedArrow.back());

    // Each phasor takes three lines: name, components, then magnitude and angle; here the
    // magnitude is the root of 9 + 16.
    EXPECT_EQ(listing, (std::vector<std::string>{"U1=", "(3.00,4.00)", "5.00* e^j 53.13"}));
}

TEST(DiagramRenderer, U1WithGridAndAxesPixels)
{
    const int W = 1128, H = 743;
    // The filling colour occurs nowhere in the drawing, so a white pixel below proves that the
    // background was painted and not just left alone.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(W) * H, 0xFF123456);
    RasterCanvas canvas(pixels.data(), W, H, W);
    std::vector<std::string> listing;
    RedrawDiagram(TableOf({"U1 3 4"}), GridAndAxesSettings(), canvas, listing);
    const auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y) * W + x]; };
    const std::uint32_t gray = 0xFF808080, white = 0xFFFFFFFF, black = 0xFF000000, grid = 0xFFE0E0FF, blue = 0xFF0000FF;
    EXPECT_EQ(at(0, 0), gray);
    // The pen is 6 px wide and centred on the surface's edge, so 3 px of it show: columns 0 to 2
    // are gray and column 3 is white.
    EXPECT_EQ(at(2, 400), gray);
    EXPECT_EQ(at(3, 400), white);
    EXPECT_EQ(at(W - 1, H - 1), gray);
    EXPECT_EQ(at(10, 10), white);
    EXPECT_EQ(at(44, 100), grid) << "leftmost grid line";
    EXPECT_EQ(at(1084, 100), grid) << "rightmost grid line";
    // The point (1084, 723) is where the rightmost grid line ends, and a line stops one pixel
    // short of its end.
    EXPECT_EQ(at(1124 - 40, 723), white) << "a grid line leaves its end point unpainted";
    EXPECT_EQ(at(200, 51), grid);
    EXPECT_EQ(at(200, 371), black) << "the axis lies over the grid";
    EXPECT_EQ(at(20, 371), black);
    EXPECT_EQ(at(564, 100), black);
    // Unlike the grid lines, this axis is drawn from the bottom up, so the same row holds its
    // start, which is painted.
    EXPECT_EQ(at(564, 723), black) << "the vertical axis starts at its painted start point";
    EXPECT_EQ(at(564, 724), white);
    EXPECT_EQ(at(564, 371), blue) << "the arrow lies over the axes";
    EXPECT_EQ(at(684, 211), blue);
    // Half of the offset (120, -160) from the centre is (60, -80).
    EXPECT_EQ(at(624, 291), blue) << "middle of the shaft";
}

TEST(DiagramRenderer, EmptyTableDoesNotReadTheScales)
{
    // Neither scale can be used, "abc" being no number and "0" no divisor, but with no phasor to
    // draw neither may raise an error.
    DiagramSettings settings;
    settings.scaleU = "abc";
    settings.scaleI = "0";
    RecordingCanvas canvas;
    // The old entry shows that the listing is emptied even when nothing is added to it.
    std::vector<std::string> listing = {"stale"};
    EXPECT_NO_THROW(RedrawDiagram(VectorTable{}, settings, canvas, listing));
    EXPECT_TRUE(listing.empty());
    ASSERT_EQ(canvas.steps.size(), 1u) << "grid and axes off: the frame alone";
}

// One unusable current scale and the full error text that it must lead to.
struct FailureCase
{
    const char *name;
    const char *scaleI;
    std::string message;
};

TEST(DiagramRenderer, BadScaleStopsAtTheFirstPhasorOfItsKind)
{
    // The default separator is the point, so "1,5" is no number, and the message quotes it with
    // its spaces. 1e400 exceeds the largest double, about 1.8e308; 1e-400 is below the smallest
    // one and is stored as 0, hence the division by zero.
    const FailureCase cases[] = {
        {"NoNumber", " 1,5 ", "' 1,5 ' is not a valid floating point value"},
        {"Overflow", "1e400", "Floating point overflow"},
        {"Zero", "0", "Floating point division by zero"},
        {"ZeroWhenStored", "1e-400", "Floating point division by zero"},
    };
    // Voltages and currents alternate: U1 must come out in full, I1 raises the error, and U2 must
    // not appear although its own scale is good.
    const VectorTable table = TableOf({"U1 3 4", "I1 1 1", "U2 1 0", "I2 2 2"});
    for (const auto &c : cases) {
        DiagramSettings settings;
        settings.scaleI = c.scaleI;
        RecordingCanvas canvas;
        std::vector<std::string> listing;
        try {
            RedrawDiagram(table, settings, canvas, listing);
            // Reached only when nothing was thrown; without it a repaint that accepts the scale
            // would get past the message check unnoticed.
            ADD_FAILURE() << c.name << ": no error";
        } catch (const FazorysError &e) {
            EXPECT_EQ(e.what(), c.message) << c.name;
        }
        EXPECT_EQ(listing, (std::vector<std::string>{"U1=", "(3.00,4.00)", "5.00* e^j 53.13"})) << c.name;
        // The last step still belongs to U1's blue arrow, so the scale is looked at before
        // anything of the current is drawn.
        const bool penSelected = !canvas.steps.empty() && canvas.steps.back().color == kBlue;
        EXPECT_TRUE(penSelected) << c.name << ": nothing red was drawn";
        EXPECT_TRUE(StepsWithPen(canvas.steps, kRed).empty()) << c.name;
    }
}

// With both scales bad, the first active phasor in slot order decides which
// error a repaint stops at, whichever kind comes first and whatever line made
// it; the check the replay runs after every line stops at the same one.
TEST(DiagramRenderer, FirstFailingPhasorInSlotOrderDecidesTheError)
{
    const std::string notANumber = "'x' is not a valid floating point value";
    const std::string zero = "Floating point division by zero";
    const std::string overflow = "Floating point overflow";
    // `listed` is three lines for each phasor finished before the error. In SlotOrderNotLineOrder
    // I1 moves into the slot that U1 left, ahead of U2, so it fails first and nothing is listed,
    // though U2 was entered earlier and has a good scale.
    const struct
    {
        const char *name;
        std::vector<const char *> lines;
        const char *scaleU, *scaleI;
        std::string message; // empty: no error
        std::size_t listed;  // listing lines left
    } cases[] = {
        {"CurrentFirst", {"I1 1 1", "U1 3 4"}, "x", "0", zero, 0},
        {"VoltageFirst", {"U1 3 4", "I1 1 1"}, "x", "0", notANumber, 0},
        {"DeletedVoltageSkipped", {"U1 3 4", "I1 1 1", "k U1"}, "x", "0", zero, 0},
        {"SlotOrderNotLineOrder", {"U1 3 4", "U2 1 0", "k U1", "I1 1 1"}, "1", "1e400", overflow, 0},
        {"AfterGoodVoltages", {"U1 3 4", "U2 1 0", "I1 1 1", "U3 1 1"}, "2", "1e400", overflow, 6},
        {"ZeroVoltageAfterCurrent", {"I1 1 1", "U1 3 4", "I2 2 2"}, "0", "2", zero, 3},
        {"OnlyTheBadKindAbsent", {"U1 3 4", "U2 1 0"}, "1", "x", "", 6},
        {"EmptyTable", {"U1 3 4", "k U1"}, "x", "x", "", 0},
    };
    for (const auto &c : cases) {
        const VectorTable table = TableOf(c.lines);
        DiagramSettings settings;
        settings.scaleU = c.scaleU;
        settings.scaleI = c.scaleI;
        // These stay empty when nothing is thrown, which matches the empty message of the cases
        // without an error.
        std::string drawn, checked;
        std::string drawnType, checkedType;
        RecordingCanvas canvas;
        std::vector<std::string> listing;
        try {
            RedrawDiagram(table, settings, canvas, listing);
        } catch (const FazorysError &e) {
            drawn = e.what();
            drawnType = typeid(e).name();
        }
        try {
            // The check has to raise the same error as the repaint without a canvas or a listing;
            // comparing the type names also tells apart two error classes that carry the same
            // text.
            CheckDiagramScales(table, settings);
        } catch (const FazorysError &e) {
            checked = e.what();
            checkedType = typeid(e).name();
        }
        EXPECT_EQ(drawn, c.message) << c.name;
        EXPECT_EQ(checked, c.message) << c.name;
        EXPECT_EQ(checkedType, drawnType) << c.name;
        EXPECT_EQ(listing.size(), c.listed) << c.name;
    }
}

TEST(DiagramRenderer, ScaleSpacesAndSeparator)
{
    // Spaces around the number are ignored and the comma is read as set on the next line.
    DiagramSettings settings;
    settings.scaleU = "  0,5 ";
    settings.decimalSeparator = ",";
    RecordingCanvas canvas;
    std::vector<std::string> listing;
    RedrawDiagram(TableOf({"U1 1,5 2"}, ","), settings, canvas, listing);
    const Steps arrow = StepsWithPen(canvas.steps, kBlue);
    ASSERT_GE(arrow.size(), 2u);
    // Values are divided by the scale: 1.5 / 0.5 * 40 = 120 and 2 / 0.5 * 40 = 160.
    EXPECT_EQ(arrow[1], Line(564 + 120, 371 - 160, kBlue, 3));
    // The listing keeps the values as entered, unscaled. With a comma as separator, the one
    // between the two components looks just like the decimal ones.
    EXPECT_EQ(listing[1], "(1,50,2,00)");
}

TEST(DiagramRenderer, OffsetsRoundHalfToEven)
{
    DiagramSettings settings;
    // With one pixel a unit, the value itself is the offset, so halves reach the rounding
    // unchanged.
    settings.gridStep = 1;
    // Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2 and 0.5 gives 0.
    // Rounding halves away from zero would give 3, 4, -3 and 1.
    const struct
    {
        const char *line;
        int dx, dy;
    } cases[] = {{"U1 2.5 0", 2, 0}, {"U1 3.5 0", 4, 0}, {"U1 -2.5 0", -2, 0}, {"U1 0.5 2.5", 0, -2}};
    for (const auto &c : cases) {
        RecordingCanvas canvas;
        std::vector<std::string> listing;
        RedrawDiagram(TableOf({c.line}), settings, canvas, listing);
        const Steps arrow = StepsWithPen(canvas.steps, kBlue);
        // Step 0 is the move to the start and step 1 the line to the tip, so the offset is read
        // from step 1.
        EXPECT_EQ(arrow[1], Line(564 + c.dx, 371 + c.dy, kBlue, 3)) << c.line;
    }
}

TEST(DiagramRenderer, ArrowheadFollowsTheStoredAngle)
{
    // A zero phasor has no direction, so its head is drawn for angle 0: 15 px back and 3 px to
    // each side. A scale of -1 mirrors the tip to (444, 531), yet the head's corners keep the
    // offsets (-11, 10) and (-7, 14) of the unmirrored arrow, so the head turns with the stored
    // angle and not with the shaft. In the last case U2 starts at U1's tip, (684, 211).
    const struct
    {
        const char *name;
        std::vector<const char *> lines;
        const char *scaleU;
        Steps arrow;
    } cases[] = {
        {"ZeroPhasor",
         {"U1 0 0"},
         "1",
         {Move(564, 371, kBlue, 3), Line(564, 371, kBlue, 3), Line(549, 368, kBlue, 3), Line(549, 374, kBlue, 3),
          Line(564, 371, kBlue, 3)}},
        {"NegativeScaleMirrors",
         {"U1 3 4"},
         "-1",
         {Move(564, 371, kBlue, 3), Line(444, 531, kBlue, 3), Line(433, 541, kBlue, 3), Line(437, 545, kBlue, 3),
          Line(444, 531, kBlue, 3)}},
        {"StartAtAnotherTip",
         {"U1 3 4", "U2 1 0", "T U2 U1"},
         "1",
         {Move(564, 371, kBlue, 3), Line(684, 211, kBlue, 3), Line(673, 221, kBlue, 3), Line(677, 225, kBlue, 3),
          Line(684, 211, kBlue, 3), Move(684, 211, kBlue, 3), Line(724, 211, kBlue, 3), Line(709, 208, kBlue, 3),
          Line(709, 214, kBlue, 3), Line(724, 211, kBlue, 3)}},
    };
    for (const auto &c : cases) {
        const VectorTable table = TableOf(c.lines);
        DiagramSettings settings;
        settings.scaleU = c.scaleU;
        RecordingCanvas canvas;
        std::vector<std::string> listing;
        RedrawDiagram(table, settings, canvas, listing);
        EXPECT_EQ(StepsWithPen(canvas.steps, kBlue), c.arrow) << c.name;
    }
}

TEST(DiagramRenderer, GridEdgeCases)
{
    // Lines come in pairs while the right or lower one stays short of the margin. At step 1 on a
    // width of 101 the centre is 50 and the limit 81, so offsets 0 to 30 fit: 31 pairs, 62 lines.
    // On a width of 40 the centre, 20, is already at the limit and no vertical line is drawn. With
    // the largest int as step, adding it to the centre would overflow, so only the centre pair may
    // appear.
    const struct
    {
        const char *name;
        int width, height, step;
        std::size_t vertical, horizontal; // lines drawn, centre lines counted twice
    } cases[] = {
        {"StepBeyondMargin", 1128, 743, 600, 2, 2},
        {"NarrowSurface", 40, 743, 40, 0, 18},
        {"LowSurface", 1128, 40, 40, 28, 0},
        {"StepOne", 101, 61, 1, 62, 22},
        {"StepZeroDrawsNoGrid", 1128, 743, 0, 0, 0},
        {"NegativeStepDrawsNoGrid", 1128, 743, -5, 0, 0},
        {"HugeStepNeverWraps", 1128, 743, 2147483647, 2, 2},
        {"EmptySurface", 0, 0, 40, 0, 0},
    };
    for (const auto &c : cases) {
        DiagramSettings settings;
        settings.width = c.width;
        settings.height = c.height;
        settings.gridStep = c.step;
        settings.grid = true;
        RecordingCanvas canvas;
        std::vector<std::string> listing;
        RedrawDiagram(VectorTable{}, settings, canvas, listing);
        std::size_t vertical = 0, horizontal = 0;
        for (const auto &s : canvas.steps) {
            // Each grid line is one move and one line, so counting the lines alone gives the
            // number drawn and leaves out the frame.
            if (s.op != Op::Line)
                continue;
            // Horizontal lines cannot be mistaken for vertical ones here, as their y stays above H
            // - 20.
            if (s.y1 == c.height - 20) // vertical lines end at y = H - m
                ++vertical;
            else
                ++horizontal;
        }
        EXPECT_EQ(vertical, c.vertical) << c.name;
        EXPECT_EQ(horizontal, c.horizontal) << c.name;
    }
}

TEST(DiagramRenderer, FarOffsetsAreClippedNotWrapped)
{
    // 1e300 / 1e-300 is far beyond any integer: the arrow still points the
    // true way across the surface, and nothing raises.
    const struct
    {
        const char *name;
        const char *line;
        const char *scale;
    } cases[] = {{"HugeValue", "U1 1e300 1e300", "1e-300"},
                 {"TinyScale", "U1 3 4", "1e-300"},
                 {"DenormalScale", "U1 1e308 -1e308", "5e-324"}};
    // In the first and last case the quotient, about 1e600 or more, is infinite as a double, while
    // 3 / 1e-300 is finite but far beyond an int. The direction has to survive both.
    for (const auto &c : cases) {
        DiagramSettings settings;
        settings.scaleU = c.scale;
        RecordingCanvas canvas;
        std::vector<std::string> listing;
        ASSERT_NO_THROW(RedrawDiagram(TableOf({c.line}), settings, canvas, listing)) << c.name;
        const Steps arrow = StepsWithPen(canvas.steps, kBlue);
        ASSERT_GE(arrow.size(), 2u) << c.name;
        EXPECT_EQ(arrow[0], Move(564, 371, kBlue, 3)) << c.name;
        // The shaft leaves the surface along its true direction.
        const double dx = arrow[1].x1 - 564, dy = arrow[1].y1 - 371;
        VectorTable t = TableOf({c.line});
        // Slot 1 holds the only phasor. Its imaginary part is negated because y grows downwards on
        // the surface.
        const double want = std::atan2(-t[1].im, t[1].re);
        EXPECT_NEAR(std::atan2(dy, dx), want, 1e-6) << c.name;
        // This length is also what makes the tolerance above fair: rounding the end to whole
        // pixels moves it by at most 0.71 px, which over 1e6 px turns the shaft by less than 1e-6
        // radians.
        EXPECT_GT(std::hypot(dx, dy), 1e6) << c.name;
        EXPECT_EQ(listing.size(), 3u);
    }
}

TEST(DiagramRenderer, ExtremeSettingsStayInsideSmallSurfaces)
{
    // Every size with every grid step and both extremes of value against
    // scale: the repaint completes, lists both phasors and writes only the
    // surface's own pixels.
    const struct
    {
        int width, height;
    } sizes[] = {{0, 0}, {1, 1}, {40, 743}, {1128, 1}, {1, 40}};
    // The last entry is the smallest int. It is written as a difference because 2147483648 does
    // not fit an int before the minus is applied.
    const int gridSteps[] = {0, -5, 1, 2147483647, -2147483647 - 1};
    // The first value overflows to infinity when divided by its scale, the second shrinks to zero,
    // and the third is an ordinary one for comparison.
    const struct
    {
        const char *line, *scale;
    } values[] = {{"U1 1e308 -1e308", "1e-300"}, {"U1 1e-300 1e-300", "1e300"}, {"U1 3 4", "1"}};
    for (const auto &size : sizes) {
        for (const int step : gridSteps) {
            for (const auto &value : values) {
                DiagramSettings settings;
                settings.width = size.width;
                settings.height = size.height;
                settings.grid = settings.axes = true;
                settings.gridStep = step;
                // Both kinds get the same scale, so I2 meets the extreme as well as U1.
                settings.scaleU = settings.scaleI = value.scale;
                GuardedSurface surface(size.width, size.height);
                std::vector<std::string> listing;
                // Put together beforehand because, inside three nested loops, a bare failure would
                // not tell which combination it came from.
                const std::string name = std::to_string(size.width) + "x" + std::to_string(size.height) + " step " +
                    std::to_string(step) + " " + value.line + " at " + value.scale;
                ASSERT_NO_THROW(RedrawDiagram(TableOf({value.line, "I2 -2 0 k"}), settings, surface.canvas(), listing))
                    << name;
                // Two phasors with three lines each, even on a surface with no pixels at all.
                EXPECT_EQ(listing.size(), 6u) << name;
                EXPECT_TRUE(surface.GuardsIntact()) << name;
            }
        }
    }
}

TEST(DiagramRenderer, ListsActiveSlotsInOrder)
{
    // The last line takes the slot that "k U1" freed, so U is listed first although it was entered
    // last. The eleven-character name is cut to ten.
    const VectorTable table = TableOf({"U1 3 4", "I2 4 -90 b", "Uabcdefghij 1 1", "k U1", "U 0.125 -0.005"});
    RecordingCanvas canvas;
    std::vector<std::string> listing;
    RedrawDiagram(table, DiagramSettings{}, canvas, listing);
    // Listed halves round away from zero, unlike the pixel offsets: 0.125 is exact in binary and
    // becomes 0.13, where rounding to even would give 0.12.
    EXPECT_EQ(listing,
              (std::vector<std::string>{"U=", "(0.13,-0.01)", "0.13* e^j -2.29", "I2=", "(0.00,-4.00)",
                                        "4.00* e^j -90.00", "Uabcdefghi=", "(1.00,1.00)", "1.41* e^j 45.00"}));
    std::vector<std::string> comma;
    DiagramSettings settings;
    settings.decimalSeparator = ",";
    // The canvas still holds the first repaint's steps, which does no harm, as only the new
    // listing is compared.
    RedrawDiagram(TableOf({"U1 3 4", "I2 4 -90 b"}), settings, canvas, comma);
    EXPECT_EQ(
        comma,
        (std::vector<std::string>{"U1=", "(3,00,4,00)", "5,00* e^j 53,13", "I2=", "(0,00,-4,00)", "4,00* e^j -90,00"}));
}

} // namespace
} // namespace fazorys
