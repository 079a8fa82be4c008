#pragma once

#include "model/angle_markers.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fazorys {

// The order in which the phases reach their crests: A, B, C (each 120
// degrees behind the one before) or A, C, B.
enum class PhaseSequence {
    Abc,
    Acb,
};

// A balanced load: every phase's current of `current` amperes with the power
// factor `powerFactor` (0 to 1), lagging its phase for an inductive load and
// leading it for a capacitive one.
struct BalancedLoad
{
    double current = 0;
    double powerFactor = 1;
    PowerCharacter character = PowerCharacter::Inductive;
};

// A three-phase set: the phase voltages UA, UB and UC of `phaseVoltage`
// volts, UA at `firstAngle` degrees; with `lineVoltages` also UAB, UBC and
// UCA, each drawn from the tip of the phase it subtracts, and with a load the
// currents IA, IB and IC.
struct ThreePhaseSet
{
    double phaseVoltage = 230;
    double firstAngle = 0;
    PhaseSequence sequence = PhaseSequence::Abc;
    bool lineVoltages = false;
    std::optional<BalancedLoad> load;
};

// The command lines that enter the set, as a typed log holds them: each
// phasor by magnitude and angle ("UA 230 0 b"), each line voltage followed by
// the line that starts it at its phase's tip ("t UAB UB"). The numbers are
// number words with `decimalSeparator` that read back as the same doubles;
// the angles are brought into (-180, 180]. Throws OverflowError when a line
// voltage lies beyond the double range.
std::vector<std::string> ThreePhaseLines(const ThreePhaseSet &set, std::string_view decimalSeparator);

} // namespace fazorys
