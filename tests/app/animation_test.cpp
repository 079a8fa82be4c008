// The animation of ωt in the window: "Animacja" and the time of a turn in
// both pictures' menus, the keys of the focused diagram, and a clock that
// keeps running over typed commands and stands while a modal box is open.
// Time is the test's own: the ticks read a clock the test sets.
#include "window_fixture.h"

#include "app/gui/diagram_view.h"
#include "app/gui/waveform_window.h"

#include <QAction>

namespace fazorys {
namespace {

class AnimationTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        form->setAnimationTime([this] { return now; });
    }

    // Lets `seconds` pass and the timer tick once.
    void Pass(double seconds)
    {
        now += static_cast<qint64>(seconds * 1e9);
        form->AnimationTick();
    }

    double Theta() const { return form->animationClock().degrees(); }
    PhaseView Shown() const { return form->paintedSettings().phase; }

    qint64 now = 0;
};

TEST_F(AnimationTest, BothMenusToggleTheClockAndOffIsTheStaticPicture)
{
    Type("U1 3 4");
    for (QWidget *view : {static_cast<QWidget *>(form->w), static_cast<QWidget *>(form->Form3->ws)}) {
        QStringList texts;
        for (QAction *action : view->actions())
            texts << action->text();
        EXPECT_TRUE(texts.contains("Animacja"));
        EXPECT_TRUE(texts.contains("Obrót w 2 s") && texts.contains("Obrót w 16 s"));
    }
    EXPECT_FALSE(form->animationAction->isChecked());
    EXPECT_TRUE(form->turnActions[1]->isChecked()) << "one turn in 4 s at start";
    const QImage still = form->w->image();
    const QString listing = Listing();

    form->animationAction->trigger();
    EXPECT_TRUE(form->animationClock().on());
    EXPECT_TRUE(form->animationTimerActive());
    EXPECT_EQ(Shown(), (PhaseView{true, 0}));
    Pass(1);
    EXPECT_EQ(Shown(), (PhaseView{true, 90}));
    EXPECT_EQ(Listing(), listing) << "the listing does not turn";

    form->animationAction->trigger();
    EXPECT_FALSE(form->animationClock().on());
    EXPECT_FALSE(form->animationTimerActive());
    EXPECT_EQ(Shown(), PhaseView{});
    EXPECT_EQ(form->w->image(), still);
    Pass(1);
    EXPECT_EQ(Shown(), PhaseView{});
}

TEST_F(AnimationTest, SpacePausesAndArrowsStepWhilePaused)
{
    form->animationAction->trigger();
    Pass(0.5); // 45°
    form->w->setFocus();
    QTest::keyClick(form->w, Qt::Key_Right);
    EXPECT_EQ(Theta(), 45) << "no step while running";

    QTest::keyClick(form->w, Qt::Key_Space);
    EXPECT_TRUE(form->animationClock().paused());
    EXPECT_FALSE(form->animationTimerActive());
    Pass(1);
    EXPECT_EQ(Theta(), 45);
    QTest::keyClick(form->w, Qt::Key_Right);
    QTest::keyClick(form->w, Qt::Key_Right);
    QTest::keyClick(form->w, Qt::Key_Left);
    EXPECT_EQ(Shown(), (PhaseView{true, 60}));

    QTest::keyClick(form->w, Qt::Key_Space);
    EXPECT_TRUE(form->animationTimerActive());
    Pass(0.5);
    EXPECT_EQ(Theta(), 105) << "resumed where it stood, the pause not counted";
}

TEST_F(AnimationTest, SpeedChoiceSetsTheTimeOfATurn)
{
    form->animationAction->trigger();
    form->turnActions[0]->trigger(); // "Obrót w 2 s"
    EXPECT_EQ(form->animationClock().secondsPerTurn(), 2);
    EXPECT_TRUE(form->turnActions[0]->isChecked());
    EXPECT_FALSE(form->turnActions[1]->isChecked());
    Pass(0.25);
    EXPECT_EQ(Theta(), 45);
    form->turnActions[3]->trigger(); // "Obrót w 16 s"
    Pass(2);
    EXPECT_EQ(Theta(), 90);
}

TEST_F(AnimationTest, TypedCommandsKeepTheAnimationGoingOverTheNewTable)
{
    form->BitBtn4Click(); // the waveforms turn with the diagram
    form->animationAction->trigger();
    Pass(0.5);
    Type("U1 3 4");
    EXPECT_TRUE(form->animationTimerActive());
    EXPECT_EQ(Shown(), (PhaseView{true, 45})) << "the repaint of the command shows the instant";
    Pass(0.5);
    EXPECT_EQ(Shown(), (PhaseView{true, 90}));
    EXPECT_FALSE(Listing().isEmpty());
    EXPECT_EQ(form->Form3->paintedSettings().phase, (PhaseView{true, 90}));
}

TEST_F(AnimationTest, TheClockStandsWhileAModalBoxIsOpen)
{
    form->animationAction->trigger();
    Pass(0.5);
    BoxAnswerer boxes({"OK"});
    boxes.setWhileOpen([this](qsizetype) {
        Pass(3);
        form->AdvanceAnimation(1);
        EXPECT_EQ(Theta(), 45);
    });
    Type("U2 7 x"); // the error box
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(Theta(), 45);
    EXPECT_TRUE(form->animationTimerActive());
    Pass(0.5);
    EXPECT_EQ(Theta(), 90) << "no jump once the box is closed";
}

} // namespace
} // namespace fazorys
