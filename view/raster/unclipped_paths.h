#pragma once

#include "view/raster/line_walk.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

// The raster canvas's fast paths: wide lines and discs that lie wholly
// inside the surface, drawn with no clip test at all.
namespace fazorys::raster {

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
inline void InsideBody(const InsidePen &pen, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1)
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

template <int Width> inline void InsideDisc(const InsidePen &pen, std::int64_t cx, std::int64_t cy)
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
inline void InsideWideLineOf(const InsidePen &pen, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1)
{
    InsideBody<Width>(pen, x0, y0, x1, y1);
    InsideDisc<Width>(pen, x0, y0);
    InsideDisc<Width>(pen, x1, y1);
}

} // namespace fazorys::raster
