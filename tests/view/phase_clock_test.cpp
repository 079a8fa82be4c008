#include "view/animation/phase_clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace fazorys {
namespace {

PhaseClock Running(int secondsPerTurn = PhaseClock::kDefaultTurnSeconds)
{
    PhaseClock clock;
    clock.SetSecondsPerTurn(secondsPerTurn);
    clock.SetOn(true);
    return clock;
}

TEST(PhaseClock, OffShowsTheStaticPictureAndIgnoresEverything)
{
    PhaseClock clock;
    EXPECT_EQ(clock.View(), PhaseView{});
    EXPECT_EQ(clock.secondsPerTurn(), 4);
    EXPECT_FALSE(clock.Advance(1));
    EXPECT_FALSE(clock.TogglePause());
    EXPECT_FALSE(clock.Step(+1));
    EXPECT_EQ(clock.View(), PhaseView{});
    EXPECT_EQ(clock.degrees(), 0);

    // Turned off after running, the settings are the default ones again, so
    // the picture is the static one pixel for pixel.
    clock.SetOn(true);
    clock.Advance(1.3);
    clock.TogglePause();
    clock.SetOn(false);
    EXPECT_EQ(clock.View(), PhaseView{});
    EXPECT_FALSE(clock.paused());
    // On again: from 0, running.
    clock.SetOn(true);
    EXPECT_EQ(clock.View(), (PhaseView{true, 0}));
    EXPECT_TRUE(clock.running());
}

TEST(PhaseClock, AdvanceTurnsByTheElapsedShareOfATurn)
{
    struct Case
    {
        int secondsPerTurn;
        std::vector<double> steps; // seconds handed to Advance, one after another
        double degrees;
    };
    const std::vector<Case> cases = {
        {4, {1}, 90},
        {4, {0.5, 0.5, 0.5}, 135},
        {2, {0.5}, 90},
        {8, {1}, 45},
        {16, {4}, 90},
        {4, {3, 2}, 90},                   // past a full turn, back into [0, 360)
        {4, {4}, 0},                       // exactly one turn
        {4, {1e9 + 1}, 90},                // a day-long stall of the timer keeps its digits
        {4, {0, -1, std::nan(""), 1}, 90}, // nothing for no time, negative time or no number
        {4, {std::numeric_limits<double>::infinity(), 1}, 90},
    };
    for (const Case &c : cases) {
        PhaseClock clock = Running(c.secondsPerTurn);
        for (const double seconds : c.steps)
            clock.Advance(seconds);
        SCOPED_TRACE(testing::Message() << c.secondsPerTurn << " s per turn, " << c.steps.size() << " steps");
        EXPECT_NEAR(clock.degrees(), c.degrees, 1e-9);
        EXPECT_GE(clock.degrees(), 0);
        EXPECT_LT(clock.degrees(), 360);
        EXPECT_EQ(clock.View().degrees, clock.degrees());
        EXPECT_TRUE(clock.View().shown);
    }
}

TEST(PhaseClock, ThetaStaysNormalizedOverAThousandTurnsOfFrames)
{
    PhaseClock clock = Running(2);
    // 60 frames a second for 2000 s: a thousand turns.
    for (int frame = 0; frame < 120000; ++frame) {
        clock.Advance(1.0 / 60);
        ASSERT_GE(clock.degrees(), 0);
        ASSERT_LT(clock.degrees(), 360);
    }
    const double distance = std::fabs(std::remainder(clock.degrees(), 360.0));
    EXPECT_LT(distance, 1e-6);
}

TEST(PhaseClock, PauseAndStep)
{
    PhaseClock clock = Running();
    clock.Advance(1); // 90°
    EXPECT_FALSE(clock.Step(+1)) << "steps only while paused";
    EXPECT_TRUE(clock.TogglePause());
    EXPECT_TRUE(clock.paused());
    EXPECT_FALSE(clock.Advance(1)) << "a paused clock stands";
    EXPECT_EQ(clock.degrees(), 90);

    struct Case
    {
        int direction;
        double degrees;
    };
    // From 90°: forward, back, and back across 0 to the turn's end.
    const std::vector<Case> steps = {{+1, 105}, {-1, 90}, {-1, 75}, {-1, 60},  {-1, 45},
                                     {-1, 30},  {-1, 15}, {-1, 0},  {-1, 345}, {+1, 0}};
    for (const Case &step : steps) {
        EXPECT_TRUE(clock.Step(step.direction));
        EXPECT_EQ(clock.degrees(), step.degrees);
    }
    EXPECT_FALSE(clock.Step(0));
    EXPECT_EQ(clock.View(), (PhaseView{true, 0}));

    EXPECT_TRUE(clock.TogglePause());
    EXPECT_TRUE(clock.running());
    clock.Advance(0.5);
    EXPECT_EQ(clock.degrees(), 45);
}

TEST(PhaseClock, OnlyTheOfferedSpeedsAreTaken)
{
    PhaseClock clock = Running();
    clock.Advance(1);
    for (const int seconds : {0, 1, 3, -4, 32}) {
        EXPECT_FALSE(clock.SetSecondsPerTurn(seconds)) << seconds;
        EXPECT_EQ(clock.secondsPerTurn(), 4);
    }
    for (const int seconds : PhaseClock::kTurnSeconds)
        EXPECT_TRUE(clock.SetSecondsPerTurn(seconds));
    // A new speed keeps θ and applies from now on.
    EXPECT_EQ(clock.degrees(), 90);
    clock.Advance(2);
    EXPECT_EQ(clock.degrees(), 135);
}

} // namespace
} // namespace fazorys
