// The windows on a screen smaller than they were designed for. This program
// runs once for each screen (tests/app/CMakeLists.txt gives the offscreen
// platform a screen of 1366 x 768, 1280 x 720 or 1024 x 768 pixels, and
// QT_SCALE_FACTOR=2 on 1366 x 768: 683 x 384 pixels): each window opens
// wholly inside the screen, as large as designed where that fits, and every
// control of the left panel can be brought into sight.
#include "window_fixture.h"

#include "app/gui/calculations_window.h"
#include "app/gui/diagram_view.h"
#include "app/gui/waveform_window.h"

#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace fazorys {
namespace {

using SmallScreenTest = MainWindowTest;

QMargins FrameMargins(const QWidget &window)
{
    const QRect client = window.geometry();
    const QRect frame = window.frameGeometry();
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

TEST_F(SmallScreenTest, BothWindowsOpenInsideTheScreenAsLargeAsFits)
{
    form->BitBtn4->click();
    QApplication::processEvents();
    ASSERT_TRUE(form->Form3->isVisible());
    QScreen *screen = form->screen();
    const QRect available = screen->availableGeometry();
    RecordProperty("screen", QStringLiteral("%1x%2 at %3 device pixels a pixel")
                                 .arg(available.width())
                                 .arg(available.height())
                                 .arg(screen->devicePixelRatio())
                                 .toStdString());
    RecordProperty("main window", QStringLiteral("%1x%2").arg(form->width()).arg(form->height()).toStdString());
    RecordProperty("waveforms", QStringLiteral("%1x%2").arg(form->Form3->width()).arg(form->Form3->height()).toStdString());
    ASSERT_FALSE(available.contains(QRect(QPoint(0, 1), QSize(1366, 745).grownBy(FrameMargins(*form)))))
        << "a screen smaller than the designed main window: " << available.width() << "x" << available.height();
    struct Window
    {
        QWidget *window;
        QRect designedClient;
    };
    for (const Window &w : {Window{form.get(), {0, 1, 1366, 745}}, Window{form->Form3, {748, 182, 942, 822}}}) {
        SCOPED_TRACE(w.window->objectName().toStdString());
        EXPECT_EQ(w.window->screen(), screen);
        const QRect frame = w.window->frameGeometry();
        EXPECT_TRUE(available.contains(frame))
            << "frame at (" << frame.x() << ", " << frame.y() << ") " << frame.width() << "x" << frame.height();
        // Shrunk only where the designed size does not fit.
        const QMargins margins = FrameMargins(*w.window);
        EXPECT_EQ(w.window->width(), std::min(w.designedClient.width(),
                                              available.width() - margins.left() - margins.right()));
        EXPECT_EQ(w.window->height(), std::min(w.designedClient.height(),
                                               available.height() - margins.top() - margins.bottom()));
        // Its least size fits the screen too.
        EXPECT_LE(w.window->minimumWidth(), available.width() - margins.left() - margins.right());
        EXPECT_LE(w.window->minimumHeight(), available.height() - margins.top() - margins.bottom());
    }
    // The waveforms were drawn at the size their window opened at.
    EXPECT_EQ(form->Form3->ws->size(), form->Form3->size());
    EXPECT_EQ(form->Form3->paintedSettings().width, form->Form3->width());
    EXPECT_EQ(form->Form3->paintedSettings().height, form->Form3->height());
}

TEST_F(SmallScreenTest, TheCalculationsOpenInsideTheScreen)
{
    Type("U1 230 0 b");
    Type("I1 10 -36.87 b");
    form->setAngleChooser([](const QStringList &) { return AngleMarker{"U1", "I1"}; });
    form->angleAction->trigger();
    form->calculationsAction->trigger();
    QApplication::processEvents();
    CalculationsWindow *window = form->Form4;
    ASSERT_TRUE(window->isVisible());
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::Tool));
    const QRect available = form->screen()->availableGeometry();
    EXPECT_EQ(window->screen(), form->screen());
    const QRect frame = window->frameGeometry();
    EXPECT_TRUE(available.contains(frame))
        << "frame at (" << frame.x() << ", " << frame.y() << ") " << frame.width() << "x" << frame.height();
    const QMargins margins = FrameMargins(*window);
    EXPECT_LE(window->minimumWidth(), available.width() - margins.left() - margins.right());
    EXPECT_LE(window->minimumHeight(), available.height() - margins.top() - margins.bottom());
    // Resizable: it grows and shrinks with its frame.
    EXPECT_NE(window->minimumSize(), window->maximumSize());
    // The triangles are drawn at the screen's device pixel ratio.
    const double ratio = window->trianglesView->devicePixelRatioF();
    EXPECT_EQ(window->trianglesView->image().size(), window->trianglesView->size() * ratio);
}

TEST_F(SmallScreenTest, EveryControlOfThePanelCanBeScrolledIntoSight)
{
    QScrollArea *scroll = form->Panel1Scroll;
    const int panelHeight = form->Panel1->minimumHeight();
    EXPECT_EQ(scroll->verticalScrollBar()->isVisible(), scroll->viewport()->height() < panelHeight)
        << "the panel scrolls exactly when its view is lower than its controls";
    const QRect view(scroll->viewport()->mapToGlobal(QPoint(0, 0)), scroll->viewport()->size());
    EXPECT_TRUE(form->screen()->availableGeometry().contains(view))
        << "the panel's view, " << view.height() << " pixels high from " << view.y() << ", lies inside the screen";
    for (QWidget *control : form->Panel1->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (control->isVisible()) {
            EXPECT_TRUE(ReachableInPanel(*form, control));
        }
    }
    // Tabbing to a control out of sight scrolls it into sight.
    scroll->verticalScrollBar()->setValue(0);
    form->komenda->setFocus();
    for (int tabs = 0; tabs < 10 && !form->BitBtn3->hasFocus(); ++tabs)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(form->BitBtn3->hasFocus());
    const QRect shown(form->BitBtn3->mapTo(scroll->viewport(), QPoint(0, 0)), form->BitBtn3->size());
    EXPECT_TRUE(scroll->viewport()->rect().contains(shown)) << "Instrukcja in sight once it has the focus";
}

} // namespace
} // namespace fazorys
