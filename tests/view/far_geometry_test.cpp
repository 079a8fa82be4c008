// Lines whose ends lie far beyond the surface: what is visible of them is
// drawn, along the true line, and nothing on the way turns into an undefined
// conversion.
#include "view/clipped_path.h"
#include "view/diagram/diagram_renderer.h"

#include "recording_canvas.h"
#include "view_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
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

constexpr int kReach = static_cast<int>(ClippedPath::kReach);

// The segments a recording holds, as pairs of end points.
struct Drawn
{
    int x1, y1, x2, y2;
};

std::vector<Drawn> SegmentsOf(const Steps &steps)
{
    std::vector<Drawn> out;
    int x = 0, y = 0;
    for (const auto &s : steps) {
        if (s.op == Op::Line)
            out.push_back({x, y, s.x1, s.y1});
        if (s.op != Op::Rect) {
            x = s.x1;
            y = s.y1;
        }
    }
    return out;
}

TEST(ClippedPath, SegmentsWithBothEndsFarOffKeepTheirVisiblePart)
{
    // 100 x 100 surface; every segment crosses it, its ends 2^70 to 2^1000
    // pixels out on opposite sides.
    const long double far = std::ldexp(1.0L, 100), farther = std::ldexp(1.0L, 1000), near = 0x1p70L;
    const struct
    {
        const char *name;
        long double x0, y0, x1, y1;
        Drawn want;
    } cases[] = {
        {"Horizontal2^100", far, 37, -far, 37, {100 + kReach, 37, -kReach, 37}},
        {"Horizontal2^1000", -farther, 37, farther, 37, {-kReach, 37, 100 + kReach, 37}},
        {"Vertical2^100", 12, -far, 12, far, {12, -kReach, 12, 100 + kReach}},
        {"Diagonal2^100", -far, -far, far, far, {-kReach, -kReach, 100 + kReach, 100 + kReach}},
        {"Uneven", -near, 50, far, 50, {-kReach, 50, 100 + kReach, 50}},
    };
    for (const auto &c : cases) {
        RecordingCanvas canvas;
        ClippedPath path(canvas, 100, 100);
        path.MoveTo(c.x0, c.y0);
        path.LineTo(c.x1, c.y1);
        const std::vector<Drawn> drawn = SegmentsOf(canvas.steps);
        ASSERT_EQ(drawn.size(), 1u) << c.name;
        EXPECT_EQ(drawn[0].x1, c.want.x1) << c.name;
        EXPECT_EQ(drawn[0].y1, c.want.y1) << c.name;
        EXPECT_EQ(drawn[0].x2, c.want.x2) << c.name;
        EXPECT_EQ(drawn[0].y2, c.want.y2) << c.name;
    }
}

TEST(ClippedPath, EndsInsideThePathPassExactly)
{
    // A segment from far off to a point near the surface ends exactly there,
    // and the next one starts there; the far end is never added back in.
    RecordingCanvas canvas;
    ClippedPath path(canvas, 100, 100);
    path.MoveTo(-0x1p80L, 5);
    path.LineTo(7, 5);
    path.LineTo(7, 0x1p90L);
    path.MoveTo(0x1p75L, -0x1p75L);
    path.LineTo(33, 17);
    const std::vector<Drawn> drawn = SegmentsOf(canvas.steps);
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0].x2, 7);
    EXPECT_EQ(drawn[0].y2, 5);
    EXPECT_EQ(drawn[1].x1, 7);
    EXPECT_EQ(drawn[1].y1, 5);
    EXPECT_EQ(drawn[1].x2, 7);
    EXPECT_EQ(drawn[2].x2, 33);
    EXPECT_EQ(drawn[2].y2, 17);
}

// The blue steps of a repaint of `lines` with the voltage scale `scale`.
Steps ArrowSteps(std::initializer_list<const char *> lines, const char *scale)
{
    DiagramSettings settings;
    settings.scaleU = scale;
    RecordingCanvas canvas;
    std::vector<std::string> listing;
    RedrawDiagram(TableOf(lines), settings, canvas, listing);
    return StepsWithPen(canvas.steps, kBlue);
}

TEST(FarArrows, ShaftThroughTheSurfaceFromFarOffIsDrawn)
{
    // U1 starts at U2's tip far on one side and ends far on the other: its
    // shaft crosses the whole surface through the centre (564, 371).
    const struct
    {
        const char *name;
        std::initializer_list<const char *> lines;
        const char *scale;
        bool horizontal;
    } cases[] = {
        {"Horizontal1e30", {"U1 2e30 0", "U2 -1e30 0", "T U1 U2"}, "1", true},
        {"TwoVoltsAt1e-26", {"U1 2 0", "U2 -1 0", "T U1 U2"}, "1e-26", true},
        {"Vertical1e30", {"U1 0 2e30", "U2 0 -1e30", "T U1 U2"}, "1", false},
        {"AtTheTopOfTheRange", {"U1 1e308 0", "U2 -7e307 0", "T U1 U2"}, "5e-324", true},
    };
    for (const auto &c : cases) {
        const std::vector<Drawn> drawn = SegmentsOf(ArrowSteps(c.lines, c.scale));
        bool crosses = false;
        for (const Drawn &d : drawn) {
            if (c.horizontal)
                crosses =
                    crosses || (d.y1 == 371 && d.y2 == 371 && std::min(d.x1, d.x2) < 0 && std::max(d.x1, d.x2) >= 1128);
            else
                crosses =
                    crosses || (d.x1 == 564 && d.x2 == 564 && std::min(d.y1, d.y2) < 0 && std::max(d.y1, d.y2) >= 743);
        }
        EXPECT_TRUE(crosses) << c.name << ": no shaft across the surface";
    }
}

TEST(FarArrows, TipOfOffsetsThatCancelStaysAtItsPixel)
{
    // U1 starts 4e21 px left of the centre and its tip comes back to the
    // centre: the arrowhead stands there, its base 15 px to the left.
    const Steps arrows = ArrowSteps({"U1 1e20 0", "U2 -1e20 0", "T U1 U2"}, "1");
    ASSERT_GE(arrows.size(), 5u);
    const Steps u1(arrows.begin(), arrows.begin() + 5);
    EXPECT_EQ(u1,
              (Steps{Move(-kReach, 371, kBlue, 3), Line(564, 371, kBlue, 3), Line(549, 368, kBlue, 3),
                     Line(549, 374, kBlue, 3), Line(564, 371, kBlue, 3)}));
}

TEST(FarArrows, LabelsOfFarShaftsStayOnTheSurface)
{
    // Shafts whose ends lie beyond the double range once scaled: U1 crosses
    // the whole surface along the centre row and U2 runs left from the
    // centre, so both names go beside that row.
    DiagramSettings settings;
    settings.labels = true;
    settings.scaleU = "5e-324";
    RecordingCanvas canvas;
    std::vector<std::string> listing;
    RedrawDiagram(TableOf({"U1 1e308 0", "U2 -7e307 0", "T U1 U2"}), settings, canvas, listing);
    ASSERT_EQ(canvas.labels.size(), 2u);
    for (const auto &label : canvas.labels) {
        EXPECT_GE(label.x, 0) << label.text;
        EXPECT_LE(label.x + label.width, 1128) << label.text;
        EXPECT_NEAR(label.y + label.height / 2, 371, 20) << label.text;
    }
    EXPECT_LT(canvas.labels[1].x + canvas.labels[1].width, 564) << "U2's name beside its own shaft";
}

} // namespace
} // namespace fazorys
