/*
 * Turns changes of the window into steps on a QUndoStack and puts recorded states back. RecordStep
 * hands a change to the recorder, which captures the state around it and pushes a StateStep with
 * both states and the log's change. Undo and redo call the step's restore function with one of the
 * two states. The recorder's settled state links the steps: it must be set at start-up and after
 * every restore, because the next step takes part of its starting state from it.
 */
#include "app/gui/window_state.h"

#include "app/gui/main_window.h"
#include "app/gui/spin_edit.h"
#include "app/gui/up_down.h"
#include "model/command_log.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QUndoStack>

namespace fazorys {

StateStep::StateStep(const QString &text, int mergeId, WindowState before, WindowState after, LogChange log,
                     Restore restore)
    : QUndoCommand(text)
    , m_mergeId(mergeId)
    , m_before(std::move(before))
    , m_after(std::move(after))
    , m_log(std::move(log))
    , m_restore(std::move(restore))
{
}

void StateStep::undo()
{
    m_restore(m_before, m_log, true);
}

void StateStep::redo()
{
    // The first redo is the push itself: the change has already been made.
    if (m_done) {
        // QUndoStack::push calls redo() at once; later calls restore the state after the step.
        m_done = false;
        return;
    }
    m_restore(m_after, m_log, false);
}

bool StateStep::mergeWith(const QUndoCommand *other)
{
    // Keystrokes in the grid step box make one step; they never touch the log.
    const auto *step = static_cast<const StateStep *>(other);
    // The stack asks only for commands with the same id, and not for id -1, so the cast above
    // relies on such ids being used by StateStep alone.
    if (!m_log.IsNone() || !step->m_log.IsNone())
        return false;
    // m_before stays: typing that takes the text from "1" to "12" to "123" is undone to "1" in one
    // go.
    m_after = step->m_after;
    return true;
}

UndoRecorder::UndoRecorder(QUndoStack *stack, const CommandLog &log, std::function<WindowState()> capture,
                           StateStep::Restore restore)
    : m_stack(stack)
    , m_capture(std::move(capture))
    , m_restore(std::move(restore))
    , m_logChange(log)
{
    // Qt ignores a limit set on a stack that already holds commands, so the recorder must be built
    // while it is empty.
    m_stack->setUndoLimit(kStepLimit);
}

void UndoRecorder::LogDiscarded(std::string text)
{
    m_logChange.Discarded(std::move(text));
}

void UndoRecorder::Settle(const WindowState &state)
{
    m_settled = state;
}

void UndoRecorder::Record(const QString &text, int mergeId, const std::function<void()> &change)
{
    // A nested call becomes part of the outer step, and handlers set off by a restore push
    // nothing.
    if (m_restoring || m_recording) {
        change();
        return;
    }
    WindowState before = m_capture();
    // An up-down clicked from 2 to 3 is already captured as 3; the settled value gives the 2 that
    // undo must return to. The fields not replaced here are taken as they stand now.
    before.upDown1 = m_settled.upDown1;
    before.upDown2 = m_settled.upDown2;
    before.gridStepText = m_settled.gridStepText;
    before.grid = m_settled.grid;
    before.axes = m_settled.axes;
    m_recording = true;
    m_logChange.Begin();

    const auto push = [&] {
        m_recording = false;
        LogChange log = m_logChange.Finish();
        WindowState after = m_capture();
        // Updated even when no step is pushed, and copied before after is moved away below.
        m_settled = after;
        // A change that leaves both state and log as they were makes no step.
        if (after == before && log.removed == log.added)
            return;
        m_stack->push(new StateStep(text, mergeId, std::move(before), std::move(after), std::move(log), m_restore));
    };
    try {
        change();
    } catch (...) {
        push(); // a failed command is a step too: it may have changed a slot, and it is logged
        throw;
    }
    push();
}

WindowState TForm1::CaptureState() const
{
    WindowState state;
    state.table = m_session.table();
    state.scaleU = skalau->text();
    state.scaleI = skalai->text();
    state.gridStepText = SpinEdit1->text();
    state.upDown1 = UpDown1->position();
    state.upDown2 = UpDown2->position();
    state.gridStep = m_gridStep;
    state.grid = CheckSiatka->isChecked();
    state.axes = CheckOs->isChecked();
    state.angleMarkers = m_angleMarkers;
    return state;
}

void TForm1::RestoreState(const WindowState &state, const LogChange &log, bool undo)
{
    // The setters below may run the controls' handlers; with this flag set, a Record they call
    // adds no step in the middle of an undo.
    m_undo->setRestoring(true);
    m_session.table() = state.table;
    log.ApplyTo(m_session.log(), undo);
    m_logShownWhole = false; // undo sets the log box afresh
    skalau->setText(state.scaleU);
    skalai->setText(state.scaleI);
    UpDown1->setPosition(state.upDown1);
    UpDown2->setPosition(state.upDown2);
    // Keeps the box from emitting changed while half the state is restored; m_gridStep is
    // therefore set directly below.
    SpinEdit1->blockSignals(true);
    SpinEdit1->setText(state.gridStepText);
    SpinEdit1->blockSignals(false);
    m_gridStep = state.gridStep;
    CheckSiatka->setChecked(state.grid);
    CheckOs->setChecked(state.axes);
    m_angleMarkers = state.angleMarkers;
    m_undo->setRestoring(false);
    // Makes the restored state the starting point of the next step.
    m_undo->Settle(state);
    m_historyIndex = -1;
    ShowLog();
    // Drawn last, when the table, the scales, the grid and the markers are all back.
    Guarded([this] { RedrawDiagram(); });
}

void TForm1::RecordStep(const QString &text, int mergeId, const std::function<void()> &change)
{
    m_undo->Record(text, mergeId, change);
}

} // namespace fazorys
