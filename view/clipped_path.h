#pragma once

#include "view/canvas.h"

namespace fazorys {

// Rounds to the nearest integer, ties to even (the default rounding mode).
long double RoundHalfEven(long double value);

// A polyline in exact pixel values that may lie far beyond the 32-bit range.
// Points near the surface go to the canvas as they are; a segment reaching
// far out is clipped in floating point to a box well outside the surface
// before its ends are rounded, so its visible part keeps its true direction.
class ClippedPath
{
public:
    ClippedPath(Canvas &canvas, int width, int height);

    void MoveTo(long double x, long double y);
    void LineTo(long double x, long double y);

    // How far beyond the surface the clip box reaches, in pixels.
    static constexpr long double kReach = 16777216.0L; // 2^24

private:
    bool InBox(long double x, long double y) const;

    Canvas &m_canvas;
    long double m_minX, m_minY, m_maxX, m_maxY;
    long double m_x = 0, m_y = 0;     // the path's true current point
    bool m_penHere = false;           // whether the canvas pen stands at it
};

} // namespace fazorys
