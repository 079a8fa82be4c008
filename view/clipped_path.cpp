#include "view/clipped_path.h"

#include <cmath>

namespace fazorys {

bool ClipSegmentToBox(Extended x0, Extended y0, Extended x1, Extended y1, Extended minX, Extended minY, Extended maxX,
                      Extended maxY, Extended &t0, Extended &t1)
{
    const Extended dx = x1 - x0, dy = y1 - y0;
    t0 = 0;
    t1 = 1;
    const auto clip = [&](Extended p, Extended q) {
        if (p == 0)
            return q >= 0;
        const Extended r = q / p;
        if (p < 0) {
            if (r > t1)
                return false;
            if (r > t0)
                t0 = r;
        } else {
            if (r < t0)
                return false;
            if (r < t1)
                t1 = r;
        }
        return true;
    };
    return clip(-dx, x0 - minX) && clip(dx, maxX - x0) && clip(-dy, y0 - minY) && clip(dy, maxY - y0);
}

namespace {

// Cuts the segment, seen along coordinate c (the other one being o), to
// [lo, hi] in c; false when it lies wholly beyond one side. A cut end's o is
// formed from the other end, which lies nearer or as far: the fraction of the
// way and the difference it scales are then of like size.
bool CutToBand(Extended &c0, Extended &o0, Extended &c1, Extended &o1, Extended lo, Extended hi, bool &cut0, bool &cut1)
{
    const bool out0 = c0 < lo || c0 > hi, out1 = c1 < lo || c1 > hi;
    if ((c0 < lo && c1 < lo) || (c0 > hi && c1 > hi))
        return false;
    const Extended C0 = c0, O0 = o0, C1 = c1, O1 = o1;
    if (out0) {
        const Extended edge = C0 < lo ? lo : hi;
        o0 = O1 + (edge - C1) / (C0 - C1) * (O0 - O1);
        c0 = edge;
        cut0 = true;
    }
    if (out1) {
        const Extended edge = C1 < lo ? lo : hi;
        o1 = O0 + (edge - C0) / (C1 - C0) * (O1 - O0);
        c1 = edge;
        cut1 = true;
    }
    return true;
}

} // namespace

std::optional<ClippedSegment> ClipToBox(Extended x0, Extended y0, Extended x1, Extended y1, const ClipBox &box)
{
    const auto anyNaN = [&] { return IsNaN(x0) || IsNaN(y0) || IsNaN(x1) || IsNaN(y1); };
    if (anyNaN())
        return std::nullopt;
    // The band's edges are powers of two, which keeps the differences with
    // far ends exact more often than edges beside the box would.
    bool cut0 = false, cut1 = false;
    const bool boxInBand = box.minX >= -kClipBand / 2 && box.maxX <= kClipBand / 2 && box.minY >= -kClipBand / 2 &&
        box.maxY <= kClipBand / 2;
    if (boxInBand &&
        (!CutToBand(y0, x0, y1, x1, -kClipBand, kClipBand, cut0, cut1) ||
         !CutToBand(x0, y0, x1, y1, -kClipBand, kClipBand, cut0, cut1) || anyNaN()))
        return std::nullopt;
    Extended t0 = 0, t1 = 1;
    if (!ClipSegmentToBox(x0, y0, x1, y1, box.minX, box.minY, box.maxX, box.maxY, t0, t1))
        return std::nullopt;
    // An end the clip left in place is passed on as it is, not formed again
    // as x0 + 1 * dx, which loses it when the other end lies far out.
    ClippedSegment part{x0, y0, x1, y1, !cut0 && t0 == 0, !cut1 && t1 == 1};
    const Extended dx = x1 - x0, dy = y1 - y0;
    if (t0 != 0) {
        part.x0 = x0 + t0 * dx;
        part.y0 = y0 + t0 * dy;
    }
    if (t1 != 1) {
        part.x1 = x0 + t1 * dx;
        part.y1 = y0 + t1 * dy;
    }
    return part;
}

ClippedPath::ClippedPath(Canvas &canvas, int width, int height)
    : m_canvas(canvas)
    , m_box{-kReach, -kReach, width + kReach, height + kReach}
{
}

bool ClippedPath::InBox(Extended x, Extended y) const
{
    return x >= m_box.minX && x <= m_box.maxX && y >= m_box.minY && y <= m_box.maxY;
}

void ClippedPath::MoveTo(Extended x, Extended y)
{
    m_x = x;
    m_y = y;
    m_penHere = InBox(x, y);
    if (m_penHere)
        m_canvas.MoveTo(TruncateToInt(x), TruncateToInt(y));
}

void ClippedPath::LineTo(Extended x, Extended y)
{
    const Extended x0 = m_x, y0 = m_y;
    m_x = x;
    m_y = y;
    if (InBox(x0, y0) && InBox(x, y)) {
        if (!m_penHere)
            m_canvas.MoveTo(TruncateToInt(x0), TruncateToInt(y0));
        m_canvas.LineTo(TruncateToInt(x), TruncateToInt(y));
        m_penHere = true;
        return;
    }

    const bool wasHere = m_penHere;
    m_penHere = false;
    const std::optional<ClippedSegment> part = ClipToBox(x0, y0, x, y, m_box);
    if (!part)
        return;
    const auto inside = [](Extended v, Extended lo, Extended hi) { return Clamp(v, lo, hi); };
    const Extended ax = inside(RoundHalfEven(part->x0), m_box.minX, m_box.maxX);
    const Extended ay = inside(RoundHalfEven(part->y0), m_box.minY, m_box.maxY);
    const Extended bx = inside(RoundHalfEven(part->x1), m_box.minX, m_box.maxX);
    const Extended by = inside(RoundHalfEven(part->y1), m_box.minY, m_box.maxY);
    if (!(wasHere && part->startKept))
        m_canvas.MoveTo(TruncateToInt(ax), TruncateToInt(ay));
    m_canvas.LineTo(TruncateToInt(bx), TruncateToInt(by));
    m_penHere = part->endKept;
}

} // namespace fazorys
