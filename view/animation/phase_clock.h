#pragma once

#include "view/phase_view.h"

#include <array>

namespace fazorys {

// The clock of the animation both front ends drive: θ grows by one turn in
// `secondsPerTurn` seconds of the time each front end measures and hands to
// Advance. θ is kept in [0, 360), so hours of animation leave it as exact as
// the first turn. Off, the pictures are the static ones (View's `shown` is
// false); turned on, θ starts at 0, running.
class PhaseClock
{
public:
    static constexpr std::array<int, 4> kTurnSeconds{2, 4, 8, 16}; // the speeds offered
    static constexpr int kDefaultTurnSeconds = 4;
    static constexpr double kStepDegrees = 15; // a step while paused

    bool on() const { return m_on; }
    bool paused() const { return m_paused; }
    // Whether θ moves with time: on and not paused.
    bool running() const { return m_on && !m_paused; }
    double degrees() const { return m_degrees; }
    int secondsPerTurn() const { return m_secondsPerTurn; }

    // Turns the animation on (θ 0, running) or off (the static picture).
    void SetOn(bool on);
    // One of kTurnSeconds; any other value is ignored (false). θ stays.
    bool SetSecondsPerTurn(int seconds);
    // Moves θ by `seconds` of time; nothing while off or paused, nor for a
    // time that is negative or no number. False when it did nothing.
    bool Advance(double seconds);
    // Pauses or resumes; nothing while off. True when it acted.
    bool TogglePause();
    // θ one step (kStepDegrees) forward (+1) or back (-1); only while paused.
    // True when θ changed.
    bool Step(int direction);

    // The instant the pictures show.
    PhaseView View() const { return {m_on, m_on ? m_degrees : 0.0}; }

private:
    // θ moved by `degrees` and brought back into [0, 360).
    void Turn(double degrees);

    bool m_on = false;
    bool m_paused = false;
    double m_degrees = 0;
    int m_secondsPerTurn = kDefaultTurnSeconds;
};

} // namespace fazorys
