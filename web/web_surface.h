#pragma once

#include "view/raster/label_raster_canvas.h"

#include <emscripten/val.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace fazorys {

// The core's pixels in a buffer the page puts on its canvas as it stands:
// the rasterizer writes the RGBA bytes of ImageData itself, and the names are
// kept for the page's own font.
class WebSurface
{
public:
    WebSurface() { m_canvas.SetRgbaBytes(true); }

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
        m_canvas.SetSurface(m_rgba.data(), width, height, width);
    }

    // The canvas a picture is drawn on, white and without names.
    LabelRasterCanvas &Begin()
    {
        m_canvas.ClearLabels();
        if (!m_rgba.empty())
            m_canvas.Fill(0xFFFFFFFFu);
        return m_canvas;
    }

    // Writes every row of the picture drawn since Begin.
    void Finish() { m_canvas.Flush(); }

    int width() const { return m_width; }
    int height() const { return m_height; }
    emscripten::val Pixels() const
    {
        return emscripten::val(
            emscripten::typed_memory_view(m_rgba.size() * 4, reinterpret_cast<const std::uint8_t *>(m_rgba.data())));
    }
    const std::vector<CanvasLabel> &labels() const { return m_canvas.labels(); }

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint32_t> m_rgba;
    LabelRasterCanvas m_canvas{nullptr, 0, 0, 0};
};

} // namespace fazorys
