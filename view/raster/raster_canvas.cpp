#include "view/raster/raster_canvas.h"

#include <algorithm>
#include <cmath>

namespace fazorys {

namespace {

// Clipping needs products of two 33-bit deltas; GCC and Clang both provide
// this type, and __extension__ keeps -Wpedantic quiet about it.
__extension__ using Int128 = __int128;

constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

Int128 FloorDiv(Int128 a, Int128 b) // b > 0
{
    Int128 q = a / b;
    if (a % b != 0 && a < 0)
        --q;
    return q;
}

Int128 CeilDiv(Int128 a, Int128 b) // b > 0
{
    return -FloorDiv(-a, b);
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
// coordinates bMin..bMax, exactly, without walking the outside part.
bool ClipWalk(const Walk& w, std::int64_t lastStep, std::int64_t extentA, std::int64_t bMin,
              std::int64_t bMax, Clipped& out)
{
    Int128 first = 0;
    Int128 last = lastStep;
    if (w.sa > 0) {
        first = std::max<Int128>(first, -w.a0);
        last = std::min<Int128>(last, extentA - 1 - w.a0);
    } else {
        first = std::max<Int128>(first, w.a0 - (extentA - 1));
        last = std::min<Int128>(last, w.a0);
    }
    if (first > last)
        return false;

    // Allowed range of q, the minor offset from b0.
    const std::int64_t qMin = w.sb > 0 ? bMin - w.b0 : w.b0 - bMax;
    const std::int64_t qMax = w.sb > 0 ? bMax - w.b0 : w.b0 - bMin;
    const Int128 twoDa = Int128(2) * w.da;
    const Int128 twoDb = Int128(2) * w.db;
    if (w.db == 0) {
        if (qMin > 0 || qMax < 0)
            return false;
    } else {
        // q(i) >= qMin  <=>  2*i*db + bias >= 2*da*qMin
        first = std::max(first, CeilDiv(twoDa * qMin - w.bias, twoDb));
        // q(i) <= qMax  <=>  2*i*db + bias <  2*da*(qMax + 1)
        last = std::min(last, FloorDiv(twoDa * (Int128(qMax) + 1) - w.bias - 1, twoDb));
        if (first > last)
            return false;
    }

    const Int128 num = twoDb * first + w.bias;
    const Int128 q = FloorDiv(num, twoDa);
    out.a = static_cast<std::int64_t>(w.a0 + w.sa * first);
    out.b = static_cast<std::int64_t>(w.b0 + w.sb * q);
    out.rem = static_cast<std::int64_t>(num - q * twoDa);
    out.count = static_cast<std::int64_t>(last - first + 1);
    return true;
}

} // namespace

RasterCanvas::RasterCanvas(std::uint32_t* bits, int width, int height,
                           std::ptrdiff_t stridePixels)
{
    SetSurface(bits, width, height, stridePixels);
}

void RasterCanvas::SetSurface(std::uint32_t* bits, int width, int height,
                              std::ptrdiff_t stridePixels)
{
    const bool usable = bits != nullptr && width > 0 && height > 0;
    bits_ = usable ? bits : nullptr;
    width_ = usable ? width : 0;
    height_ = usable ? height : 0;
    stride_ = usable ? stridePixels : 0;
}

void RasterCanvas::SetPenColor(PenColor color)
{
    penArgb_ = ToArgb(color);
}

void RasterCanvas::SetPenWidth(int width)
{
    penWidth_ = std::max(width, 1);
}

void RasterCanvas::MoveTo(int x, int y)
{
    curX_ = x;
    curY_ = y;
}

void RasterCanvas::LineTo(int x, int y)
{
    const std::int64_t x0 = curX_;
    const std::int64_t y0 = curY_;
    curX_ = x;
    curY_ = y;
    if (bits_ == nullptr || (x0 == x && y0 == y))
        return;
    if (penWidth_ == 1)
        ThinLine(x0, y0, x, y);
    else
        WideLine(x0, y0, x, y);
}

void RasterCanvas::ThinLine(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1)
{
    const Walk w = MakeWalk(x0, y0, x1, y1);
    const std::int64_t extentA = w.xMajor ? width_ : height_;
    const std::int64_t extentB = w.xMajor ? height_ : width_;
    Clipped c{};
    if (!ClipWalk(w, w.da - 1, extentA, 0, extentB - 1, c))
        return;

    std::uint32_t* const bits = bits_;
    const std::uint32_t argb = penArgb_;
    const std::ptrdiff_t stride = stride_;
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
    const std::int64_t lo = (penWidth_ - 1) / 2;
    const std::int64_t hi = penWidth_ / 2;
    const Walk w = MakeWalk(x0, y0, x1, y1);
    const std::int64_t extentA = w.xMajor ? width_ : height_;
    const std::int64_t extentB = w.xMajor ? height_ : width_;
    Clipped c{};
    if (ClipWalk(w, w.da, extentA, -hi, extentB - 1 + lo, c)) {
        std::uint32_t* const bits = bits_;
        const std::uint32_t argb = penArgb_;
        const std::ptrdiff_t stride = stride_;
        const std::int64_t twoDa = 2 * w.da;
        const std::int64_t twoDb = 2 * w.db;
        std::int64_t rem = c.rem;
        std::int64_t a = c.a;
        std::int64_t b = c.b;
        for (std::int64_t n = 0; n < c.count; ++n) {
            const std::ptrdiff_t from = std::max<std::int64_t>(b - lo, 0);
            const std::ptrdiff_t to = std::min<std::int64_t>(b + hi, extentB - 1);
            if (w.xMajor) {
                std::ptrdiff_t at = from * stride + a;
                for (std::ptrdiff_t k = from; k <= to; ++k, at += stride)
                    bits[at] = argb;
            } else {
                std::fill_n(bits + a * stride + from, to - from + 1, argb);
            }
            a += w.sa;
            rem += twoDb;
            if (rem >= twoDa) {
                rem -= twoDa;
                b += w.sb;
            }
        }
    }
    Disc(x0, y0);
    Disc(x1, y1);
}

void RasterCanvas::Disc(std::int64_t cx, std::int64_t cy)
{
    const std::int64_t w = penWidth_;
    const std::int64_t lo = (w - 1) / 2;
    const std::int64_t hi = w / 2;
    const std::int64_t e = hi - lo;
    const std::int64_t vFrom = std::max(-lo, -cy);
    const std::int64_t vTo = std::min(hi, height_ - 1 - cy);
    if (cx + hi < 0 || cx - lo > width_ - 1)
        return;
    for (std::int64_t v = vFrom; v <= vTo; ++v) {
        const std::int64_t t = 2 * v - e;
        const std::int64_t s = ISqrt(w * w - t * t);
        const std::int64_t left = std::max<std::int64_t>(cx + CeilDiv2(e - s), 0);
        const std::int64_t right = std::min<std::int64_t>(cx + FloorDiv2(s + e), width_ - 1);
        if (left <= right)
            std::fill_n(bits_ + (cy + v) * stride_ + left, right - left + 1, penArgb_);
    }
}

void RasterCanvas::Block(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                         std::uint32_t argb)
{
    x1 = std::max<std::int64_t>(x1, 0);
    y1 = std::max<std::int64_t>(y1, 0);
    x2 = std::min<std::int64_t>(x2, width_ - 1);
    y2 = std::min<std::int64_t>(y2, height_ - 1);
    if (x1 > x2 || y1 > y2)
        return;
    for (std::int64_t y = y1; y <= y2; ++y)
        std::fill_n(bits_ + y * stride_ + x1, x2 - x1 + 1, argb);
}

void RasterCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    if (bits_ == nullptr || x1 == x2 || y1 == y2)
        return;
    std::int64_t left = std::min(x1, x2);
    std::int64_t right = std::max(x1, x2) - std::int64_t{1};
    std::int64_t top = std::min(y1, y2);
    std::int64_t bottom = std::max(y1, y2) - std::int64_t{1};
    Block(left, top, right, bottom, kWhite);

    // The bands of the outline, each w wide and centred on the outermost
    // pixels of the rectangle, long enough to cover the corners.
    const std::int64_t w = penWidth_;
    const std::int64_t before = w / 2;
    const std::int64_t after = (w - 1) / 2;
    const std::int64_t outerLeft = left - before;
    const std::int64_t outerTop = top - before;
    const std::int64_t outerRight = right + before;
    const std::int64_t outerBottom = bottom + before;
    Block(outerLeft, outerTop, outerLeft + w - 1, outerBottom, penArgb_);
    Block(right - after, outerTop, outerRight, outerBottom, penArgb_);
    Block(outerLeft, outerTop, outerRight, outerTop + w - 1, penArgb_);
    Block(outerLeft, bottom - after, outerRight, outerBottom, penArgb_);
}

void RasterCanvas::Fill(std::uint32_t argb)
{
    if (bits_ == nullptr)
        return;
    if (stride_ == width_) {
        std::fill_n(bits_, static_cast<std::ptrdiff_t>(width_) * height_, argb);
        return;
    }
    for (std::ptrdiff_t y = 0; y < height_; ++y)
        std::fill_n(bits_ + y * stride_, width_, argb);
}

} // namespace fazorys
