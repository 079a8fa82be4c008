#pragma once

#include "view/canvas.h"
#include "view/raster/lazy_raster_canvas.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fazorys {

// A name a renderer asked a canvas to draw, in the picture's device pixels.
// The rasterizer's pixels leave the names out: each front end draws them over
// the pixels in its own fonts.
struct CanvasLabel
{
    int x, y, width, height;
    std::string text;
    PenColor color;
};

// The rasterizer's canvas keeping the names asked for: what the page's
// surfaces and the animation's frames are drawn on. Its pixels are those of
// RasterCanvas given the same calls once Flush has run (LazyRasterCanvas).
class LabelRasterCanvas final : public Canvas
{
public:
    // `labelLeft` is added to each name's x: a canvas drawing a part of a
    // wider picture from that column keeps its names in the picture's pixels.
    LabelRasterCanvas(std::uint32_t *bits, int width, int height, std::ptrdiff_t stridePixels, int labelLeft = 0)
        : m_raster(bits, width, height, stridePixels)
        , m_labelLeft(labelLeft)
    {
    }

    // As LazyRasterCanvas::SetSurface.
    void SetSurface(std::uint32_t *bits, int width, int height, std::ptrdiff_t stridePixels)
    {
        m_raster.SetSurface(bits, width, height, stridePixels);
    }
    // As RasterCanvas::SetRgbaBytes, before the first pen is chosen.
    void SetRgbaBytes(bool on) { m_raster.SetRgbaBytes(on); }

    // Every pixel `argb`.
    void Fill(std::uint32_t argb) { m_raster.Fill(argb); }
    // Writes every row of the picture drawn so far.
    void Flush() { m_raster.Flush(); }

    const std::vector<CanvasLabel> &labels() const { return m_labels; }
    std::vector<CanvasLabel> TakeLabels() { return std::exchange(m_labels, {}); }
    void ClearLabels() { m_labels.clear(); }

    void SetPenColor(PenColor color) override { m_raster.SetPenColor(color); }
    void SetPenWidth(int width) override { m_raster.SetPenWidth(width); }
    void MoveTo(int x, int y) override { m_raster.MoveTo(x, y); }
    void LineTo(int x, int y) override { m_raster.LineTo(x, y); }
    void Rectangle(int x1, int y1, int x2, int y2) override { m_raster.Rectangle(x1, y1, x2, y2); }
    void PolylineTo(const CanvasPoint *points, std::size_t count) override { m_raster.PolylineTo(points, count); }
    void DrawLabel(int x, int y, int width, int height, std::string_view text, PenColor color) override
    {
        m_labels.push_back({x + m_labelLeft, y, width, height, std::string(text), color});
    }

private:
    LazyRasterCanvas m_raster;
    int m_labelLeft;
    std::vector<CanvasLabel> m_labels;
};

} // namespace fazorys
