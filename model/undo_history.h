#pragma once

#include "model/ac_quantities.h"
#include "model/angle_markers.h"
#include "model/log_change.h"
#include "model/vector_table.h"

#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace fazorys {

class CommandLog;

// What an undo step brings back besides the log: the phasors, the panel's
// settings as both front ends show them (texts in UTF-8), whether the
// magnitudes are peak or RMS values, and the angle markers.
struct UndoState
{
    VectorTable table;
    std::string scaleU, scaleI, gridStepText;
    int upDownU = 0, upDownI = 0, gridStep = 0;
    bool grid = false, axes = false;
    PhasorValues values = PhasorValues::Peak;
    std::vector<AngleMarker> angleMarkers;

    bool operator==(const UndoState &) const = default;
};

// The undo and redo history both front ends drive: each step holds the state
// before and after it and its change of the log. At most kStepLimit steps
// are kept, and the oldest are dropped while the history holds more than its
// byte budget, the newest step always kept (an open of a log at the log's
// capacity can be undone whatever the budget). Steps share the log texts
// they have in common: a text opened is held once, by the step that opened
// it and as the text before the next open.
//
// Up-downs, the grid step box and the check boxes have already moved when
// their handler runs, so their state before a step is the one they settled
// at after the last step.
class UndoHistory
{
public:
    // How many steps are kept; the oldest are dropped beyond it.
    static constexpr std::size_t kStepLimit = 1000;
    // A step that merges with no other.
    static constexpr int kNoMerge = -1;
    // The bytes the window's and the page's history hold at most: 256 MiB.
    // With the log's own text at its 64 MiB capacity, the text an open brings
    // and the file it was read from, the window stays well under 1 GB; the
    // page's memory (at most 2 GB, never given back) holds it beside an
    // open's other copies many times over. Either way the last two opens of
    // such a log can still be undone (each open holds only the text it
    // brought; the text before it is the last one's).
    static constexpr std::size_t kDefaultByteBudget = std::size_t{256} << 20;

    // The history of `log`, which undo and redo set back and forth, holding
    // at most `byteBudget` bytes.
    explicit UndoHistory(CommandLog &log, std::size_t byteBudget = kDefaultByteBudget);

    // The present state becomes the settled one (start-up, settings set
    // without a step).
    void Settle(const UndoState &state) { m_settled = state; }

    // A change starts, in state `now`. False, and nothing is recorded, while
    // another change is recorded or a step is restored: the change is then
    // part of that one.
    bool Begin(const UndoState &now);
    // The log was emptied while the change ran; `text` is all it held.
    void LogDiscarded(std::string text);
    // The change has ended in state `now` (also when it failed part-way: it
    // may have changed a slot, and it is logged). It becomes a step unless
    // it changed nothing; a step with the same merge id as the last one,
    // neither touching the log, merges into it (keystrokes in one box).
    void Finish(int mergeId, const UndoState &now);
    bool recording() const { return m_logChange.recording(); }

    // Set while a front end restores a state, so that the handlers its
    // controls run are no steps.
    bool restoring() const { return m_restoring; }
    void setRestoring(bool restoring) { m_restoring = restoring; }

    // Sets the log back to before the last step done, or forward to after
    // the next one, and gives the state to restore (then settled); nothing
    // while a change is recorded or when there is no such step.
    std::optional<UndoState> Undo();
    std::optional<UndoState> Redo();

    // Steps kept, and how many of them are done (the rest are undone).
    std::size_t size() const { return m_steps.size(); }
    std::size_t done() const { return m_done; }
    // What the history holds, in bytes: each log text once, however many
    // steps share it, and the states.
    std::size_t bytes() const { return m_bytes; }

private:
    struct Step
    {
        int mergeId = kNoMerge;
        UndoState before, after;
        LogChange log;
    };

    void Count(const Step &step, bool add);
    void Count(const SharedLogText &text, bool add);
    void DropOldest();

    CommandLog &m_log;
    const std::size_t m_byteBudget;
    std::deque<Step> m_steps;
    std::size_t m_done = 0;
    std::size_t m_bytes = 0;
    // How many of the steps' texts hold each shared text.
    std::unordered_map<const std::string *, std::size_t> m_holders;
    // The text the log was last set to whole: a step that empties the log
    // shares it as the start of the text it took away.
    std::shared_ptr<const std::string> m_shared;
    LogChangeRecorder m_logChange;
    UndoState m_settled, m_before;
    bool m_restoring = false;
};

} // namespace fazorys
