#pragma once

#include "view/canvas.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace fazorys {

// A Canvas that rasterizes into a caller-owned buffer of 32-bit pixels stored
// as 0xFFRRGGBB (QImage::Format_RGB32 layout), without any toolkit. Every
// primitive is clipped exactly before it is walked, so its cost depends on the
// surface size, never on how far off the surface its coordinates lie.
//
// Pixel rules:
//  - A 1-pixel line covers, for each step along its major axis (x when
//    |dx| >= |dy|, else y) from the start up to but excluding the end, the
//    pixel nearest to the ideal line; an exact half rounds towards the smaller
//    minor coordinate (up or left), so A->B and B->A cover the same pixels
//    apart from the excluded end. A zero-length line paints nothing.
//  - A wider line of width w covers, for each step including the end, the
//    pixels at minor offsets -(w-1)/2 .. w/2 from that pixel, plus a disc of
//    diameter w at both ends (offsets (u, v) in -(w-1)/2 .. w/2 with
//    (2u-e)^2 + (2v-e)^2 <= w^2, e = 1 for even w, else 0) so polyline joins
//    close. A zero-length wide line paints nothing either.
//  - Rectangle (x1, y1, x2, y2) fills x1..x2-1 by y1..y2-1 white, then paints
//    four full-length bands of width w: columns x1-w/2 .. x1-w/2+w-1 and
//    x2-1-(w-1)/2 .. x2-1+w/2, rows likewise. An empty rectangle paints nothing.
// One block of pixels Rectangle paints: columns x1..x2 by rows y1..y2, white
// or in the pen's colour.
struct RectangleBlock
{
    std::int64_t x1, y1, x2, y2;
    bool outline;
};

// The blocks of Rectangle (x1, y1, x2, y2) with a pen `penWidth` wide, in the
// order they are painted: the white inside, then the four bands of the
// outline, each centred on the outermost pixels and long enough to cover the
// corners. Shared by every raster canvas so they paint the same pixels.
inline std::array<RectangleBlock, 5> RectangleBlocks(int x1, int y1, int x2, int y2, int penWidth)
{
    const std::int64_t left = std::min(x1, x2);
    const std::int64_t right = std::max(x1, x2) - std::int64_t{1};
    const std::int64_t top = std::min(y1, y2);
    const std::int64_t bottom = std::max(y1, y2) - std::int64_t{1};
    const std::int64_t w = penWidth;
    const std::int64_t before = w / 2;
    const std::int64_t after = (w - 1) / 2;
    const std::int64_t outerLeft = left - before;
    const std::int64_t outerTop = top - before;
    const std::int64_t outerRight = right + before;
    const std::int64_t outerBottom = bottom + before;
    return {{{left, top, right, bottom, false},
             {outerLeft, outerTop, outerLeft + w - 1, outerBottom, true},
             {right - after, outerTop, outerRight, outerBottom, true},
             {outerLeft, outerTop, outerRight, outerTop + w - 1, true},
             {outerLeft, bottom - after, outerRight, outerBottom, true}}};
}

class RasterCanvas final : public Canvas
{
public:
    // Draws into `bits`, rows `stridePixels` pixels apart; the buffer must
    // outlive the canvas (or the next SetSurface). A size below 1 paints nothing.
    RasterCanvas(std::uint32_t *bits, int width, int height, std::ptrdiff_t stridePixels);

    // Points the canvas at another buffer, keeping pen and current position.
    void SetSurface(std::uint32_t *bits, int width, int height, std::ptrdiff_t stridePixels);

    void SetPenColor(PenColor color) override;
    // Widths below 1 draw as 1.
    void SetPenWidth(int width) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void Rectangle(int x1, int y1, int x2, int y2) override;
    void PolylineTo(const CanvasPoint *points, std::size_t count) override;

    // Sets every pixel of the surface to `argb` (0xAARRGGBB, stored as given).
    void Fill(std::uint32_t argb);

    // The stored pixel of a pen colour: 0xFFRRGGBB.
    static std::uint32_t ArgbOf(PenColor color);

    // Stores pixels as the bytes R, G, B, A (a browser's ImageData) instead
    // of 0xFFRRGGBB words; only the pens' pixels change, white is the same.
    void SetRgbaBytes(bool on) { m_rgbaBytes = on; }
    // The stored pixel of a pen colour in this canvas's order.
    std::uint32_t PixelOf(PenColor color) const;

    int width() const { return m_width; }
    int height() const { return m_height; }

private:
    void ThinLine(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1);
    void WideLine(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1);
    void Disc(std::int64_t cx, std::int64_t cy);
    // Whether a wide line from (x0, y0) to (x1, y1) and its end discs lie
    // wholly inside the surface, so that nothing needs clipping.
    bool Inside(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) const;
    template <int Width, bool AllInside> void WidePolyline(const CanvasPoint *points, std::size_t count);
    // Paints the clipped block of columns [x1, x2] by rows [y1, y2] in `argb`.
    void Block(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, std::uint32_t argb);

    std::uint32_t *m_bits = nullptr;
    int m_width = 0;
    int m_height = 0;
    std::ptrdiff_t m_stride = 0;

    std::uint32_t m_penArgb = 0xFF000000u;
    bool m_rgbaBytes = false;
    int m_penWidth = 1;
    // The rows of the pen's disc, offsets -(w-1)/2 .. w/2, as column offsets
    // [m_discLeft, m_discRight], for pens up to kCachedDiscWidth wide.
    static constexpr int kCachedDiscWidth = 32;
    std::int8_t m_discLeft[kCachedDiscWidth] = {};
    std::int8_t m_discRight[kCachedDiscWidth] = {};
    bool m_discIsSquare3 = false; // a 3-pixel pen, whose disc is the 3 x 3 square
    int m_curX = 0;
    int m_curY = 0;
};

} // namespace fazorys
