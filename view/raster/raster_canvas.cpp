/*
 * Paints lines, rectangles and fills into the caller's buffer of 32-bit pixels. The setters store
 * the surface, the pen's pixel value and the row spans of its disc, and later drawing calls read
 * that state, so a pen change affects only what is drawn after it. LineTo chooses a thin or a wide
 * path by pen width. Both clip the walk first and then step it with an integer remainder, while a
 * wide line that fits inside the surface goes to the unclipped routines instead. Discs and blocks
 * clip their own spans.
 */
#include "view/raster/raster_canvas.h"

#include "view/raster/line_walk.h"
#include "view/raster/unclipped_paths.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>

namespace fazorys {

using raster::Clipped;
using raster::ClipWalk;
using raster::InsidePen;
using raster::InsideWideLineOf;
using raster::MakeWalk;
using raster::Walk;

namespace {

// All four bytes are equal, so white needs no conversion when pixels are stored in R, G, B, A
// order.
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

std::int64_t FloorDiv2(std::int64_t a)
{
    // Integer division truncates towards zero, so negatives take another form: -3 gives -((1 + 3)
    // / 2) = -2, where -3 / 2 would give -1.
    return a >= 0 ? a / 2 : -((1 - a) / 2);
}

std::int64_t CeilDiv2(std::int64_t a)
{
    return -FloorDiv2(-a);
}

std::int64_t ISqrt(std::int64_t n) // n >= 0, n < 2^62
{
    // A double cannot hold every 62-bit integer, so the root may come out slightly off; the two
    // loops move it to the exact floor.
    auto r = static_cast<std::int64_t>(std::sqrt(static_cast<double>(n)));
    while (r > 0 && r * r > n)
        --r;
    while ((r + 1) * (r + 1) <= n)
        ++r;
    return r;
}

std::uint32_t ToArgb(PenColor color)
{
    // PenColor keeps red in its lowest byte and blue in its third, so 0x000000FF (red) becomes
    // 0xFFFF0000. Bits above the third byte are dropped and alpha is forced to opaque.
    const std::uint32_t r = color & 0xFFu;
    const std::uint32_t g = (color >> 8) & 0xFFu;
    const std::uint32_t b = (color >> 16) & 0xFFu;
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

} // namespace

RasterCanvas::RasterCanvas(std::uint32_t *bits, int width, int height, std::ptrdiff_t stridePixels)
{
    SetSurface(bits, width, height, stridePixels);
}

void RasterCanvas::SetSurface(std::uint32_t *bits, int width, int height, std::ptrdiff_t stridePixels)
{
    // An unusable surface becomes a null pointer with zero sizes, so drawing methods need only
    // test m_bits or find their clip window empty.
    const bool usable = bits != nullptr && width > 0 && height > 0;
    m_bits = usable ? bits : nullptr;
    m_width = usable ? width : 0;
    m_height = usable ? height : 0;
    m_stride = usable ? stridePixels : 0;
}

std::uint32_t RasterCanvas::ArgbOf(PenColor color)
{
    return ToArgb(color);
}

std::uint32_t RasterCanvas::PixelOf(PenColor color) const
{
    const std::uint32_t argb = ToArgb(color);
    if (!m_rgbaBytes)
        return argb;
    // 0xAARRGGBB -> bytes R, G, B, A in memory (the word 0xAABBGGRR).
    static_assert(std::endian::native == std::endian::little);
    // Alpha and green stay in place while red and blue trade places: 0xFFFF0000 becomes
    // 0xFF0000FF.
    return (argb & 0xFF00FF00u) | ((argb >> 16) & 0xFFu) | ((argb & 0xFFu) << 16);
}

void RasterCanvas::SetPenColor(PenColor color)
{
    // The byte order is applied here, not while drawing, so a later SetRgbaBytes leaves the
    // current pen's pixel as it was until the next SetPenColor.
    m_penArgb = PixelOf(color);
}

void RasterCanvas::SetPenWidth(int width)
{
    if (std::max(width, 1) == m_penWidth && m_penWidth > 1)
        return; // the spans are those of this pen already
    m_penWidth = std::max(width, 1);
    m_discIsSquare3 = false;
    if (m_penWidth > kCachedDiscWidth)
        return;
    // The spans Disc computes row by row, formed once per pen.
    const std::int64_t w = m_penWidth;
    const std::int64_t lo = (w - 1) / 2;
    const std::int64_t hi = w / 2;
    const std::int64_t e = hi - lo;
    for (std::int64_t v = -lo; v <= hi; ++v) {
        // Doubling keeps the centre of an even pen in integers. For w = 4, e is 1: row v = -1 has
        // t = -3 and s = ISqrt(7) = 2, giving columns 0..1, and row v = 0 has s = ISqrt(15) = 3,
        // giving -1..2. Since |t| is at most w - 1, the root's argument stays positive.
        const std::int64_t t = 2 * v - e;
        const std::int64_t s = ISqrt(w * w - t * t);
        m_discLeft[v + lo] = static_cast<std::int8_t>(CeilDiv2(e - s));
        m_discRight[v + lo] = static_cast<std::int8_t>(FloorDiv2(s + e));
    }
    m_discIsSquare3 = w == 3;
    for (int r = 0; r < m_penWidth && m_discIsSquare3; ++r)
        m_discIsSquare3 = m_discLeft[r] == -1 && m_discRight[r] == 1;
}

void RasterCanvas::MoveTo(int x, int y)
{
    m_curX = x;
    m_curY = y;
}

void RasterCanvas::LineTo(int x, int y)
{
    const std::int64_t x0 = m_curX;
    const std::int64_t y0 = m_curY;
    // The position moves before any early return, so a later segment starts at the right place
    // even when this one paints nothing.
    m_curX = x;
    m_curY = y;
    if (m_bits == nullptr || (x0 == x && y0 == y))
        return;
    if (m_penWidth == 1)
        ThinLine(x0, y0, x, y);
    else
        WideLine(x0, y0, x, y);
}

void RasterCanvas::ThinLine(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1)
{
    const Walk w = MakeWalk(x0, y0, x1, y1);
    const std::int64_t extentA = w.xMajor ? m_width : m_height;
    const std::int64_t extentB = w.xMajor ? m_height : m_width;
    Clipped c{};
    // The last step is da - 1 because the end pixel is excluded; the next segment of a polyline
    // paints it as its own start.
    if (!ClipWalk(w, w.da - 1, extentA, 0, extentB - 1, c))
        return;

    std::uint32_t *const bits = m_bits;
    const std::uint32_t argb = m_penArgb;
    const std::ptrdiff_t stride = m_stride;
    const std::ptrdiff_t x = w.xMajor ? c.a : c.b;
    const std::ptrdiff_t y = w.xMajor ? c.b : c.a;
    const std::ptrdiff_t count = c.count;

    if (w.db == 0 && w.xMajor) {
        // Walking left, the clipped start is the right end of the span: from 5 to 2 the steps are
        // 5, 4, 3, so left is 5 - 2 = 3.
        const std::ptrdiff_t left = w.sa > 0 ? x : x - (count - 1);
        std::fill_n(bits + y * stride + left, count, argb);
        return;
    }

    const std::ptrdiff_t stepA = w.xMajor ? w.sa : w.sa * stride;
    const std::ptrdiff_t stepB = w.xMajor ? w.sb * stride : w.sb;
    // An offset is kept rather than a pointer, because the step after the last pixel can leave the
    // buffer; it is not used to write there.
    std::ptrdiff_t at = y * stride + x;
    if (w.db == 0) {
        for (std::ptrdiff_t n = 0; n < count; ++n, at += stepA)
            bits[at] = argb;
        return;
    }
    const std::int64_t twoDa = 2 * w.da;
    const std::int64_t twoDb = 2 * w.db;
    std::int64_t rem = c.rem;
    // One subtraction is enough since db never exceeds da. From (0,0) to (4,2), twoDa is 8, twoDb
    // is 4 and rem starts at 3: it goes to 7, then 11 wraps to 3 and y advances, painting (0,0),
    // (1,0), (2,1), (3,1).
    for (std::ptrdiff_t n = 0; n < count; ++n) {
        bits[at] = argb;
        at += stepA;
        rem += twoDb;
        if (rem >= twoDa) {
            rem -= twoDa;
            at += stepB;
        }
    }
}

void RasterCanvas::WideLine(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1)
{
    const std::int64_t lo = (m_penWidth - 1) / 2;
    const std::int64_t hi = m_penWidth / 2;
    // Every pixel of the line and its discs lies within -lo .. hi of the path.
    if (std::max(x0, x1) + hi < 0 || std::min(x0, x1) - lo >= m_width || std::max(y0, y1) + hi < 0 ||
        std::min(y0, y1) - lo >= m_height)
        return;
    if (Inside(x0, y0, x1, y1)) {
        const InsidePen pen{m_bits, m_stride, m_penArgb, m_penWidth, m_discLeft, m_discRight};
        if (m_discIsSquare3)
            InsideWideLineOf<3>(pen, x0, y0, x1, y1);
        else
            InsideWideLineOf<0>(pen, x0, y0, x1, y1);
        return;
    }
    const Walk w = MakeWalk(x0, y0, x1, y1);
    const std::int64_t extentA = w.xMajor ? m_width : m_height;
    const std::int64_t extentB = w.xMajor ? m_height : m_width;
    Clipped c{};
    // The minor window is widened so that a path just outside still paints the part of its band
    // that reaches in. With w = 4 and 10 rows, b may run from -2 (covering -3..0) to 10 (covering
    // 9..12). The last step is da, so the end is included.
    if (ClipWalk(w, w.da, extentA, -hi, extentB - 1 + lo, c)) {
        std::uint32_t *const bits = m_bits;
        const std::uint32_t argb = m_penArgb;
        const std::ptrdiff_t stride = m_stride;
        const std::int64_t twoDa = 2 * w.da;
        const std::int64_t twoDb = 2 * w.db;
        std::int64_t rem = c.rem;
        std::int64_t a = c.a;
        std::int64_t b = c.b;
        if (w.xMajor) {
            // Steps that share a row b paint the same rows over a run of
            // columns: one span per row and run (same pixels, in row order).
            std::int64_t n = 0;
            while (n < c.count) {
                const std::int64_t first = a;
                std::int64_t length = 0;
                bool nextRow = false;
                while (n < c.count && !nextRow) {
                    ++length;
                    ++n;
                    a += w.sa;
                    rem += twoDb;
                    if (rem >= twoDa) {
                        rem -= twoDa;
                        nextRow = true;
                    }
                }
                // Columns need no clamp, as the clip already holds the major coordinate inside the
                // surface; only the rows of the band can stick out.
                const std::ptrdiff_t left = w.sa > 0 ? first : first - (length - 1);
                const std::ptrdiff_t from = std::max<std::int64_t>(b - lo, 0);
                const std::ptrdiff_t to = std::min<std::int64_t>(b + hi, extentB - 1);
                for (std::ptrdiff_t row = from; row <= to; ++row)
                    std::fill_n(bits + row * stride + left, length, argb);
                // The row moves only after the run is painted, because the remainder wrapped on
                // the run's last step and the new row belongs to the next one.
                if (nextRow)
                    b += w.sb;
            }
        } else {
            for (std::int64_t n = 0; n < c.count; ++n) {
                const std::ptrdiff_t from = std::max<std::int64_t>(b - lo, 0);
                const std::ptrdiff_t to = std::min<std::int64_t>(b + hi, extentB - 1);
                std::fill_n(bits + a * stride + from, to - from + 1, argb);
                a += w.sa;
                rem += twoDb;
                if (rem >= twoDa) {
                    rem -= twoDa;
                    b += w.sb;
                }
            }
        }
    }
    // Discs are drawn even when the clip leaves no step: a path ending at column -1 with w = 4
    // still reaches column 1 through its end disc.
    Disc(x0, y0);
    Disc(x1, y1);
}

bool RasterCanvas::Inside(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) const
{
    // Every pixel of a wide line and its discs lies within -(w-1)/2 .. w/2 of the path.
    const std::int64_t lo = (m_penWidth - 1) / 2;
    const std::int64_t hi = m_penWidth / 2;
    // The width limit matters as much as the bounds, since the unclipped routines are handed the
    // cached spans, which exist only up to that width.
    return m_penWidth <= kCachedDiscWidth && std::min(x0, x1) - lo >= 0 && std::max(x0, x1) + hi < m_width &&
        std::min(y0, y1) - lo >= 0 && std::max(y0, y1) + hi < m_height;
}

void RasterCanvas::Disc(std::int64_t cx, std::int64_t cy)
{
    const std::int64_t w = m_penWidth;
    const std::int64_t lo = (w - 1) / 2;
    const std::int64_t hi = w / 2;
    const std::int64_t e = hi - lo;
    // Rows are clipped before the loop; for a centre too far above or below, vFrom exceeds vTo and
    // nothing is painted.
    const std::int64_t vFrom = std::max(-lo, -cy);
    const std::int64_t vTo = std::min(hi, m_height - 1 - cy);
    if (cx + hi < 0 || cx - lo > m_width - 1)
        return;
    const bool cached = w <= kCachedDiscWidth;
    for (std::int64_t v = vFrom; v <= vTo; ++v) {
        std::int64_t left;
        std::int64_t right;
        if (cached) {
            left = m_discLeft[v + lo];
            right = m_discRight[v + lo];
        } else {
            const std::int64_t t = 2 * v - e;
            const std::int64_t s = ISqrt(w * w - t * t);
            left = CeilDiv2(e - s);
            right = FloorDiv2(s + e);
        }
        left = std::max<std::int64_t>(cx + left, 0);
        right = std::min<std::int64_t>(cx + right, m_width - 1);
        if (left <= right)
            std::fill_n(m_bits + (cy + v) * m_stride + left, right - left + 1, m_penArgb);
    }
}

void RasterCanvas::Block(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, std::uint32_t argb)
{
    x1 = std::max<std::int64_t>(x1, 0);
    y1 = std::max<std::int64_t>(y1, 0);
    x2 = std::min<std::int64_t>(x2, m_width - 1);
    y2 = std::min<std::int64_t>(y2, m_height - 1);
    if (x1 > x2 || y1 > y2)
        return;
    // With padded rows a single fill would overwrite the pixels between width and stride, so those
    // surfaces take the row loop.
    if (x1 == 0 && x2 == m_width - 1 && m_stride == m_width) {
        // Whole rows of an unpadded surface are one run of pixels.
        std::fill_n(m_bits + y1 * m_stride, (y2 - y1 + 1) * m_stride, argb);
        return;
    }
    const std::int64_t count = x2 - x1 + 1;
    std::uint32_t *row = m_bits + y1 * m_stride + x1;
    for (std::int64_t y = y1; y <= y2; ++y, row += m_stride) {
        for (std::int64_t x = 0; x < count; ++x)
            row[x] = argb;
    }
}

void RasterCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    if (m_bits == nullptr || x1 == x2 || y1 == y2)
        return;
    // Order matters: the white inside also covers the outline's inner pixels, and the bands then
    // paint over it. Rectangle (2, 2, 6, 5) with a 1-pixel pen whitens columns 2..5 by rows 2..4,
    // then paints columns 2 and 5 and rows 2 and 4.
    for (const RectangleBlock &b : RectangleBlocks(x1, y1, x2, y2, m_penWidth))
        Block(b.x1, b.y1, b.x2, b.y2, b.outline ? m_penArgb : kWhite);
}

void RasterCanvas::Fill(std::uint32_t argb)
{
    if (m_bits == nullptr)
        return;
    if (m_stride == m_width) {
        // The product is formed in ptrdiff_t because width times height may not fit an int.
        std::fill_n(m_bits, static_cast<std::ptrdiff_t>(m_width) * m_height, argb);
        return;
    }
    for (std::ptrdiff_t y = 0; y < m_height; ++y)
        std::fill_n(m_bits + y * m_stride, m_width, argb);
}

} // namespace fazorys
