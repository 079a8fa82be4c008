// The animation of ωt: "Animacja" and the time of one turn in the diagram's
// and the waveforms' menus, the timer that moves the core's PhaseClock by
// the time measured between its ticks, and the keys of the focused diagram.
// A frame repaints the pictures only; the listing and the log never turn.
#include "app/gui/main_window.h"

#include "app/gui/diagram_view.h"
#include "app/gui/waveform_window.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QSignalBlocker>
#include <QTimer>

namespace fazorys {

namespace {

constexpr int kFrameMs = 16; // about 60 frames a second

} // namespace

void TForm1::BuildAnimationActions()
{
    auto *separator = new QAction(this);
    separator->setSeparator(true);
    animationAction = new QAction(this); // its text and the speeds' come from Retranslate
    animationAction->setCheckable(true); // off at every start
    auto *speeds = new QActionGroup(this);
    speeds->setExclusive(true);
    for (const int seconds : PhaseClock::kTurnSeconds) {
        auto *action = new QAction(speeds);
        action->setCheckable(true);
        action->setChecked(seconds == m_clock.secondsPerTurn());
        connect(action, &QAction::triggered, this, [this, seconds] {
            m_clock.SetSecondsPerTurn(seconds);
            AnimationChanged();
        });
        turnActions.push_back(action);
    }
    m_waveformView = Form3->ws;
    for (QWidget *view : {static_cast<QWidget *>(w), static_cast<QWidget *>(Form3->ws)}) {
        view->addAction(separator);
        view->addAction(animationAction);
        view->addActions(speeds->actions());
        view->installEventFilter(this); // Space, Left and Right
    }
    connect(animationAction, &QAction::toggled, this, [this](bool on) {
        if (on == m_clock.on())
            return;
        m_clock.SetOn(on);
        AnimationChanged();
        DrawAnimationFrame();
    });

    m_animationElapsed.start();
    m_animationNow = [this] { return m_animationElapsed.nsecsElapsed(); };
    m_animationTimer = new QTimer(this);
    m_animationTimer->setTimerType(Qt::PreciseTimer);
    m_animationTimer->setInterval(kFrameMs);
    connect(m_animationTimer, &QTimer::timeout, this, [this] { AnimationTick(); });
}

void TForm1::AnimationChanged()
{
    {
        const QSignalBlocker blocker(animationAction);
        animationAction->setChecked(m_clock.on());
    }
    for (std::size_t i = 0; i < turnActions.size(); ++i)
        turnActions[i]->setChecked(PhaseClock::kTurnSeconds[i] == m_clock.secondsPerTurn());
    if (!m_clock.running()) {
        m_animationTimer->stop();
    } else if (!m_animationTimer->isActive()) {
        m_lastTick = m_animationNow();
        m_animationTimer->start();
    }
}

void TForm1::AnimationTick()
{
    // The time since the last tick, however late this one comes; while a
    // modal box is open it is dropped, so the clock stands and does not
    // jump when the box closes.
    const qint64 now = m_animationNow();
    const double seconds = static_cast<double>(now - m_lastTick) / 1e9;
    m_lastTick = now;
    AdvanceAnimation(seconds);
}

void TForm1::AdvanceAnimation(double seconds)
{
    if (QApplication::activeModalWidget() != nullptr)
        return;
    if (m_clock.Advance(seconds))
        DrawAnimationFrame();
}

bool TForm1::animationTimerActive() const
{
    return m_animationTimer->isActive();
}

bool TForm1::AnimationKey(int key)
{
    bool acted = false;
    if (key == Qt::Key_Space)
        acted = m_clock.TogglePause();
    else if (key == Qt::Key_Left || key == Qt::Key_Right)
        acted = m_clock.Step(key == Qt::Key_Right ? +1 : -1);
    if (!acted)
        return false;
    AnimationChanged();
    DrawAnimationFrame();
    return true;
}

void TForm1::DrawAnimationFrame()
{
    m_paintedSettings.phase = m_clock.View();
    if (m_pictureDirty) {
        FlushPicture(); // a change waits to be shown: with its listing
    } else {
        PaintPicture(m_frameListing);
        w->setImage(m_canvas.image(), m_paintedSettings.pixelRatio);
    }
    Form3->ShowPhase(m_clock.View());
}

} // namespace fazorys
