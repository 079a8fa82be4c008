#include "app/gui/group_box.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace fazorys {

namespace {

// The caption starts this far in from the frame's left edge.
constexpr int kTitleIndent = 8;
// Room on each side of the caption where the frame's line is left out.
constexpr int kTitleGap = 2;

} // namespace

GroupBox::GroupBox(const QString &title, QWidget *parent)
    : QWidget(parent)
    , m_title(title)
{
}

void GroupBox::setTitle(const QString &title)
{
    if (title == m_title)
        return;
    m_title = title;
    update();
}

int GroupBox::neededWidth() const
{
    // The caption, the gap after it and the frame's two lines.
    return kTitleIndent + QFontMetrics(font()).horizontalAdvance(m_title) + kTitleGap + 2;
}

QRect GroupBox::titleRect() const
{
    const QFontMetrics metrics(font());
    return {kTitleIndent, 0, metrics.horizontalAdvance(m_title), metrics.height()};
}

QRect GroupBox::frameRect() const
{
    const int top = QFontMetrics(font()).height() / 2;
    return rect().adjusted(0, top, 0, 0);
}

void GroupBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // An etched frame: a dark line with a light one beside it.
    const QRect frame = frameRect().adjusted(0, 0, -1, -1);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
    painter.setPen(palette().color(QPalette::Light));
    painter.drawRect(frame.adjusted(1, 1, 0, 0));

    const QRect title = titleRect();
    painter.fillRect(title.adjusted(-kTitleGap, 0, kTitleGap, 0), palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(title, Qt::AlignLeft | Qt::AlignVCenter, m_title);
}

} // namespace fazorys
