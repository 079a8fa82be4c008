#include "view/qt/image_canvas.h"

#include "view/qt/label_text.h"

#include <algorithm>

namespace fazorys {

ImageCanvas::ImageCanvas(int width, int height)
{
    resize(width, height);
}

void ImageCanvas::resize(int width, int height)
{
    image_ = (width > 0 && height > 0) ? QImage(width, height, QImage::Format_RGB32) : QImage();
    Writable();
}

const QImage& ImageCanvas::image() const
{
    if (raster_.HasPendingRows()) {
        Writable();
        raster_.Flush();
    }
    return image_;
}

LazyRasterCanvas& ImageCanvas::Writable() const
{
    if (image_.isNull()) {
        raster_.SetSurface(nullptr, 0, 0, 0);
        surface_ = nullptr;
        return raster_;
    }
    // bits() detaches when someone else shares the image, so the buffer may
    // move; a buffer is only ever replaced while the old one still lives, so
    // an unchanged address is the same buffer.
    auto* bits = reinterpret_cast<std::uint32_t*>(image_.bits());
    if (bits != surface_) {
        raster_.SetSurface(bits, image_.width(), image_.height(), image_.bytesPerLine() / 4);
        surface_ = bits;
    }
    return raster_;
}

void ImageCanvas::SetPenColor(PenColor color)
{
    raster_.SetPenColor(color);
}

void ImageCanvas::SetPenWidth(int width)
{
    raster_.SetPenWidth(width);
}

void ImageCanvas::MoveTo(int x, int y)
{
    raster_.MoveTo(x, y);
}

void ImageCanvas::LineTo(int x, int y)
{
    Writable().LineTo(x, y);
}

void ImageCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    // A frame whose inside covers the whole image (every repaint starts with
    // one) leaves no old pixel visible: a shared image is then replaced by a
    // fresh one instead of being copied before it is written.
    if (!image_.isNull() && !image_.isDetached() && x1 != x2 && y1 != y2 && std::min(x1, x2) <= 0 &&
        std::min(y1, y2) <= 0 && std::max(x1, x2) >= image_.width() && std::max(y1, y2) >= image_.height())
        image_ = QImage(image_.width(), image_.height(), image_.format());
    Writable().Rectangle(x1, y1, x2, y2);
}

void ImageCanvas::PolylineTo(const CanvasPoint* points, std::size_t count)
{
    Writable().PolylineTo(points, count);
}

void ImageCanvas::DrawLabel(int x, int y, int width, int height, std::string_view text, PenColor color)
{
    if (image_.isNull())
        return;
    Writable();
    raster_.Flush();
    QPainter painter(&image_);
    PaintLabel(painter, x, y, width, height, text, color);
}

} // namespace fazorys
