#pragma once

#include "model/angle_markers.h"
#include "model/log_change.h"
#include "model/vector_table.h"

#include <QString>
#include <QUndoCommand>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QUndoStack;

namespace fazorys {

class CommandLog;

// The phasors and the settings an undo step brings back. The log is not in
// it: a step keeps only what it changed of the log (LogChange).
struct WindowState
{
    VectorTable table;
    QString scaleU, scaleI, gridStepText;
    int upDown1 = 0, upDown2 = 0, gridStep = 0;
    bool grid = false, axes = false;
    std::vector<AngleMarker> angleMarkers;

    bool operator==(const WindowState &) const = default;
};

// One undoable step: the window's state before and after it, and its change
// of the log.
class StateStep : public QUndoCommand
{
public:
    using Restore = std::function<void(const WindowState &, const LogChange &, bool undo)>;

    StateStep(const QString &text, int mergeId, WindowState before, WindowState after, LogChange log, Restore restore);

    void undo() override;
    void redo() override;
    int id() const override { return m_mergeId; }
    bool mergeWith(const QUndoCommand *other) override;

    // The bytes of log text the step keeps.
    std::size_t LogBytes() const { return m_log.removed.size() + m_log.added.size(); }

private:
    int m_mergeId;
    WindowState m_before, m_after;
    LogChange m_log;
    Restore m_restore;
    bool m_done = true; // pushed after the change was made
};

// Records the window's changes as undo steps. Up-downs, the grid step box
// and the check boxes have already moved when their handler runs, so their
// state before a step is the one they settled at after the last step.
class UndoRecorder
{
public:
    // How many steps are kept; the oldest are dropped beyond it.
    static constexpr int kStepLimit = 1000;

    UndoRecorder(QUndoStack *stack, const CommandLog &log, std::function<WindowState()> capture,
                 StateStep::Restore restore);

    // Runs a change as one undo step (also when it fails part-way). Inside
    // a restore it only runs the change.
    void Record(const QString &text, int mergeId, const std::function<void()> &change);

    // The log was emptied while a change ran; `text` is all it held.
    void LogDiscarded(std::string text);

    // The window's present state becomes the settled one (start-up, a
    // restore).
    void Settle(const WindowState &state);
    void Settle() { Settle(m_capture()); }

    bool restoring() const { return m_restoring; }
    void setRestoring(bool restoring) { m_restoring = restoring; }

private:
    QUndoStack *m_stack;
    std::function<WindowState()> m_capture;
    StateStep::Restore m_restore;
    WindowState m_settled;
    bool m_restoring = false;
    bool m_recording = false;
    LogChangeRecorder m_logChange;
};

} // namespace fazorys
