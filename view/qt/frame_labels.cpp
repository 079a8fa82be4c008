#include "view/qt/frame_labels.h"

#include "view/qt/label_text.h"

#include <QImage>

namespace fazorys {

void PaintFrameLabels(std::uint32_t *pixels, std::ptrdiff_t stride, int width, int height,
                      const std::vector<CanvasLabel> &labels)
{
    if (labels.empty() || width <= 0 || height <= 0)
        return;
    // The layout ImageCanvas gives RasterCanvas, wrapped around the frame's
    // own words so the painter writes them.
    QImage image(reinterpret_cast<uchar *>(pixels), width, height,
                 static_cast<qsizetype>(stride) * static_cast<qsizetype>(sizeof(std::uint32_t)), QImage::Format_RGB32);
    QPainter painter(&image);
    for (const CanvasLabel &label : labels)
        PaintLabel(painter, label.x, label.y, label.width, label.height, label.text, label.color);
}

} // namespace fazorys
