#pragma once

#include "extended/extended.h"

#include <string>
#include <string_view>

namespace fazorys {

// The instant a picture shows, ready for drawing: θ brought into [0, 360)
// and its cosine and sine in extended precision. The turn of 0 degrees is
// exactly cosine 1 and sine 0.
struct PhaseTurn
{
    double degrees = 0;
    Extended cosine = 1, sine = 0;
};

// `degrees` brought into [0, 360) by whole turns: fmod of a double is exact,
// so θ and θ + 360k give the same value whenever both are doubles exactly.
// A value that is no finite number gives 0.
double DegreesInTurn(double degrees);

// The turn of `degrees` (any real): its cosine and sine from the shared
// extended routines, so every build turns a phasor to the same pixels.
PhaseTurn TurnOf(double degrees);

// A point (x, y) turned counter-clockwise by the turn, in extended precision:
// x cos - y sin, x sin + y cos. At 0 degrees the point itself.
void TurnPoint(const PhaseTurn &turn, Extended x, Extended y, Extended &turnedX, Extended &turnedY);

// The diagram's corner text of the instant: "ωt = 135°", the degrees in
// [0, 360) with at most one decimal (a trailing ",0" dropped) and the given
// decimal separator.
std::string PhaseCornerText(double degrees, std::string_view separator);

} // namespace fazorys
