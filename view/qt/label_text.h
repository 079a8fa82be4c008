#pragma once

#include "view/canvas.h"
#include "view/scaled_canvas.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRect>
#include <QString>

#include <string_view>

namespace fazorys {

// Draws a phasor's name in its box, the same way on every Qt surface.
inline void PaintLabel(QPainter &painter, int x, int y, int width, int height, std::string_view text, PenColor color)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(LabelFontPixelsFor(height)); // 13 in a 14-pixel box
    font.setBold(true);
    painter.save();
    painter.setFont(font);
    painter.setPen(QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF));
    painter.drawText(QRect(x, y, width, height), Qt::AlignCenter | Qt::TextDontClip,
                     QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    painter.restore();
}

} // namespace fazorys
