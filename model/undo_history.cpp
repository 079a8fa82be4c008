/*
 * Records each change as a step between Begin and Finish, and walks the steps with Undo and Redo.
 * m_done splits the deque: steps below it are done, those from it on can be redone. Every step is
 * counted into m_bytes when stored and out again before it is dropped or altered, so the total
 * stays exact without a recount. m_shared follows the log's whole text, so that successive steps
 * can hold it in common.
 */
#include "model/undo_history.h"

#include "model/command_log.h"

namespace fazorys {

namespace {

// The bytes a state holds beyond its own size.
std::size_t HeldBytes(const UndoState &state)
{
    // Sizes rather than capacities, so that a copy or move of the state counts the same.
    std::size_t bytes = state.scaleU.size() + state.scaleI.size() + state.gridStepText.size();
    for (const AngleMarker &marker : state.angleMarkers)
        bytes += sizeof(AngleMarker) + marker.from.size() + marker.to.size();
    return bytes;
}

} // namespace

UndoHistory::UndoHistory(CommandLog &log, std::size_t byteBudget)
    : m_log(log)
    , m_byteBudget(byteBudget)
    , m_logChange(log)
{
}

bool UndoHistory::Begin(const UndoState &now)
{
    if (m_restoring || recording())
        return false;
    m_before = now;
    // These fields come from the settled state; the table, scale texts, gridStep and markers are
    // taken from `now` as passed.
    m_before.upDownU = m_settled.upDownU;
    m_before.upDownI = m_settled.upDownI;
    m_before.gridStepText = m_settled.gridStepText;
    m_before.grid = m_settled.grid;
    m_before.axes = m_settled.axes;
    m_before.values = m_settled.values; // a radio item has moved when its handler runs
    m_logChange.Begin();
    return true;
}

void UndoHistory::LogDiscarded(std::string text)
{
    m_logChange.Discarded(std::move(text));
}

void UndoHistory::Finish(int mergeId, const UndoState &now)
{
    // Only a caller whose Begin returned true may call this: a nested one would pass this test and
    // end the outer change.
    if (!recording())
        return;
    // Needs m_shared as it was before this change, so it runs ahead of the update below.
    LogChange log = m_logChange.Finish(m_shared);
    m_settled = now;
    // Returning here leaves the undone steps in place, so a change without effect doesn't cost the
    // redo.
    if (now == m_before && log.LeavesTextAsItWas())
        return;
    // A new step drops the steps undone before it.
    while (m_steps.size() > m_done) {
        Count(m_steps.back(), false);
        m_steps.pop_back();
    }
    if (log.emptied)
        m_shared = log.added.base;
    // The merged step keeps its first `before` and takes the newest `after`: 1 to 2 and then 2 to
    // 3 become one step from 1 to 3.
    if (mergeId != kNoMerge && !m_steps.empty() && m_steps.back().mergeId == mergeId && m_steps.back().log.IsNone() &&
        log.IsNone()) {
        Step &last = m_steps.back();
        // Counted out with the old `after` and in again with the new one, as their sizes may
        // differ.
        Count(last, false);
        last.after = now;
        Count(last, true);
    } else {
        m_steps.push_back(Step{mergeId, std::move(m_before), now, std::move(log)});
        Count(m_steps.back(), true);
        while (m_steps.size() > kStepLimit)
            DropOldest();
        while (m_bytes > m_byteBudget && m_steps.size() > 1)
            DropOldest();
    }
    // Set after the drops at the front, which shift every index.
    m_done = m_steps.size();
    // A text no step holds any longer is not kept for sharing.
    if (m_shared && m_holders.find(m_shared.get()) == m_holders.end())
        m_shared.reset();
}

std::optional<UndoState> UndoHistory::Undo()
{
    if (recording() || m_done == 0)
        return std::nullopt;
    // With three steps done, this takes index 2 and leaves two done; the step stays in the deque
    // for Redo.
    const Step &step = m_steps[--m_done];
    step.log.ApplyTo(m_log, true);
    if (step.log.emptied && step.log.removed.base)
        m_shared = step.log.removed.base;
    m_settled = step.before;
    return step.before;
}

std::optional<UndoState> UndoHistory::Redo()
{
    if (recording() || m_done == m_steps.size())
        return std::nullopt;
    const Step &step = m_steps[m_done++];
    step.log.ApplyTo(m_log, false);
    if (step.log.emptied && step.log.added.base)
        m_shared = step.log.added.base;
    m_settled = step.after;
    return step.after;
}

void UndoHistory::Count(const Step &step, bool add)
{
    // sizeof(Step) covers both states' fixed parts, and HeldBytes adds their texts and markers.
    const std::size_t bytes = sizeof(Step) + HeldBytes(step.before) + HeldBytes(step.after);
    m_bytes = add ? m_bytes + bytes : m_bytes - bytes;
    Count(step.log.removed, add);
    Count(step.log.added, add);
}

void UndoHistory::Count(const SharedLogText &text, bool add)
{
    m_bytes = add ? m_bytes + text.tail.size() : m_bytes - text.tail.size();
    if (!text.base)
        return;
    const std::string *base = text.base.get();
    if (add) {
        // Only the first holder adds the text's size: two holders of a 1000-byte text add 1000 in
        // all, and it is subtracted when the second lets go.
        if (m_holders[base]++ == 0)
            m_bytes += base->size();
    } else {
        const auto found = m_holders.find(base);
        if (--found->second == 0) {
            m_bytes -= base->size();
            // Erased while the step still owns the text, so no entry outlives its address, which a
            // later text could reuse.
            m_holders.erase(found);
        }
    }
}

// Leaves m_done alone; Finish sets it once its drops are over.
void UndoHistory::DropOldest()
{
    Count(m_steps.front(), false);
    m_steps.pop_front();
}

} // namespace fazorys
