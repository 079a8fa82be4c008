#include "app/gui/diagram_view.h"

#include <QPainter>

namespace fazorys {

DiagramView::DiagramView(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void DiagramView::setImage(const QImage &image)
{
    m_image = image;
    update();
}

void DiagramView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Whatever the picture does not cover (it always has the control's size
    // after a repaint) stays the window's colour.
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.drawImage(0, 0, m_image);
}

void DiagramView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    emit resized();
}

} // namespace fazorys
