#pragma once

#include "view/canvas.h"
#include "view/raster/raster_canvas.h"

#include <QImage>

namespace fazorys {

// A Canvas that owns a QImage (Format_RGB32) and rasterizes into it with
// RasterCanvas, so on-screen and PNG output follow the same pixel rules.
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
    const QImage& image() const { return image_; }

    void SetPenColor(PenColor color) override;
    void SetPenWidth(int width) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void Rectangle(int x1, int y1, int x2, int y2) override;
    void DrawLabel(int x, int y, int width, int height, std::string_view text, PenColor color) override;

private:
    // Makes sure the image is not shared and the rasterizer points at its bits.
    RasterCanvas& Writable();

    QImage image_;
    RasterCanvas raster_{nullptr, 0, 0, 0};
};

} // namespace fazorys
