#include "view/raster/raster_canvas.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace fazorys {

namespace {

// Clipping needs products of two 33-bit deltas; GCC and Clang both provide
// this type, and __extension__ keeps -Wpedantic quiet about it.
__extension__ using Int128 = __int128;

constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

template <typename Wide> Wide FloorDiv(Wide a, Wide b) // b > 0
{
    Wide q = a / b;
    if (a % b != 0 && a < 0)
        --q;
    return q;
}

template <typename Wide> Wide CeilDiv(Wide a, Wide b) // b > 0
{
    return -FloorDiv<Wide>(-a, b);
}

std::int64_t FloorDiv2(std::int64_t a)
{
    return a >= 0 ? a / 2 : -((1 - a) / 2);
}

std::int64_t CeilDiv2(std::int64_t a)
{
    return -FloorDiv2(-a);
}

std::int64_t ISqrt(std::int64_t n) // n >= 0, n < 2^62
{
    auto r = static_cast<std::int64_t>(std::sqrt(static_cast<double>(n)));
    while (r > 0 && r * r > n)
        --r;
    while ((r + 1) * (r + 1) <= n)
        ++r;
    return r;
}

std::uint32_t ToArgb(PenColor color)
{
    const std::uint32_t r = color & 0xFFu;
    const std::uint32_t g = (color >> 8) & 0xFFu;
    const std::uint32_t b = (color >> 16) & 0xFFu;
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

// A line seen along its major axis a (the one with the larger delta) and its
// minor axis b. At step i the minor offset is
//   q(i) = floor((2 * i * db + bias) / (2 * da)),
// which is i * db / da rounded to nearest; `bias` settles exact halves
// towards the smaller minor coordinate whichever way the line runs.
struct Walk
{
    bool xMajor;
    std::int64_t a0, b0;
    std::int64_t da, db; // da >= db, da > 0
    int sa, sb;
    std::int64_t bias;
};

Walk MakeWalk(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1)
{
    const std::int64_t dx = x1 - x0;
    const std::int64_t dy = y1 - y0;
    Walk w{};
    w.xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
    const std::int64_t dMajor = w.xMajor ? dx : dy;
    const std::int64_t dMinor = w.xMajor ? dy : dx;
    w.a0 = w.xMajor ? x0 : y0;
    w.b0 = w.xMajor ? y0 : x0;
    w.da = dMajor < 0 ? -dMajor : dMajor;
    w.db = dMinor < 0 ? -dMinor : dMinor;
    w.sa = dMajor < 0 ? -1 : 1;
    w.sb = dMinor < 0 ? -1 : 1;
    // Moving towards +b a half must round down, moving towards -b it must round up.
    w.bias = w.sb > 0 ? w.da - 1 : w.da;
    return w;
}

// The part of a walk that lies inside the clip window: `count` steps starting
// at major coordinate `a` with minor coordinate `b` and remainder `rem`.
struct Clipped
{
    std::int64_t a;
    std::int64_t b;
    std::int64_t rem;
    std::int64_t count;
};

// Clips steps 0..lastStep of `w` to major coordinates 0..extentA-1 and minor
// coordinates bMin..bMax, exactly, without walking the outside part. `Wide`
// holds every intermediate product: Int128 always, int64 when all inputs lie
// within +-2^30 (products then stay below 2^63), which is the common case.
template <typename Wide>
bool ClipWalkIn(const Walk &w, std::int64_t lastStep, std::int64_t extentA, std::int64_t bMin, std::int64_t bMax,
                Clipped &out)
{
    Wide first = 0;
    Wide last = lastStep;
    if (w.sa > 0) {
        first = std::max<Wide>(first, -w.a0);
        last = std::min<Wide>(last, extentA - 1 - w.a0);
    } else {
        first = std::max<Wide>(first, w.a0 - (extentA - 1));
        last = std::min<Wide>(last, w.a0);
    }
    if (first > last)
        return false;

    // Allowed range of q, the minor offset from b0.
    const std::int64_t qMin = w.sb > 0 ? bMin - w.b0 : w.b0 - bMax;
    const std::int64_t qMax = w.sb > 0 ? bMax - w.b0 : w.b0 - bMin;
    const Wide twoDa = Wide(2) * w.da;
    const Wide twoDb = Wide(2) * w.db;
    if (w.db == 0) {
        if (qMin > 0 || qMax < 0)
            return false;
    } else {
        // q(i) >= qMin  <=>  2*i*db + bias >= 2*da*qMin
        first = std::max(first, CeilDiv<Wide>(twoDa * qMin - w.bias, twoDb));
        // q(i) <= qMax  <=>  2*i*db + bias <  2*da*(qMax + 1)
        last = std::min(last, FloorDiv<Wide>(twoDa * (Wide(qMax) + 1) - w.bias - 1, twoDb));
        if (first > last)
            return false;
    }

    const Wide num = twoDb * first + w.bias;
    const Wide q = FloorDiv<Wide>(num, twoDa);
    out.a = static_cast<std::int64_t>(w.a0 + w.sa * first);
    out.b = static_cast<std::int64_t>(w.b0 + w.sb * q);
    out.rem = static_cast<std::int64_t>(num - q * twoDa);
    out.count = static_cast<std::int64_t>(last - first + 1);
    return true;
}

bool ClipWalk(const Walk &w, std::int64_t lastStep, std::int64_t extentA, std::int64_t bMin, std::int64_t bMax,
              Clipped &out)
{
    constexpr std::int64_t kSmall = std::int64_t{1} << 30;
    const auto small = [](std::int64_t v) { return v > -kSmall && v < kSmall; };
    if (small(w.a0) && small(w.b0) && small(w.da) && small(lastStep) && small(extentA) && small(bMin) && small(bMax))
        return ClipWalkIn<std::int64_t>(w, lastStep, extentA, bMin, bMax, out);
    return ClipWalkIn<Int128>(w, lastStep, extentA, bMin, bMax, out);
}

// WideLine with every clip test dropped: the clipped walk of a line inside
// the surface starts at step 0 with remainder `bias` and keeps all its steps,
// and no span or disc row reaches an edge. `Width` is the pen width when
// known at compile time (3 for the phasor pens, whose disc is the full 3 x 3
// square), else 0.
struct InsidePen
{
    std::uint32_t *bits;
    std::ptrdiff_t stride;
    std::uint32_t argb;
    int width;
    const std::int8_t *discLeft;
    const std::int8_t *discRight;
};

template <int Width>
void InsideBody(const InsidePen &pen, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1)
{
    const int width = Width != 0 ? Width : pen.width;
    std::uint32_t *const bits = pen.bits;
    const std::ptrdiff_t stride = pen.stride;
    const std::uint32_t argb = pen.argb;
    const Walk w = MakeWalk(x0, y0, x1, y1);
    const std::int64_t lo = (width - 1) / 2;
    const std::int64_t twoDa = 2 * w.da;
    const std::int64_t twoDb = 2 * w.db;
    std::int64_t rem = w.bias;
    if (w.xMajor) {
        // Step along x; each step paints a column of `width` pixels. Steps
        // that share a row b paint a run of columns: one span per row.
        std::int64_t a = w.a0;
        std::int64_t b = w.b0;
        std::int64_t n = 0;
        while (n <= w.da) {
            const std::int64_t first = a;
            std::int64_t length = 0;
            bool nextRow = false;
            while (n <= w.da && !nextRow) {
                ++length;
                ++n;
                a += w.sa;
                rem += twoDb;
                if (rem >= twoDa) {
                    rem -= twoDa;
                    nextRow = true;
                }
            }
            std::uint32_t *p = bits + (b - lo) * stride + (w.sa > 0 ? first : first - (length - 1));
            for (int k = 0; k < width; ++k, p += stride) {
                if (length <= 2) { // steep: a column or two
                    p[0] = argb;
                    p[length - 1] = argb;
                } else {
                    std::fill_n(p, length, argb);
                }
            }
            if (nextRow)
                b += w.sb;
        }
    } else {
        // Step along y; each step paints a row of `width` pixels.
        std::ptrdiff_t at = w.a0 * stride + (w.b0 - lo);
        const std::ptrdiff_t stepA = w.sa * stride;
        for (std::int64_t n = 0; n <= w.da; ++n) {
            std::fill_n(bits + at, width, argb);
            at += stepA;
            rem += twoDb;
            if (rem >= twoDa) {
                rem -= twoDa;
                at += w.sb;
            }
        }
    }
}

template <int Width> void InsideDisc(const InsidePen &pen, std::int64_t cx, std::int64_t cy)
{
    const int width = Width != 0 ? Width : pen.width;
    const std::int64_t lo = (width - 1) / 2;
    std::uint32_t *row = pen.bits + (cy - lo) * pen.stride + cx;
    for (int r = 0; r < width; ++r, row += pen.stride) {
        if (Width == 3) {
            row[-1] = pen.argb;
            row[0] = pen.argb;
            row[1] = pen.argb;
        } else {
            std::fill_n(row + pen.discLeft[r], pen.discRight[r] - pen.discLeft[r] + 1, pen.argb);
        }
    }
}

template <int Width>
void InsideWideLineOf(const InsidePen &pen, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1)
{
    InsideBody<Width>(pen, x0, y0, x1, y1);
    InsideDisc<Width>(pen, x0, y0);
    InsideDisc<Width>(pen, x1, y1);
}

} // namespace

RasterCanvas::RasterCanvas(std::uint32_t *bits, int width, int height, std::ptrdiff_t stridePixels)
{
    SetSurface(bits, width, height, stridePixels);
}

void RasterCanvas::SetSurface(std::uint32_t *bits, int width, int height, std::ptrdiff_t stridePixels)
{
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

void RasterCanvas::SetPenColor(PenColor color)
{
    m_penArgb = ToArgb(color);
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
    if (!ClipWalk(w, w.da - 1, extentA, 0, extentB - 1, c))
        return;

    std::uint32_t *const bits = m_bits;
    const std::uint32_t argb = m_penArgb;
    const std::ptrdiff_t stride = m_stride;
    const std::ptrdiff_t x = w.xMajor ? c.a : c.b;
    const std::ptrdiff_t y = w.xMajor ? c.b : c.a;
    const std::ptrdiff_t count = c.count;

    if (w.db == 0 && w.xMajor) {
        const std::ptrdiff_t left = w.sa > 0 ? x : x - (count - 1);
        std::fill_n(bits + y * stride + left, count, argb);
        return;
    }

    const std::ptrdiff_t stepA = w.xMajor ? w.sa : w.sa * stride;
    const std::ptrdiff_t stepB = w.xMajor ? w.sb * stride : w.sb;
    std::ptrdiff_t at = y * stride + x;
    if (w.db == 0) {
        for (std::ptrdiff_t n = 0; n < count; ++n, at += stepA)
            bits[at] = argb;
        return;
    }
    const std::int64_t twoDa = 2 * w.da;
    const std::int64_t twoDb = 2 * w.db;
    std::int64_t rem = c.rem;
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
                const std::ptrdiff_t left = w.sa > 0 ? first : first - (length - 1);
                const std::ptrdiff_t from = std::max<std::int64_t>(b - lo, 0);
                const std::ptrdiff_t to = std::min<std::int64_t>(b + hi, extentB - 1);
                for (std::ptrdiff_t row = from; row <= to; ++row)
                    std::fill_n(bits + row * stride + left, length, argb);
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
    Disc(x0, y0);
    Disc(x1, y1);
}

bool RasterCanvas::Inside(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) const
{
    // Every pixel of a wide line and its discs lies within -(w-1)/2 .. w/2 of the path.
    const std::int64_t lo = (m_penWidth - 1) / 2;
    const std::int64_t hi = m_penWidth / 2;
    return m_penWidth <= kCachedDiscWidth && std::min(x0, x1) - lo >= 0 && std::max(x0, x1) + hi < m_width &&
        std::min(y0, y1) - lo >= 0 && std::max(y0, y1) + hi < m_height;
}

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

void RasterCanvas::Disc(std::int64_t cx, std::int64_t cy)
{
    const std::int64_t w = m_penWidth;
    const std::int64_t lo = (w - 1) / 2;
    const std::int64_t hi = w / 2;
    const std::int64_t e = hi - lo;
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
    for (const RectangleBlock &b : RectangleBlocks(x1, y1, x2, y2, m_penWidth))
        Block(b.x1, b.y1, b.x2, b.y2, b.outline ? m_penArgb : kWhite);
}

void RasterCanvas::Fill(std::uint32_t argb)
{
    if (m_bits == nullptr)
        return;
    if (m_stride == m_width) {
        std::fill_n(m_bits, static_cast<std::ptrdiff_t>(m_width) * m_height, argb);
        return;
    }
    for (std::ptrdiff_t y = 0; y < m_height; ++y)
        std::fill_n(m_bits + y * m_stride, m_width, argb);
}

} // namespace fazorys
