#include "view/clipped_path.h"

#include <cmath>

namespace fazorys {

bool ClipSegmentToBox(long double x0, long double y0, long double x1, long double y1, long double minX,
                      long double minY, long double maxX, long double maxY, long double &t0, long double &t1)
{
    const long double dx = x1 - x0, dy = y1 - y0;
    t0 = 0;
    t1 = 1;
    const auto clip = [&](long double p, long double q) {
        if (p == 0)
            return q >= 0;
        const long double r = q / p;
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

ClippedPath::ClippedPath(Canvas &canvas, int width, int height)
    : m_canvas(canvas)
    , m_minX(-kReach)
    , m_minY(-kReach)
    , m_maxX(width + kReach)
    , m_maxY(height + kReach)
{
}

bool ClippedPath::InBox(long double x, long double y) const
{
    return x >= m_minX && x <= m_maxX && y >= m_minY && y <= m_maxY;
}

void ClippedPath::MoveTo(long double x, long double y)
{
    m_x = x;
    m_y = y;
    m_penHere = InBox(x, y);
    if (m_penHere)
        m_canvas.MoveTo(TruncateToInt(x), TruncateToInt(y));
}

void ClippedPath::LineTo(long double x, long double y)
{
    const long double x0 = m_x, y0 = m_y;
    m_x = x;
    m_y = y;
    if (InBox(x0, y0) && InBox(x, y)) {
        if (!m_penHere)
            m_canvas.MoveTo(TruncateToInt(x0), TruncateToInt(y0));
        m_canvas.LineTo(TruncateToInt(x), TruncateToInt(y));
        m_penHere = true;
        return;
    }

    const long double dx = x - x0, dy = y - y0;
    long double t0 = 0, t1 = 1;
    const bool wasHere = m_penHere;
    m_penHere = false;
    if (!ClipSegmentToBox(x0, y0, x, y, m_minX, m_minY, m_maxX, m_maxY, t0, t1))
        return;
    const auto inside = [](long double v, long double lo, long double hi) { return std::fmin(std::fmax(v, lo), hi); };
    const long double ax = inside(RoundHalfEven(x0 + t0 * dx), m_minX, m_maxX);
    const long double ay = inside(RoundHalfEven(y0 + t0 * dy), m_minY, m_maxY);
    const long double bx = inside(RoundHalfEven(x0 + t1 * dx), m_minX, m_maxX);
    const long double by = inside(RoundHalfEven(y0 + t1 * dy), m_minY, m_maxY);
    if (!(wasHere && t0 == 0))
        m_canvas.MoveTo(TruncateToInt(ax), TruncateToInt(ay));
    m_canvas.LineTo(TruncateToInt(bx), TruncateToInt(by));
    m_penHere = t1 == 1;
}

} // namespace fazorys
