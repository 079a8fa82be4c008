#pragma once

#include "model/vector_table.h"

#include <QString>
#include <QUndoCommand>

#include <functional>
#include <string>

namespace fazorys {

// Everything an undo step brings back: the table, the log and the settings.
struct WindowState
{
    VectorTable table;
    std::string logText;
    QString scaleU, scaleI, gridStepText;
    int upDown1 = 0, upDown2 = 0, gridStep = 0;
    bool grid = false, axes = false;

    bool operator==(const WindowState &) const = default;
};

// One undoable step: the window's state before and after it.
class StateStep : public QUndoCommand
{
public:
    StateStep(const QString &text, int mergeId, WindowState before, WindowState after,
              std::function<void(const WindowState &)> restore);

    void undo() override;
    void redo() override;
    int id() const override { return m_mergeId; }
    bool mergeWith(const QUndoCommand *other) override;

private:
    int m_mergeId;
    WindowState m_before, m_after;
    std::function<void(const WindowState &)> m_restore;
    bool m_done = true; // pushed after the change was made
};

} // namespace fazorys
