#include "app/gui/window_state.h"

namespace fazorys {

StateStep::StateStep(const QString &text, int mergeId, WindowState before, WindowState after,
                     std::function<void(const WindowState &)> restore)
    : QUndoCommand(text)
    , m_mergeId(mergeId)
    , m_before(std::move(before))
    , m_after(std::move(after))
    , m_restore(std::move(restore))
{
}

void StateStep::undo()
{
    m_restore(m_before);
}

void StateStep::redo()
{
    // The first redo is the push itself: the change has already been made.
    if (m_done) {
        m_done = false;
        return;
    }
    m_restore(m_after);
}

bool StateStep::mergeWith(const QUndoCommand *other)
{
    // Keystrokes in the grid step box make one step.
    const auto *step = static_cast<const StateStep *>(other);
    m_after = step->m_after;
    return true;
}

} // namespace fazorys
