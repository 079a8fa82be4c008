#pragma once

#include "view/canvas.h"

#include <optional>

namespace fazorys {

// Rounds to the nearest integer, ties to even (the default rounding mode).
// rintl differs from nearbyintl only in raising the inexact flag, which
// nothing reads; it compiles to one frndint instead of a library call that
// saves and restores the floating-point environment.
inline long double RoundHalfEven(long double value)
{
    return __builtin_rintl(value);
}

// static_cast<int>(value) for |value| < 2^31, without the switch of the x87
// rounding mode that cast compiles to: the value rounded to a double lies
// between the truncated integer and the next one away from zero, and only
// reaching that next one needs a step back.
inline int TruncateToInt(long double value)
{
    const double nearest = static_cast<double>(value);
    long long truncated = static_cast<long long>(nearest);
    if (value >= 0 ? static_cast<long double>(truncated) > value : static_cast<long double>(truncated) < value)
        truncated += value >= 0 ? -1 : 1;
    return static_cast<int>(truncated);
}

// Liang-Barsky: the parameters t0 <= t1 in [0, 1] of the part of the segment
// (x0, y0)-(x1, y1) inside the box [minX, maxX] x [minY, maxY]; false when no
// part of it is inside. The parameters carry 64 bits, so a box smaller than
// about 2^-60 of the segment's length is lost in them: ClipToBox cuts such a
// segment down first.
bool ClipSegmentToBox(long double x0, long double y0, long double x1, long double y1, long double minX,
                      long double minY, long double maxX, long double maxY, long double &t0, long double &t1);

struct ClipBox
{
    long double minX, minY, maxX, maxY;
};

// The visible part of a segment. An end that lay inside the box is the one
// given, exactly; a cut end lies on the box's edge.
struct ClippedSegment
{
    long double x0, y0, x1, y1;
    bool startKept, endKept;
};

// The part of the segment (x0, y0)-(x1, y1) inside `box`; nullopt when none is
// (or a coordinate is NaN). Ends beyond +-kClipBand (2^40, far around any box
// of the program's) are first cut to that band, in y and then in x, each
// crossing formed from the other end with differences of like size, so that
// a segment whose ends both lie far out on opposite sides keeps the part
// between them, as true as the far ends' own 64 bits allow.
std::optional<ClippedSegment> ClipToBox(long double x0, long double y0, long double x1, long double y1,
                                        const ClipBox &box);

// Far beyond any clip box, and within the exact integers of long double, so
// a segment cut to it clips in the box with parameters to spare.
inline constexpr long double kClipBand = 0x1p40L;

// A polyline in exact pixel values that may lie far beyond the 32-bit range.
// Points near the surface go to the canvas as they are; a segment reaching
// far out is clipped in floating point (ClipToBox) to a box well outside the
// surface before its ends are rounded, so its visible part keeps its true
// direction.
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
    ClipBox m_box;
    long double m_x = 0, m_y = 0; // the path's true current point
    bool m_penHere = false;       // whether the canvas pen stands at it
};

} // namespace fazorys
