#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QScreen;
class QWidget;

namespace fazorys {

// Where a window's frame goes in a screen's free area `available`: the
// designed frame where it lies inside; otherwise it is moved inside, and
// only then shrunk, in each direction, where it is still larger than the area.
QRect FrameInside(const QRect &designedFrame, const QRect &available);

// Opens a top-level window inside the free area of `screen` (by default the
// screen under the designed place): the frame's top-left at `framePlace` and
// the client area `clientSize` where that fits, moved and shrunk by
// FrameInside where it does not. The frame's margins are the window's own
// when it is shown; before that, those of another window in sight, or else
// the frame the style draws, and the window is placed again with its real
// margins once the window manager has framed it (unless something else has
// moved or resized it meanwhile). A minimum size that would not fit is
// lowered to the size the window gets. Every top-level window of the program
// opens through this.
void OpenInsideScreen(QWidget &window, QPoint framePlace, QSize clientSize, QScreen *screen = nullptr);

} // namespace fazorys
