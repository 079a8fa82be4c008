/*
 * Carries out Canvas calls on a QPainter, using the project's geometry functions to clip and place
 * the strokes before Qt draws them. Pen colour, pen width and current point are kept here and
 * turned into a QPen at each stroke. The painter's state is saved on construction and restored on
 * destruction.
 */
#include "tests/support/painter_canvas.h"

#include "view/qt/label_text.h"
#include "view/vector_geometry.h"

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
    // PenColor holds red in the lowest byte, then green, then blue: 0x0000FF is pure red.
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
    // Qt treats a pen of width 0 as a cosmetic one-pixel pen whatever the transform, so the width
    // is kept at 1 or more.
    m_penWidth = std::max(width, 1);
}

void PainterCanvas::MoveTo(int x, int y)
{
    m_curX = x;
    m_curY = y;
}

void PainterCanvas::LineTo(int x, int y)
{
    const std::optional<VectorLine> line = VisibleLine(m_curX, m_curY, x, y, m_penWidth, m_width, m_height);
    // The current point moves even when nothing is visible, so the next segment of a polyline
    // starts from the right place.
    m_curX = x;
    m_curY = y;
    if (!line)
        return;
    m_painter->setPen(QPen(ToQColor(m_color), m_penWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    m_painter->drawLine(QLineF(line->x0, line->y0, line->x1, line->y1));
}

void PainterCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    const std::optional<VectorFrame> frame = FrameOf(x1, y1, x2, y2, m_penWidth, m_width, m_height);
    if (!frame)
        return;
    // The white fill covers the frame's whole outer area and goes first, since it would otherwise
    // paint over the outline.
    m_painter->fillRect(QRectF(QPointF(frame->left, frame->top), QPointF(frame->right, frame->bottom)), Qt::white);
    // Mitred joins keep the corners square, where the round joins used for lines would cut them.
    m_painter->setPen(QPen(ToQColor(m_color), m_penWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    m_painter->setBrush(Qt::NoBrush);
    m_painter->drawRect(
        QRectF(QPointF(frame->strokeLeft, frame->strokeTop), QPointF(frame->strokeRight, frame->strokeBottom)));
}

void PainterCanvas::DrawLabel(int x, int y, int width, int height, std::string_view text, PenColor color)
{
    PaintLabel(*m_painter, x, y, width, height, text, color);
}

} // namespace fazorys
