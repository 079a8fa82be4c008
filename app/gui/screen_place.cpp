#include "app/gui/screen_place.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace fazorys {

QRect FrameInside(const QRect &designedFrame, const QRect &available)
{
    const QSize size = designedFrame.size().boundedTo(available.size()).expandedTo(QSize(0, 0));
    const int x =
        std::clamp(designedFrame.x(), available.left(), std::max(available.left(), available.right() + 1 - size.width()));
    const int y =
        std::clamp(designedFrame.y(), available.top(), std::max(available.top(), available.bottom() + 1 - size.height()));
    return {QPoint(x, y), size};
}

namespace {

// The margins of a shown window's frame; none where no window manager drew one.
QMargins FrameMarginsOf(const QWidget &window)
{
    const QRect client = window.geometry();
    const QRect frame = window.frameGeometry();
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

// The margins a window not yet shown will get: those of another window in
// sight (the window manager frames the program's windows alike), or else a
// frame as the style draws one, title bar included.
QMargins ExpectedFrameMargins(const QWidget &window)
{
    for (const QWidget *other : QApplication::topLevelWidgets()) {
        if (other == &window || !other->isVisible() || other->windowType() == Qt::Popup ||
            other->windowType() == Qt::ToolTip)
            continue;
        const QMargins margins = FrameMarginsOf(*other);
        if (!margins.isNull())
            return margins;
    }
    const QStyle *style = window.style();
    const int border = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, &window);
    const int title = style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
    return {border, title + border, border, border};
}

struct Placement
{
    QRect frame;  // where the frame was put
    QSize client; // and the client size it was given
};

Placement Place(QWidget &window, QPoint framePlace, QSize clientSize, const QScreen &screen, const QMargins &margins)
{
    const QRect designed(framePlace, clientSize.grownBy(margins));
    const QRect frame = FrameInside(designed, screen.availableGeometry());
    const QSize client = frame.size().shrunkBy(margins).expandedTo(QSize(1, 1));
    window.setMinimumSize(window.minimumSize().boundedTo(client));
    window.resize(client);
    window.move(frame.topLeft()); // a top-level window's position is its frame's
    return {frame, client};
}

// Places a window again once the window manager has framed it, with the
// frame's real margins, unless it was moved or resized meanwhile by anyone
// else. Gone after that one look.
class PlaceWhenFramed : public QObject
{
public:
    PlaceWhenFramed(QWidget &window, QPoint framePlace, QSize clientSize, QScreen &screen, Placement placed)
        : QObject(&window)
        , m_window(window)
        , m_framePlace(framePlace)
        , m_clientSize(clientSize)
        , m_screen(&screen)
        , m_placed(placed)
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != &m_window)
            return false;
        switch (event->type()) {
        case QEvent::Show:
            // The frame may come after the window is shown: look once the
            // event loop has run.
            QMetaObject::invokeMethod(this, [this] { Look(); }, Qt::QueuedConnection);
            break;
        case QEvent::Move:
        case QEvent::Resize:
            Look();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void Look()
    {
        if (!m_window.isVisible())
            return;
        const QMargins margins = FrameMarginsOf(m_window);
        if (margins.isNull())
            return; // not framed yet
        const bool untouched = m_window.size() == m_placed.client && m_window.pos() == m_placed.frame.topLeft();
        m_window.removeEventFilter(this);
        deleteLater();
        if (untouched && m_screen)
            Place(m_window, m_framePlace, m_clientSize, *m_screen, margins);
    }

    QWidget &m_window;
    QPoint m_framePlace;
    QSize m_clientSize;
    QPointer<QScreen> m_screen;
    Placement m_placed;
};

} // namespace

void OpenInsideScreen(QWidget &window, QPoint framePlace, QSize clientSize, QScreen *screen)
{
    if (screen == nullptr)
        screen = QGuiApplication::screenAt(framePlace);
    if (screen == nullptr)
        screen = window.screen();
    if (screen == nullptr)
        return;
    if (window.isVisible()) {
        Place(window, framePlace, clientSize, *screen, FrameMarginsOf(window));
        return;
    }
    const Placement placed = Place(window, framePlace, clientSize, *screen, ExpectedFrameMargins(window));
    new PlaceWhenFramed(window, framePlace, clientSize, *screen, placed);
}

} // namespace fazorys
