#pragma once

#include "view/canvas.h"
#include "view/raster/lazy_raster_canvas.h"

#include <emscripten/val.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fazorys {

// A name drawn by the page's own font over the core's pixels.
struct WebLabel
{
    int x, y, width, height;
    std::string text;
    PenColor color;
};

// The core's pixels in a buffer the page puts on its canvas as it stands:
// the rasterizer writes the RGBA bytes of ImageData itself.
class WebSurface final : public Canvas
{
public:
    WebSurface() { m_raster.SetRgbaBytes(true); }

    void Resize(int width, int height)
    {
        width = std::max(width, 0);
        height = std::max(height, 0);
        if (width == m_width && height == m_height)
            return;
        m_width = width;
        m_height = height;
        const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
        m_rgba.assign(count, 0xFFFFFFFFu);
        m_raster.SetSurface(m_rgba.data(), width, height, width);
    }

    void Begin()
    {
        m_labels.clear();
        if (!m_rgba.empty())
            m_raster.Fill(0xFFFFFFFFu);
    }

    // Writes every row of the picture drawn since Begin.
    void Finish() { m_raster.Flush(); }

    int width() const { return m_width; }
    int height() const { return m_height; }
    emscripten::val Pixels() const
    {
        return emscripten::val(
            emscripten::typed_memory_view(m_rgba.size() * 4, reinterpret_cast<const std::uint8_t *>(m_rgba.data())));
    }
    const std::vector<WebLabel> &labels() const { return m_labels; }

    void SetPenColor(PenColor color) override { m_raster.SetPenColor(color); }
    void SetPenWidth(int width) override { m_raster.SetPenWidth(width); }
    void MoveTo(int x, int y) override { m_raster.MoveTo(x, y); }
    void LineTo(int x, int y) override { m_raster.LineTo(x, y); }
    void Rectangle(int x1, int y1, int x2, int y2) override { m_raster.Rectangle(x1, y1, x2, y2); }
    void PolylineTo(const CanvasPoint *points, std::size_t count) override { m_raster.PolylineTo(points, count); }
    void DrawLabel(int x, int y, int width, int height, std::string_view text, PenColor color) override
    {
        m_labels.push_back({x, y, width, height, std::string(text), color});
    }

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint32_t> m_rgba;
    LazyRasterCanvas m_raster{nullptr, 0, 0, 0};
    std::vector<WebLabel> m_labels;
};

} // namespace fazorys
