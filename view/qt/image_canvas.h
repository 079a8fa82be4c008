#pragma once

#include "view/canvas.h"
#include "view/raster/lazy_raster_canvas.h"

#include <QImage>

namespace fazorys {

// A Canvas that owns a QImage (Format_RGB32) and rasterizes into it with
// RasterCanvas, so on-screen and PNG output follow the same pixel rules. The
// rows a frame and grid cover are written lazily (LazyRasterCanvas), at the
// latest when the image is read.
class ImageCanvas final : public Canvas
{
public:
    // A width x height image whose content is undefined until drawn; a size
    // below 1 gives a null image that ignores drawing.
    ImageCanvas(int width, int height);

    // Replaces the image with a new one of that size (content undefined);
    // pen and current position are kept.
    void resize(int width, int height);

    // The pixels drawn so far. A copy taken from here is not changed by later
    // drawing: the canvas detaches before it writes.
    const QImage &image() const;

    void SetPenColor(PenColor color) override;
    void SetPenWidth(int width) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void Rectangle(int x1, int y1, int x2, int y2) override;
    void PolylineTo(const CanvasPoint *points, std::size_t count) override;
    void DrawLabel(int x, int y, int width, int height, std::string_view text, PenColor color) override;

private:
    // Makes sure the image is not shared and the rasterizer points at its bits.
    LazyRasterCanvas &Writable() const;

    // Reading the image writes the rows still pending; both stay logically const.
    mutable QImage m_image;
    mutable LazyRasterCanvas m_raster{nullptr, 0, 0, 0};
    mutable std::uint32_t *m_surface = nullptr; // the bits m_raster points at
};

} // namespace fazorys
