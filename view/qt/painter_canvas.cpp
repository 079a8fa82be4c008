#include "view/qt/painter_canvas.h"

#include "view/clipped_path.h"
#include "view/qt/label_text.h"

#include <QColor>
#include <QLineF>
#include <QPainter>
#include <QPen>
#include <QRectF>

#include <algorithm>
#include <optional>

namespace fazorys {

namespace {

QColor ToQColor(PenColor color)
{
    // The lowest byte is red: 0x0000FF is pure red, 0xFF0000 pure blue.
    return QColor(static_cast<int>(color & 0xFFu), static_cast<int>((color >> 8) & 0xFFu),
                  static_cast<int>((color >> 16) & 0xFFu));
}

} // namespace

PainterCanvas::PainterCanvas(QPainter *painter, int width, int height)
    : m_painter(painter)
    , m_width(std::max(width, 0))
    , m_height(std::max(height, 0))
{
    m_painter->save();
    m_painter->setRenderHint(QPainter::Antialiasing, false);
    m_painter->setClipRect(QRect(0, 0, m_width, m_height));
    m_painter->setBrush(Qt::NoBrush);
}

PainterCanvas::~PainterCanvas()
{
    m_painter->restore();
}

void PainterCanvas::SetPenColor(PenColor color)
{
    m_color = color;
}

void PainterCanvas::SetPenWidth(int width)
{
    m_penWidth = std::max(width, 1);
}

void PainterCanvas::MoveTo(int x, int y)
{
    m_curX = x;
    m_curY = y;
}

void PainterCanvas::LineTo(int x, int y)
{
    const QLineF line(m_curX + 0.5, m_curY + 0.5, x + 0.5, y + 0.5);
    const bool empty = m_curX == x && m_curY == y;
    m_curX = x;
    m_curY = y;
    if (empty)
        return;
    // Cut to just beyond the page, so that vector files never carry
    // coordinates billions of pixels off it; the margin is wide enough that
    // the cut ends and their caps fall off the page.
    const Extended margin = m_penWidth + 2.0;
    const std::optional<ClippedSegment> visible =
        ClipToBox(line.x1(), line.y1(), line.x2(), line.y2(), {-margin, -margin, m_width + margin, m_height + margin});
    if (!visible)
        return;
    m_painter->setPen(QPen(ToQColor(m_color), m_penWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    m_painter->drawLine(QLineF(static_cast<double>(visible->x0), static_cast<double>(visible->y0),
                               static_cast<double>(visible->x1), static_cast<double>(visible->y1)));
}

void PainterCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    if (x1 == x2 || y1 == y2)
        return;
    // Clamp far-out corners just beyond the page; the visible result is the same.
    const double margin = m_penWidth + 2.0;
    auto clampX = [&](int v) { return std::clamp<double>(v, -margin, m_width + margin); };
    auto clampY = [&](int v) { return std::clamp<double>(v, -margin, m_height + margin); };
    const double left = clampX(std::min(x1, x2));
    const double right = clampX(std::max(x1, x2));
    const double top = clampY(std::min(y1, y2));
    const double bottom = clampY(std::max(y1, y2));
    m_painter->fillRect(QRectF(left, top, right - left, bottom - top), Qt::white);

    // The raster frame is centred on the outermost pixel rows and columns for
    // odd widths and on the rectangle's edge for even ones; match it.
    const double inset = (m_penWidth % 2 != 0) ? 0.5 : 0.0;
    m_painter->setPen(QPen(ToQColor(m_color), m_penWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    m_painter->setBrush(Qt::NoBrush);
    m_painter->drawRect(QRectF(QPointF(left + inset, top + inset), QPointF(right - inset, bottom - inset)));
}

void PainterCanvas::DrawLabel(int x, int y, int width, int height, std::string_view text, PenColor color)
{
    PaintLabel(*m_painter, x, y, width, height, text, color);
}

} // namespace fazorys
