// The diagram for keyboard and screen-reader users: the Menu key and
// Shift+F10 open its context menu, and its accessible name and description
// (each phasor as the listing writes it) follow every repaint.
#include "window_fixture.h"

#include "app/gui/diagram_view.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QAction>
#include <QMenu>
#include <QTimer>

namespace fazorys {
namespace {

using AccessibilityTest = MainWindowTest;

TEST_F(AccessibilityTest, MenuKeyAndShiftF10OpenTheDiagramsMenu)
{
    for (const auto &[key, modifiers] :
         {std::pair{Qt::Key_Menu, Qt::NoModifier}, std::pair{Qt::Key_F10, Qt::ShiftModifier}}) {
        SCOPED_TRACE(key);
        QStringList shown;
        // The menu runs its own event loop: it is read and closed from inside it.
        QTimer::singleShot(0, form.get(), [&shown] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr) << "no menu open";
            for (QAction *action : menu->actions())
                shown << action->text();
            menu->close();
        });
        form->w->setFocus();
        QTest::keyClick(form->w, key, modifiers);
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_EQ(shown.first(), form->labelsAction->text());
        EXPECT_TRUE(shown.contains(form->fitAction->text()));
    }
}

TEST_F(AccessibilityTest, DiagramNamesEachPhasorWithItsValue)
{
    QAccessibleInterface *diagram = QAccessible::queryAccessibleInterface(form->w);
    ASSERT_NE(diagram, nullptr);
    EXPECT_EQ(diagram->text(QAccessible::Name), "Wykres wskazowy");
    EXPECT_EQ(diagram->text(QAccessible::Description), "");
    Type("U1 3 4 k");
    Type("I1 1 -1");
    QApplication::processEvents();
    EXPECT_EQ(diagram->text(QAccessible::Description),
              "U1= (3.00,4.00) 5.00* e^j 53.13; I1= (1.00,-1.00) 1.41* e^j -45.00");
    Type("k I1");
    QApplication::processEvents();
    EXPECT_EQ(diagram->text(QAccessible::Description), "U1= (3.00,4.00) 5.00* e^j 53.13");
}

} // namespace
} // namespace fazorys
