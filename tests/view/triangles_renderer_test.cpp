/*
 * Checks how the power triangle and the impedance triangle of a voltage and a current are laid
 * out, labelled and drawn. PairOf turns typed lines into the pair's quantities; LayOutTriangles
 * makes positions and label texts from them, and RedrawTriangles sends the picture to a canvas. A
 * RecordingCanvas keeps the strokes and labels, so the drawing can be compared with the layout.
 * Zero current and values beyond the range of double are covered as well.
 */
#include "view/triangles/triangles_renderer.h"

#include "recording_canvas.h"
#include "view/diagram/angle_arcs.h"
#include "view_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace fazorys {
namespace {

using namespace testing_support;

// Values count as peak values unless the caller says otherwise, which halves the power. A missing
// pair is reported with EXPECT, since ASSERT cannot be used in a function that returns a value;
// the test then goes on with an empty pair.
PairQuantities PairOf(std::initializer_list<const char *> lines, PhasorValues values = PhasorValues::Peak)
{
    const VectorTable table = TableOf(lines);
    // Two marker pairs are offered, but no test here types a U2, so the result comes from U1 and
    // I1.
    const auto pair = TrianglesPair(table, ResolveMarkers(table, {{"U1", "U2"}, {"U1", "I1"}}), values);
    EXPECT_TRUE(pair);
    return pair.value_or(PairQuantities{});
}

std::vector<std::string> Texts(const std::vector<PlacedLabel> &labels)
{
    std::vector<std::string> texts;
    for (const PlacedLabel &label : labels)
        texts.push_back(label.text);
    return texts;
}

// Callers subtract in Extended and convert the result, so no digits are lost before the difference
// is taken.
double X(const Extended &value)
{
    return static_cast<double>(value);
}

TEST(Triangles, InductivePairFillsEachHalfWithItsOwnScale)
{
    TrianglesSettings settings;
    settings.decimalSeparator = ",";
    const TrianglesPicture picture = LayOutTriangles(PairOf({"U1 230 0 b", "I1 10 -36.87 b"}), settings);
    ASSERT_TRUE(picture.power && picture.impedance);
    // With peak values S = 230 * 10 / 2 = 1150. The angle is the voltage's less the current's, 0 -
    // (-36.87), with cosine 0.8 and sine 0.6, giving P = 920 and Q = 690. |Z| = 230 / 10 = 23
    // splits into 18.4 and 13.8 the same way.
    EXPECT_EQ(Texts(picture.labels),
              (std::vector<std::string>{"P = 920,00 W", "Q = 690,00 var", "S = 1150,00 VA", "φ = 36,87°", "R = 18,40 Ω",
                                        "X = 13,80 Ω", "|Z| = 23,00 Ω", "φ = 36,87°"}));
    const struct
    {
        const TriangleOnSurface &triangle;
        int left, right;
    } halves[] = {{*picture.power, 0, 400}, {*picture.impedance, 400, 800}};
    for (const auto &half : halves) {
        const TriangleOnSurface &t = half.triangle;
        // P (R) to the right of the angle's corner, Q (X) up from the right angle.
        EXPECT_GT(X(t.cornerX), X(t.originX));
        EXPECT_EQ(X(t.cornerY), X(t.originY));
        EXPECT_EQ(X(t.tipX), X(t.cornerX));
        // Surface y grows downwards, so a smaller y means that the tip is above the corner.
        EXPECT_LT(X(t.tipY), X(t.cornerY));
        // The legs in the ratio of 0.8 to 0.6, to the pixel.
        const double across = X(t.cornerX - t.originX), up = X(t.cornerY - t.tipY);
        EXPECT_NEAR(up, across * 0.75, 1);
        // Large: the half's width less its labels' room.
        EXPECT_GT(across, 150);
        EXPECT_GE(X(t.originX), half.left + settings.plotMargin);
        EXPECT_LE(X(t.cornerX), half.right - settings.plotMargin);
        EXPECT_NEAR(X(t.arcSweep), 36.87, 0.5);
        EXPECT_EQ(X(t.arcStart), 0);
        EXPECT_EQ(t.arcRadius, kArcRadius);
    }
    // The angle's label fits inside the angle, beyond its arc.
    for (const PlacedLabel *angle : {&picture.labels[3], &picture.labels[7]}) {
        // Labels 0 to 3 belong to the power triangle and 4 to 7 to the impedance triangle, the
        // angle being the last of its four. Comparing addresses tells which triangle the label
        // must fit.
        const TriangleOnSurface &t = angle == &picture.labels[3] ? *picture.power : *picture.impedance;
        EXPECT_GT(angle->x, X(t.originX) + kArcRadius / 2) << angle->text;
        EXPECT_LT(angle->x + angle->width, X(t.cornerX)) << angle->text;
        EXPECT_LT(angle->y + angle->height, X(t.originY)) << angle->text;
    }
}

TEST(Triangles, PowerGivenBackGoesLeftAndALeadingCurrentDown)
{
    const TrianglesPicture picture =
        LayOutTriangles(PairOf({"U1 100 0 b", "I1 5 150 b"}, PhasorValues::Rms), TrianglesSettings{});
    // RMS values are not halved: S = 100 * 5 = 500. The angle is 0 - 150 = -150 degrees, so P =
    // 500 * cos(-150) = -433.01 and Q = 500 * sin(-150) = -250. The arc starts at 180 and sweeps
    // the remaining 30 degrees.
    ASSERT_TRUE(picture.power);
    const TriangleOnSurface &t = *picture.power;
    EXPECT_LT(X(t.cornerX), X(t.originX));
    EXPECT_GT(X(t.tipY), X(t.cornerY));
    EXPECT_EQ(X(t.arcStart), 180);
    EXPECT_NEAR(X(t.arcSweep), 30, 0.5); // from the leftward side down to S, counter-clockwise
    // The sign is U+2212, the true minus, and not the ASCII hyphen.
    EXPECT_EQ(picture.labels[0].text, "P = \u2212433.01 W");
    EXPECT_EQ(picture.labels[1].text, "Q = \u2212250.00 var");
}

TEST(Triangles, ZeroCurrentHasNoImpedanceTriangleAndNoPowerSides)
{
    TrianglesSettings settings;
    const TrianglesPicture picture = LayOutTriangles(PairOf({"U1 230 0 b", "I1 0 0"}), settings);
    EXPECT_FALSE(picture.impedance);
    ASSERT_TRUE(picture.power);
    // The power triangle is still there to carry its three labels, but with all quantities zero it
    // has no sides to draw.
    EXPECT_FALSE(picture.power->sides);
    EXPECT_EQ(Texts(picture.labels),
              (std::vector<std::string>{"P = 0.00 W", "Q = 0.00 var", "S = 0.00 VA", "Z = \u221e (I = 0)"}));
    // The note on the impedance takes the right half, which starts at 400 on the default width of
    // 800.
    EXPECT_GE(picture.labels.back().x, 400);

    RecordingCanvas canvas;
    RedrawTriangles(PairOf({"U1 230 0 b", "I1 0 0"}), settings, canvas);
    // Blue draws the sides of the power triangle and red those of the impedance, so neither colour
    // may occur.
    EXPECT_TRUE(StepsWithPen(canvas.steps, kBlue).empty());
    EXPECT_TRUE(StepsWithPen(canvas.steps, kRed).empty());
    EXPECT_EQ(canvas.labels.size(), 4u);
}

TEST(Triangles, EveryLabelStaysOnTheSurface)
{
    // The pairs include a purely reactive one, a flat one and an impedance of 1e300 / 1e-300 =
    // 1e600, past the largest double of about 1.8e308.
    const PairQuantities pairs[] = {PairOf({"U1 230 0 b", "I1 10 -36.87 b"}), PairOf({"U1 1 0 b", "I1 1 -90 b"}),
                                    PairOf({"U1 1e300 0 b", "I1 1e-300 1 b"}), PairOf({"U1 1 0 b", "I1 1 0 b"}),
                                    // P, Q and S beyond the double range: the values alone.
                                    PairOf({"U1 1e300 0 b", "I1 1e300 30 b"})};
    for (const auto &size : {std::pair{800, 400}, std::pair{120, 60}, std::pair{1, 1}, std::pair{3000, 200}}) {
        TrianglesSettings settings;
        settings.width = size.first;
        settings.height = size.second;
        for (const PairQuantities &pair : pairs) {
            for (const PlacedLabel &label : LayOutTriangles(pair, settings).labels) {
                EXPECT_GE(label.x, 0) << label.text << " on " << size.first << "x" << size.second;
                EXPECT_GE(label.y, 0) << label.text;
                // A label wider than the surface cannot fit, so for it the left edge alone is held
                // to the surface.
                if (label.width <= size.first) {
                    EXPECT_LE(label.x + label.width, size.first) << label.text;
                }
            }
            RecordingCanvas canvas;
            RedrawTriangles(pair, settings, canvas);
            for (const auto &step : canvas.steps) {
                // Strokes may start up to 3 pixels outside the surface, unlike labels.
                EXPECT_GE(step.x1, -3);
                EXPECT_LE(step.x1, size.first + 3);
            }
        }
    }
}

TEST(Triangles, PowerBeyondTheDoubleRangeHasNoSides)
{
    const TrianglesPicture picture = LayOutTriangles(PairOf({"U1 1e300 0 b", "I1 1e300 30 b"}), TrianglesSettings{});
    ASSERT_TRUE(picture.power && picture.impedance);
    // 1e300 * 1e300 / 2 is 5e599, beyond double, so no side lengths can be formed. The impedance
    // is 1e300 / 1e300 = 1 and keeps its sides.
    EXPECT_FALSE(picture.power->sides);
    EXPECT_TRUE(picture.impedance->sides);
}

TEST(Triangles, DrawsTheFrameTheSidesAndTheArcsThroughTheCanvas)
{
    TrianglesSettings settings;
    const PairQuantities pair = PairOf({"U1 230 0 b", "I1 10 -36.87 b"});
    const TrianglesPicture picture = LayOutTriangles(pair, settings);
    RecordingCanvas canvas;
    RedrawTriangles(pair, settings, canvas);
    ASSERT_FALSE(canvas.steps.empty());
    EXPECT_EQ(canvas.steps[0].op, RecordingCanvas::Op::Rect);
    EXPECT_EQ(canvas.steps[0].x2, 800);
    // Takes the point of every step, so a triangle drawn as one move and three lines gives four
    // points, the last equal to the first.
    const auto sides = [](const std::vector<RecordingCanvas::Step> &steps) {
        std::vector<std::pair<int, int>> points;
        for (const auto &step : steps)
            points.emplace_back(step.x1, step.y1);
        return points;
    };
    const auto corners = [](const TriangleOnSurface &t) {
        return std::vector<std::pair<int, int>>{{int(X(t.originX)), int(X(t.originY))},
                                                {int(X(t.cornerX)), int(X(t.cornerY))},
                                                {int(X(t.tipX)), int(X(t.tipY))},
                                                {int(X(t.originX)), int(X(t.originY))}};
    };
    // Order counts too: from the angle's corner along the base, up or down to the tip and back.
    EXPECT_EQ(sides(StepsWithPen(canvas.steps, kBlue)), corners(*picture.power));
    EXPECT_EQ(sides(StepsWithPen(canvas.steps, kRed)), corners(*picture.impedance));
    EXPECT_GT(StepsWithPen(canvas.steps, kBlack).size(), 10u); // the two arcs
    ASSERT_EQ(canvas.labels.size(), picture.labels.size());
    for (std::size_t i = 0; i < canvas.labels.size(); ++i)
        EXPECT_EQ(canvas.labels[i].text, picture.labels[i].text);

    // At a pixel ratio the same picture, every position scaled.
    settings.pixelRatio = 2;
    // The ratio is changed after the first recording, so both canvases can be compared: the frame
    // grows from 800 to 1600.
    RecordingCanvas sharp;
    RedrawTriangles(pair, settings, sharp);
    EXPECT_EQ(sharp.steps[0].x2, 1600);
    EXPECT_EQ(sharp.labels[0].x, 2 * canvas.labels[0].x);
}

} // namespace
} // namespace fazorys
