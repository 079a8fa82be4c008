#include "view/animation/phase_clock.h"

#include "view/diagram/phase_turn.h"

#include <algorithm>
#include <cmath>

namespace fazorys {

void PhaseClock::SetOn(bool on)
{
    m_on = on;
    m_paused = false;
    m_degrees = 0;
}

bool PhaseClock::SetSecondsPerTurn(int seconds)
{
    if (std::find(kTurnSeconds.begin(), kTurnSeconds.end(), seconds) == kTurnSeconds.end())
        return false;
    m_secondsPerTurn = seconds;
    return true;
}

bool PhaseClock::Advance(double seconds)
{
    if (!running() || !(seconds > 0) || !std::isfinite(seconds))
        return false;
    // Whole turns drop out before the multiplication, so a long pause of
    // the front end's timer cannot make θ lose its digits.
    const double turns = std::fmod(seconds, static_cast<double>(m_secondsPerTurn)) / m_secondsPerTurn;
    Turn(turns * 360);
    return true;
}

bool PhaseClock::TogglePause()
{
    if (!m_on)
        return false;
    m_paused = !m_paused;
    return true;
}

bool PhaseClock::Step(int direction)
{
    if (!m_on || !m_paused || direction == 0)
        return false;
    Turn(direction > 0 ? kStepDegrees : -kStepDegrees);
    return true;
}

void PhaseClock::Turn(double degrees)
{
    m_degrees = DegreesInTurn(m_degrees + degrees);
}

} // namespace fazorys
