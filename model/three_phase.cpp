#include "model/three_phase.h"

#include "extended/extended_math.h"
#include "text/number_text.h"

#include <array>

namespace fazorys {

namespace {

// A phasor's line in polar form.
std::string PolarLine(std::string_view name, Extended magnitude, Extended degrees, std::string_view separator)
{
    return std::string(name) + " " + FormatNumberWord(StoreDouble(magnitude), separator) + " " +
        FormatNumberWord(StoreDouble(NormalizedDegrees(degrees)), separator) + " b";
}

} // namespace

std::vector<std::string> ThreePhaseLines(const ThreePhaseSet &set, std::string_view decimalSeparator)
{
    // Each phase 120 degrees behind the one before it in the sequence.
    const Extended turn = set.sequence == PhaseSequence::Abc ? 120 : -120;
    const Extended first = set.firstAngle;
    const std::array<Extended, 3> phases = {first, first - turn, first + turn};
    const std::array<std::string_view, 3> phaseNames = {"UA", "UB", "UC"};

    std::vector<std::string> lines;
    for (int k = 0; k < 3; ++k)
        lines.push_back(PolarLine(phaseNames[k], set.phaseVoltage, phases[k], decimalSeparator));

    if (set.lineVoltages) {
        // UAB = UA - UB is the square root of 3 times a phase, 30 degrees ahead
        // of UA for the sequence abc and 30 behind for acb; it runs from UB's
        // tip to UA's, so the three close the triangle of the phases' tips.
        const Extended magnitude = Sqrt(Extended(3)) * Extended(set.phaseVoltage);
        const Extended shift = set.sequence == PhaseSequence::Abc ? 30 : -30;
        const std::array<std::string_view, 3> lineNames = {"UAB", "UBC", "UCA"};
        for (int k = 0; k < 3; ++k) {
            lines.push_back(PolarLine(lineNames[k], magnitude, phases[k] + shift, decimalSeparator));
            lines.push_back("t " + std::string(lineNames[k]) + " " + std::string(phaseNames[(k + 1) % 3]));
        }
    }

    if (set.load) {
        // The angle between each current and its phase: arccos of the power
        // factor, behind the phase for an inductive load.
        const Extended factor = set.load->powerFactor;
        const Extended sine = Sqrt(Extended(1) - factor * factor);
        const Extended apart = Atan2Extended(sine, factor) * kRadiansToDegrees;
        const Extended lag = set.load->character == PowerCharacter::Capacitive ? -apart : apart;
        const std::array<std::string_view, 3> currentNames = {"IA", "IB", "IC"};
        for (int k = 0; k < 3; ++k)
            lines.push_back(PolarLine(currentNames[k], set.load->current, phases[k] - lag, decimalSeparator));
    }
    return lines;
}

} // namespace fazorys
