#pragma once

#include "extended/extended.h"
#include "view/canvas.h"

#include <optional>

namespace fazorys {

// static_cast<int>(value) for |value| < 2^31, without the switch of the x87
// rounding mode that cast compiles to: the value rounded to a double lies
// between the truncated integer and the next one away from zero, and only
// reaching that next one needs a step back.
inline int TruncateToInt(Extended value)
{
    const double nearest = static_cast<double>(value);
    long long truncated = static_cast<long long>(nearest);
    if (value >= 0 ? Extended(truncated) > value : Extended(truncated) < value)
        truncated += value >= 0 ? -1 : 1;
    return static_cast<int>(truncated);
}

// Liang-Barsky: the parameters t0 <= t1 in [0, 1] of the part of the segment
// (x0, y0)-(x1, y1) inside the box [minX, maxX] x [minY, maxY]; false when no
// part of it is inside. The parameters carry 64 bits, so a box smaller than
// about 2^-60 of the segment's length is lost in them: ClipToBox cuts such a
// segment down first.
bool ClipSegmentToBox(Extended x0, Extended y0, Extended x1, Extended y1, Extended minX, Extended minY, Extended maxX,
                      Extended maxY, Extended &t0, Extended &t1);

struct ClipBox
{
    Extended minX, minY, maxX, maxY;
};

// The visible part of a segment. An end that lay inside the box is the one
// given, exactly; a cut end lies on the box's edge.
struct ClippedSegment
{
    Extended x0, y0, x1, y1;
    bool startKept, endKept;
};

// The part of the segment (x0, y0)-(x1, y1) inside `box`; nullopt when none is
// (or a coordinate is NaN). Ends beyond +-kClipBand (2^40, far around any box
// of the program's) are first cut to that band, in y and then in x, each
// crossing formed from the other end with differences of like size, so that
// a segment whose ends both lie far out on opposite sides keeps the part
// between them, as true as the far ends' own 64 bits allow.
std::optional<ClippedSegment> ClipToBox(Extended x0, Extended y0, Extended x1, Extended y1, const ClipBox &box);

// Far beyond any clip box, and within the exact integers of Extended, so
// a segment cut to it clips in the box with parameters to spare.
inline constexpr Extended kClipBand = ExtendedFromParts(false, 40, 0x8000000000000000ull);

// A polyline in exact pixel values that may lie far beyond the 32-bit range.
// Points near the surface go to the canvas as they are; a segment reaching
// far out is clipped in floating point (ClipToBox) to a box well outside the
// surface before its ends are rounded, so its visible part keeps its true
// direction.
class ClippedPath
{
public:
    ClippedPath(Canvas &canvas, int width, int height);

    void MoveTo(Extended x, Extended y);
    void LineTo(Extended x, Extended y);

    // How far beyond the surface the clip box reaches, in pixels.
    static constexpr Extended kReach = ExtendedFromParts(false, 24, 0x8000000000000000ull);

private:
    bool InBox(Extended x, Extended y) const;

    Canvas &m_canvas;
    ClipBox m_box;
    Extended m_x = 0, m_y = 0; // the path's true current point
    bool m_penHere = false;    // whether the canvas pen stands at it
};

} // namespace fazorys
