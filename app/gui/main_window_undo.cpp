// The window's side of undo and redo: its controls' state in and out of the
// core's history, and every change that makes a step.
#include "app/gui/main_window.h"

#include "app/gui/qt_text.h"
#include "app/gui/spin_edit.h"
#include "app/gui/up_down.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>

namespace fazorys {

UndoState TForm1::CaptureState() const
{
    UndoState state;
    state.table = m_session.table();
    state.scaleU = skalau->text().toStdString();
    state.scaleI = skalai->text().toStdString();
    state.gridStepText = SpinEdit1->text().toStdString();
    state.upDownU = UpDown1->position();
    state.upDownI = UpDown2->position();
    state.gridStep = m_gridStep;
    state.grid = CheckSiatka->isChecked();
    state.axes = CheckOs->isChecked();
    state.angleMarkers = m_angleMarkers;
    state.values = values();
    return state;
}

void TForm1::RestoreState(const UndoState &state)
{
    m_undo->setRestoring(true);
    m_session.table() = state.table;
    m_session.ClearNote(); // the note was about the step undone
    m_logShownWhole = false; // undo sets the log box afresh
    skalau->setText(FromUtf8(state.scaleU));
    skalai->setText(FromUtf8(state.scaleI));
    UpDown1->setPosition(state.upDownU);
    UpDown2->setPosition(state.upDownI);
    SpinEdit1->blockSignals(true);
    SpinEdit1->setText(FromUtf8(state.gridStepText));
    SpinEdit1->blockSignals(false);
    m_gridStep = state.gridStep;
    CheckSiatka->setChecked(state.grid);
    CheckOs->setChecked(state.axes);
    m_angleMarkers = state.angleMarkers;
    SetValues(state.values);
    m_undo->setRestoring(false);
    m_historyIndex = -1;
    ShowLog();
    Guarded([this] { RedrawDiagram(); });
}

void TForm1::Undo()
{
    if (const std::optional<UndoState> state = m_undo->Undo())
        RestoreState(*state);
}

void TForm1::Redo()
{
    if (const std::optional<UndoState> state = m_undo->Redo())
        RestoreState(*state);
}

void TForm1::RecordStep(int mergeId, const std::function<void()> &change)
{
    if (!m_undo->Begin(CaptureState())) {
        change(); // part of the step being recorded, or of a restore
        return;
    }
    const auto finish = [&] { m_undo->Finish(mergeId, CaptureState()); };
    try {
        change();
    } catch (...) {
        finish(); // a failed command is a step too: it may have changed a slot, and it is logged
        throw;
    }
    finish();
}

} // namespace fazorys
