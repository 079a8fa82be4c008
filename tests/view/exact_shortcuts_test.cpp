// The renderers' shortcuts must change nothing anyone can observe: each is
// checked against the general computation it stands in for, over generated
// cases that include the near-ties where a shortcut has to give way.
#include "model/command_interpreter.h"
#include "recording_canvas.h"
#include "text/errors.h"
#include "text/number_text.h"
#include "view/clipped_path.h"
#include "view/diagram/diagram_renderer.h"
#include "view/raster/raster_canvas.h"
#include "view/waveform/waveform_renderer.h"
#include "view_test_support.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <typeinfo>
#include <vector>

namespace fazorys {
namespace {

using testing_support::RecordingCanvas;
using testing_support::StepsWithPen;
using Op = RecordingCanvas::Op;
using Steps = std::vector<RecordingCanvas::Step>;

class YesHost : public CommandHost
{
    bool ConfirmClear() override { return true; }
    void ClearLog() override { }
};

// ---- Deferred repaints -----------------------------------------------------

struct Outcome
{
    std::string error; // "" when the repaint ran through
    std::vector<std::string> listing;
    Steps steps;
    bool operator==(const Outcome &) const = default;
};

// Turns a FazorysError into text. The class name goes in front of the message, so that two error
// classes with equal wording still count as different. Other exceptions pass through and fail the
// test.
template <typename Run> std::string ErrorOf(Run run)
{
    try {
        run();
    } catch (const FazorysError &e) {
        return typeid(e).name() + std::string(": ") + e.what();
    }
    return "";
}

// Runs random tables and settings through both paths: RedrawDiagram straight onto a canvas, and
// DeferredDiagram in its two steps, Repaint and then Draw. Both must agree on error, listing and
// drawing steps.
TEST(DeferredDiagram, HasTheErrorsListingAndPictureOfRedrawDiagram)
{
    std::mt19937 random(99);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    // Texts as a user may type them, many of them unusable as a scale. The two pick(12) calls
    // below index this list, so their argument must change with its length.
    const char *scales[] = {"1", "0", "abc", "1e400", "-0", "0,5", "0.5", " 2 ", "", "1e-300", "7", "-3"};
    for (int n = 0; n < 3000; ++n) {
        // A table as lines leave it: some slots inactive, some far too long.
        VectorTable table;
        YesHost host;
        const char *separator = pick(3) == 0 ? "," : ".";
        for (int line = pick(30); line > 0; --line) {
            const std::string name = std::string(pick(2) ? "U" : "I") + std::to_string(pick(8));
            const std::string value = pick(10) == 0 ? "1e300" : std::to_string(pick(2000) - 1000);
            std::string text;
            switch (pick(5)) {
            case 0:
                text = name + " " + value + " " + std::to_string(pick(720) - 360) + " b";
                break;
            case 1:
                text = "k " + name;
                break;
            case 2:
                text = "t " + name + " U" + std::to_string(pick(8));
                break;
            default:
                text = name + " " + std::to_string(pick(40) - 20) + " " + value;
            }
            try {
                ExecuteCommand(table, text, separator, host);
            } catch (const FazorysError &) {
            }
        }
        DiagramSettings settings;
        settings.width = 60 + pick(300);
        settings.height = 60 + pick(300);
        settings.grid = pick(2);
        settings.axes = pick(2);
        settings.gridStep = pick(60);
        settings.scaleU = scales[pick(12)];
        settings.scaleI = scales[pick(12)];
        settings.decimalSeparator = separator;
        settings.labels = pick(2);

        Outcome direct;
        RecordingCanvas canvas;
        direct.error = ErrorOf([&] { RedrawDiagram(table, settings, canvas, direct.listing); });
        direct.steps = canvas.steps;

        Outcome deferred;
        DeferredDiagram diagram(settings);
        deferred.error = ErrorOf([&] { diagram.Repaint(table); });
        deferred.listing = diagram.Listing();
        RecordingCanvas drawn;
        // Draw runs even if Repaint threw: the direct canvas keeps what was drawn before the
        // error, and the deferred picture must stop at the same step.
        diagram.Draw(drawn);
        deferred.steps = drawn.steps;
        ASSERT_EQ(deferred, direct) << "case " << n << ": " << direct.error;
    }
}

// ---- Arrowheads --------------------------------------------------------------

TEST(ArrowheadShortcut, CornersAreThoseOfTheExtendedCosineAndSine)
{
    // Angles of every kind, and near the ties: 15 c + 3 n = k + 1/2.
    std::mt19937_64 random(5);
    std::vector<double> angles = {0, 90, -90, 180, -180, 45, 30, 60, 1e-300, 359.99999999999994};
    // The bounds reach a little past the solvable range: sqrt(234) is about 15.3, so k from -15 (k
    // + 1/2 = -14.5) to 14 gives solutions, and the check drops the rest, which keeps acos within
    // its domain.
    for (int k = -18; k <= 18; ++k) {
        // Solve 15 cos a + 3 sin a = k + 1/2 for a: sqrt(234) cos(a - atan2(3, 15)).
        const double r = (k + 0.5) / std::sqrt(234.0);
        if (std::fabs(r) <= 1) {
            // The cosine takes the value r at two angles, base + spread and base - spread. Small
            // offsets put further angles on both sides of the tie; the table wants degrees.
            const double base = std::atan2(3.0, 15.0), spread = std::acos(r);
            for (const double a : {base + spread, base - spread})
                for (const double d : {0.0, 1e-14, -1e-14, 1e-16})
                    angles.push_back((a + d) * 57.295779513082320877);
        }
    }
    for (int i = 0; i < 20000; ++i)
        angles.push_back(std::ldexp(static_cast<double>(random() % 2000001) - 1e6, -static_cast<int>(random() % 40)));
    angles.push_back(1e20);

    const long double L = arrowLength, Hw = arrowHalfWidth;
    for (const double angle : angles) {
        VectorTable table;
        table[1] = {1, Voltage, "U1", 0.0, angle, 0.0, 0.0, 0.0, 0.0};
        RecordingCanvas canvas;
        std::vector<std::string> listing;
        RedrawDiagram(table, DiagramSettings{}, canvas, listing);
        const Steps arrow = StepsWithPen(canvas.steps, testing_support::kBlue);
        // Move to the start, line to the tip, lines to the two base corners, line back to the tip.
        // The indices below rely on this order.
        ASSERT_EQ(arrow.size(), 5u);
        const long double radians = angle * kDegreesToRadians;
        const bool inRange = std::fabs(radians) < 0x1p63L;
        // Cosine and sine are computed in extended precision, rounded to double, and widened again
        // for the corner sums. The roundings must stay in this order, since an angle near a tie
        // may otherwise land on the neighbouring pixel.
        const long double c = inRange ? static_cast<double>(std::cos(radians)) : 0.0;
        const long double n = inRange ? static_cast<double>(std::sin(radians)) : 0.0;
        const int tx = arrow[1].x1, ty = arrow[1].y1;
        // Corners are measured from the recorded tip, with y growing downwards. With a length of
        // 15 and a half width of 3, an angle of 0 (c = 1, n = 0) gives (tx - 15, ty - 3) and (tx -
        // 15, ty + 3).
        EXPECT_EQ(arrow[2].x1, tx - static_cast<int>(std::nearbyint(L * c + Hw * n))) << angle;
        EXPECT_EQ(arrow[2].y1, ty + static_cast<int>(std::nearbyint(L * n - Hw * c))) << angle;
        EXPECT_EQ(arrow[3].x1, tx - static_cast<int>(std::nearbyint(L * c - Hw * n))) << angle;
        EXPECT_EQ(arrow[3].y1, ty + static_cast<int>(std::nearbyint(L * n + Hw * c))) << angle;
    }
}

// ---- Waveform samples ----------------------------------------------------------

TEST(WaveformShortcut, SamplesAreTheRoundedExtendedSines)
{
    // Odd magnitudes at 30-degree multiples put samples on exact or near
    // halves; the rest spread amplitudes, phases and periods widely.
    std::mt19937_64 random(17);
    struct Case
    {
        double magnitude, angle;
        int width;
        const char *step, *scale;
    };
    std::vector<Case> cases;
    // Step 1 over scale 1 makes one pixel per unit, and width 440 leaves 360 pixels for 360
    // degrees. Magnitude 3 at 30 degrees thus starts at 3 * 0.5 = 1.5, on or next to a tie.
    for (const double m : {1.0, 3.0, 5.0, 7.0, 2.5, 101.0})
        for (const double a : {0.0, 30.0, 150.0, 210.0, -30.0, 90.0, 45.0})
            cases.push_back({m, a, 440, "1", "1"});
    for (int i = 0; i < 400; ++i) {
        const double magnitude = std::ldexp(static_cast<double>(random() % 100000), -static_cast<int>(random() % 20));
        const double angle = (static_cast<double>(random() % 2000000) - 1e6) / 1000.0 * (random() % 4 == 0 ? 50 : 1);
        const char *steps[] = {"1", "40", "7", "-40", "1000"};
        const char *scales[] = {"1", "0.5", "3", "-2", "0.001"};
        // Widths start at 81 because 80 pixels go to the margins: the period is then at least 1,
        // and the division by it below is defined.
        cases.push_back(
            {magnitude, angle, 81 + static_cast<int>(random() % 600), steps[random() % 5], scales[random() % 5]});
    }
    for (const Case &c : cases) {
        VectorTable table;
        table[1] = {1, Voltage, "U1", c.magnitude, c.angle, 0.0, 0.0, 0.0, 0.0};
        WaveformSettings settings;
        settings.width = c.width;
        settings.height = 822;
        settings.gridStepText = c.step;
        settings.scaleU = c.scale;
        RecordingCanvas canvas;
        RedrawWaveforms(table, settings, canvas);
        const Steps curve = StepsWithPen(canvas.steps, testing_support::kBlue);

        const long double quotient = static_cast<long double>(SpinValueFromText(c.step)) / TextToDouble(c.scale, ".");
        // Pixels per unit: a step of 40 over a scale of 0.5 gives 80. The quotient is formed in
        // extended precision and rounded once to double, and the samples are built on that rounded
        // value.
        const long double ppu = static_cast<double>(quotient);
        const long double magnitude = c.magnitude, phase = c.angle * kDegreesToRadians;
        const long double period = c.width - 80;
        // The row a sample must fall on: 411 is half the height of 822, and positive values go up,
        // hence the minus. The product stays extended until nearbyint rounds it.
        const auto sample = [&](long double radians) {
            return static_cast<int>(411 - std::nearbyint(std::sin(radians) * ppu * magnitude));
        };
        if (std::fabs(ppu * magnitude) > 400000)
            continue; // clipped curves take the general path
        // One Move, then a Line for each k from 0 to period, both ends included: period + 2 steps.
        ASSERT_EQ(curve.size(), static_cast<std::size_t>(period) + 2);
        EXPECT_EQ(curve[0].op, Op::Move);
        EXPECT_EQ(curve[0].y1, sample(phase)) << c.magnitude << " at " << c.angle;
        for (long long k = 0; k <= static_cast<long long>(period); ++k) {
            const long double degrees = static_cast<long double>(k * 360) / period;
            const auto &step = curve[static_cast<std::size_t>(k) + 1];
            ASSERT_EQ(step.op, Op::Line);
            ASSERT_EQ(step.x1, 40 + k);
            ASSERT_EQ(step.y1, sample(degrees * kDegreesToRadians + phase))
                << c.magnitude << " at " << c.angle << ", sample " << k << " of " << period;
        }
    }
}

// ---- Pixels ------------------------------------------------------------------

TEST(TruncateToInt, IsTheCastNearIntegersOfEverySize)
{
    std::vector<long double> values = {0.0L, -0.0L, 0.5L, -0.5L, 0.9999999999999999999L, -0.9999999999999999999L};
    // The largest value is one below INT_MAX, so that adding a half or stepping upwards stays
    // within int; beyond it the cast used as reference would be undefined.
    for (const long double n : {1.0L, 2.0L, 3.0L, 1e9L, 16777216.0L, 1073741824.0L, 2147483646.0L}) {
        for (const long double v : {n, -n}) {
            // Takes the 16 nearest representable neighbours on either side, where rounding in
            // place of truncation would show: just below 3 the result must be 2.
            for (const long double towards : {v - 1, v + 1}) {
                long double x = v;
                for (int i = 0; i < 16; ++i) {
                    x = std::nextafter(x, towards);
                    values.push_back(x);
                }
            }
            values.push_back(v + 0.5L);
            values.push_back(v - 0.5L);
        }
    }
    for (const long double v : values)
        EXPECT_EQ(TruncateToInt(v), static_cast<int>(v)) << static_cast<double>(v);
}

TEST(RasterPolyline, PaintsWhatItsLineToCallsPaint)
{
    std::mt19937 random(3);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    constexpr int W = 40, H = 30;
    for (const int width : {1, 2, 3, 4, 6, 7, 33}) {
        for (int n = 0; n < 400; ++n) {
            std::vector<CanvasPoint> points(static_cast<std::size_t>(1 + pick(12)));
            int x = pick(W), y = pick(H);
            for (CanvasPoint &p : points) {
                // Mostly the one-pixel steps of a curve, now and then a jump or a far point.
                x += pick(5) == 0 ? pick(61) - 30 : pick(3) - 1;
                y += pick(5) == 0 ? pick(61) - 30 : pick(7) - 3;
                // The far point replaces p but not x and y, so the walk goes on from where it was
                // and the curve can come back to the surface.
                p = pick(30) == 0 ? CanvasPoint{INT_MAX / 2, -INT_MAX / 2} : CanvasPoint{x, y};
            }
            std::vector<std::uint32_t> one(W * H, 0), many(W * H, 0);
            RasterCanvas joined(one.data(), W, H, W), separate(many.data(), W, H, W);
            for (RasterCanvas *canvas : {&joined, &separate}) {
                canvas->SetPenColor(0x00FF00);
                canvas->SetPenWidth(width);
                // The start lies on the first point's row but usually in another column, so the
                // segment from the current point into the polyline is compared too.
                canvas->MoveTo(points.back().x % W, points.front().y);
            }
            joined.PolylineTo(points.data(), points.size());
            for (const CanvasPoint &p : points)
                separate.LineTo(p.x, p.y);
            ASSERT_EQ(one, many) << "width " << width << ", polyline " << n;
        }
    }
}

} // namespace
} // namespace fazorys
