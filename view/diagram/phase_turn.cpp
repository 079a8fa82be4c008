#include "view/diagram/phase_turn.h"

#include "extended/extended_math.h"

#include <cmath>
#include <cstdio>

namespace fazorys {

double DegreesInTurn(double degrees)
{
    if (!std::isfinite(degrees))
        return 0;
    double inTurn = std::fmod(degrees, 360.0);
    if (inTurn < 0)
        inTurn += 360;
    // A remainder a hair below zero comes back as 360 itself: a whole turn.
    if (inTurn >= 360)
        inTurn = 0;
    return inTurn + 0.0; // no negative zero
}

PhaseTurn TurnOf(double degrees)
{
    PhaseTurn turn;
    turn.degrees = DegreesInTurn(degrees);
    if (turn.degrees != 0)
        SinCosExtended(Extended(turn.degrees) * kDegreesToRadians, turn.sine, turn.cosine);
    return turn;
}

void TurnPoint(const PhaseTurn &turn, Extended x, Extended y, Extended &turnedX, Extended &turnedY)
{
    // No turn leaves the point as it is, also where a product with the zero
    // sine would be no number (an infinite component).
    if (turn.degrees == 0) {
        turnedX = x;
        turnedY = y;
        return;
    }
    turnedX = x * turn.cosine - y * turn.sine;
    turnedY = x * turn.sine + y * turn.cosine;
}

std::string PhaseCornerText(double degrees, std::string_view separator)
{
    // printf's decimal text is exact in every C library: the page writes the
    // window's digits.
    char digits[32];
    std::snprintf(digits, sizeof digits, "%.1f", DegreesInTurn(degrees));
    std::string number = digits;
    if (number == "360.0") // 359.95 and above round to a whole turn
        number = "0.0";
    if (number.size() >= 2 && number.compare(number.size() - 2, 2, ".0") == 0)
        number.resize(number.size() - 2);
    const std::size_t point = number.find('.');
    if (point != std::string::npos)
        number.replace(point, 1, separator.empty() ? std::string_view(".") : separator);
    return "\u03c9t = " + number + "\u00b0";
}

} // namespace fazorys
