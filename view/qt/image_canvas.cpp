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
    m_image = (width > 0 && height > 0) ? QImage(width, height, QImage::Format_RGB32) : QImage();
    Writable();
}

const QImage &ImageCanvas::image() const
{
    if (m_raster.HasPendingRows()) {
        Writable();
        m_raster.Flush();
    }
    return m_image;
}

LazyRasterCanvas &ImageCanvas::Writable() const
{
    if (m_image.isNull()) {
        m_raster.SetSurface(nullptr, 0, 0, 0);
        m_surface = nullptr;
        return m_raster;
    }
    // bits() detaches when someone else shares the image, so the buffer may
    // move; a buffer is only ever replaced while the old one still lives, so
    // an unchanged address is the same buffer.
    auto *bits = reinterpret_cast<std::uint32_t *>(m_image.bits());
    if (bits != m_surface) {
        m_raster.SetSurface(bits, m_image.width(), m_image.height(), m_image.bytesPerLine() / 4);
        m_surface = bits;
    }
    return m_raster;
}

void ImageCanvas::SetPenColor(PenColor color)
{
    m_raster.SetPenColor(color);
}

void ImageCanvas::SetPenWidth(int width)
{
    m_raster.SetPenWidth(width);
}

void ImageCanvas::MoveTo(int x, int y)
{
    m_raster.MoveTo(x, y);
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
    if (!m_image.isNull() && !m_image.isDetached() && x1 != x2 && y1 != y2 && std::min(x1, x2) <= 0 &&
        std::min(y1, y2) <= 0 && std::max(x1, x2) >= m_image.width() && std::max(y1, y2) >= m_image.height())
        m_image = QImage(m_image.width(), m_image.height(), m_image.format());
    Writable().Rectangle(x1, y1, x2, y2);
}

void ImageCanvas::PolylineTo(const CanvasPoint *points, std::size_t count)
{
    Writable().PolylineTo(points, count);
}

void ImageCanvas::DrawLabel(int x, int y, int width, int height, std::string_view text, PenColor color)
{
    if (m_image.isNull())
        return;
    Writable();
    m_raster.Flush();
    QPainter painter(&m_image);
    PaintLabel(painter, x, y, width, height, text, color);
}

} // namespace fazorys
