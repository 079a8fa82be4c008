#include "app/gui/diagram_view.h"

#include "view/scaled_canvas.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

namespace fazorys {

double DevicePixelRatioOf(const QWidget &widget)
{
    return ClampedPixelRatio(widget.devicePixelRatioF());
}

DiagramView::DiagramView(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
}

void DiagramView::keyPressEvent(QKeyEvent *event)
{
    const bool menuKey = event->key() == Qt::Key_Menu && event->modifiers() == Qt::NoModifier;
    const bool shiftF10 = event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier;
    if (!menuKey && !shiftF10) {
        QWidget::keyPressEvent(event);
        return;
    }
    const QPoint at(8, 8);
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, mapToGlobal(at));
    QCoreApplication::sendEvent(this, &menu);
}

void DiagramView::setImage(const QImage &image, double pixelRatio)
{
    m_image = image;
    m_image.setDevicePixelRatio(pixelRatio);
    m_ratioChangeSignalled = false;
    update();
}

void DiagramView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Whatever the picture does not cover (it always has the control's size
    // after a repaint) stays the window's colour.
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.drawImage(0, 0, m_image);
    // Qt magnifies a picture of another ratio, blurred; ask once for a new
    // one, from the event loop rather than from inside this paint.
    if (!m_image.isNull() && !m_ratioChangeSignalled && m_image.devicePixelRatio() != DevicePixelRatioOf(*this)) {
        m_ratioChangeSignalled = true;
        QMetaObject::invokeMethod(this, &DiagramView::pixelRatioChanged, Qt::QueuedConnection);
    }
}

void DiagramView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    emit resized();
}

} // namespace fazorys
