/*
 * Keeps a bounded position that two auto-repeating arrow buttons move by one. Clicks and the
 * public step methods share one private step, which emits clicked; setPosition and setRange clamp
 * silently, so code can set the position without setting off handlers.
 */
#include "app/gui/up_down.h"

#include <QToolButton>

#include <algorithm>

namespace fazorys {

UpDown::UpDown(QWidget *parent)
    : QWidget(parent)
    , m_up(new QToolButton(this))
    , m_down(new QToolButton(this))
{
    for (QToolButton *button : {m_up, m_down}) {
        button->setAutoRepeat(true); // holding an arrow repeats the step
        button->setFocusPolicy(Qt::NoFocus);
    }
    m_up->setObjectName(QStringLiteral("up"));
    m_down->setObjectName(QStringLiteral("down"));
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    setFocusPolicy(Qt::NoFocus);
    connect(m_up, &QToolButton::clicked, this, &UpDown::stepUp);
    connect(m_down, &QToolButton::clicked, this, &UpDown::stepDown);
}

void UpDown::setPosition(int position)
{
    m_position = std::clamp(position, m_minimum, m_maximum);
}

void UpDown::setRange(int minimum, int maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
    // Brings the position into the new range: 5 becomes 1 when the range turns to -1 to 1.
    setPosition(m_position);
}

void UpDown::stepUp()
{
    step(+1);
}

void UpDown::stepDown()
{
    step(-1);
}

void UpDown::step(int delta)
{
    const int next = m_position + delta;
    if (next < m_minimum || next > m_maximum)
        return;
    // Stored before the signal, so a handler may read the new position or set another one, as
    // SpinEdit does.
    m_position = next;
    emit clicked(delta > 0);
}

void UpDown::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The lower button takes the odd pixel: a height of 21 gives 10 and 11.
    const int half = height() / 2;
    m_up->setGeometry(0, 0, width(), half);
    m_down->setGeometry(0, half, width(), height() - half);
}

} // namespace fazorys
