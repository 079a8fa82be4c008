#include "view/raster/raster_canvas.h"

#include "view/raster/unclipped_paths.h"

#include <algorithm>

// Polylines of the raster canvas: joined wide segments that lie inside the
// surface skip every clip test and every disc they share.
namespace fazorys {

using raster::InsideBody;
using raster::InsideDisc;
using raster::InsidePen;

void RasterCanvas::PolylineTo(const CanvasPoint *points, std::size_t count)
{
    if (m_bits == nullptr || m_penWidth == 1) {
        for (std::size_t i = 0; i < count; ++i)
            LineTo(points[i].x, points[i].y);
        return;
    }
    // When the whole polyline lies inside, no segment needs the test.
    std::int64_t left = m_curX, right = m_curX, top = m_curY, bottom = m_curY;
    for (std::size_t i = 0; i < count; ++i) {
        left = std::min<std::int64_t>(left, points[i].x);
        right = std::max<std::int64_t>(right, points[i].x);
        top = std::min<std::int64_t>(top, points[i].y);
        bottom = std::max<std::int64_t>(bottom, points[i].y);
    }
    const bool inside = Inside(left, top, right, bottom);
    if (m_discIsSquare3)
        inside ? WidePolyline<3, true>(points, count) : WidePolyline<3, false>(points, count);
    else
        inside ? WidePolyline<0, true>(points, count) : WidePolyline<0, false>(points, count);
}

// Joined wide segments in one pen. All of them paint the same colour, so the
// pixels are their union whatever the order: a disc the previous segment
// ended with is not painted again, and a segment of one step needs no body,
// its columns (or rows) being the middle ones of its two discs.
template <int Width, bool AllInside> void RasterCanvas::WidePolyline(const CanvasPoint *points, std::size_t count)
{
    const InsidePen pen{m_bits, m_stride, m_penArgb, m_penWidth, m_discLeft, m_discRight};
    bool discDrawn = false;
    std::int64_t discX = 0;
    std::int64_t discY = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::int64_t x0 = m_curX;
        const std::int64_t y0 = m_curY;
        const std::int64_t x1 = points[i].x;
        const std::int64_t y1 = points[i].y;
        m_curX = points[i].x;
        m_curY = points[i].y;
        if (x0 == x1 && y0 == y1)
            continue;
        if (!AllInside && !Inside(x0, y0, x1, y1)) {
            WideLine(x0, y0, x1, y1);
        } else {
            const std::int64_t dx = x1 - x0;
            const std::int64_t dy = y1 - y0;
            const bool oneStep = dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1;
            const bool startDrawn = discDrawn && discX == x0 && discY == y0;
            if (Width == 3 && oneStep && startDrawn) {
                // The 3 x 3 square at the end less the one at the start: on
                // the rows both cover, at most the one column beyond it.
                std::uint32_t *row = m_bits + (y1 - 1) * m_stride + x1;
                for (std::int64_t r = -1; r <= 1; ++r, row += m_stride) {
                    if (r + dy >= -1 && r + dy <= 1) {
                        if (dx != 0)
                            row[dx] = m_penArgb;
                    } else {
                        row[-1] = m_penArgb;
                        row[0] = m_penArgb;
                        row[1] = m_penArgb;
                    }
                }
            } else {
                if (!oneStep)
                    InsideBody<Width>(pen, x0, y0, x1, y1);
                if (!startDrawn)
                    InsideDisc<Width>(pen, x0, y0);
                InsideDisc<Width>(pen, x1, y1);
            }
        }
        discDrawn = true;
        discX = x1;
        discY = y1;
    }
}

} // namespace fazorys
