#pragma once

#include "model/command_interpreter.h"
#include "model/command_log.h"
#include "model/command_note.h"
#include "model/vector_table.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace fazorys {

// The program's working state shared by every front end: the table, the
// command log and the decimal separator, with the replay of a log.
class Session : private CommandHost
{
public:
    explicit Session(std::string decimalSeparator = ".");

    VectorTable &table() { return m_table; }
    const VectorTable &table() const { return m_table; }
    CommandLog &log() { return m_log; }
    const CommandLog &log() const { return m_log; }

    const std::string &decimalSeparator() const { return m_separator; }
    void setDecimalSeparator(std::string separator) { m_separator = std::move(separator); }

    // The answer to "Jesteś pewny?"; without one, every question answers Yes.
    void setConfirm(std::function<bool()> confirm) { m_confirm = std::move(confirm); }

    // Called with the whole text of the log whenever the log is emptied (C,
    // and the opening of a log), so a front end that keeps undo steps can
    // keep it without copying every state of the log.
    void setLogDiscarded(std::function<void(std::string text)> discarded) { m_discarded = std::move(discarded); }

    // A typed line: appended to the log, then run. A line that would take
    // the log past its capacity is neither logged nor run (CapacityError),
    // so every log a session holds can be saved and opened again.
    void RunTypedLine(std::string_view line);

    // RunTypedLine in two halves, for a front end that asks the question of
    // C between them: the line is logged (or CapacityError), then run.
    void LogTypedLine(std::string_view line);

    // The most bytes the log's text may hold.
    std::size_t logCapacity() const { return m_capacity; }
    void setLogCapacity(std::size_t capacity) { m_capacity = capacity; }

    // Runs a line without logging it.
    void RunLine(std::string_view line);

    // Runs a typed line that is logged already, as RunLine does, and notes
    // what it did where the interpreter is silent (note()).
    void RunNotedLine(std::string_view line);

    // What the last typed line did where the interpreter is silent, or the
    // separator that refused a number of the last typed or opened line;
    // an open starts with none, and a front end clears it when it changes
    // what the note was about (an undo, a new scale).
    const CommandNote &note() const { return m_note; }
    void ClearNote() { m_note = {}; }

    // A link's angle markers once its log is open: those that do not find
    // both of their phasors are taken out of `markers` and noted (note(),
    // MarkerLeftOut), and returned for a front end that says each.
    std::vector<MarkerWithoutPhasor> LeaveOutLinkMarkers(std::vector<AngleMarker> &markers);

    // Opens a log: runs "c", makes `text` the log and runs its lines in
    // order, calling `afterLine` after each. A failing line or hook ends the
    // replay with its error; failedLine() then names the line (from 1).
    // After a C line in the text the rest goes on as if typed: later lines
    // are appended to the emptied log before they run. With `askFirst` false
    // the opening "c" clears without asking (a log opened at start-up).
    void OpenLog(std::string text, const std::function<void()> &afterLine, bool askFirst = true);

    // OpenLog in steps, for a front end that answers the question of a C
    // line asynchronously: BeginOpenLog runs "c" (or clears without asking)
    // and makes `text` the log; each StepReplay runs the next line and calls
    // `afterLine`. A failing step records failedLine(), ends the replay and
    // rethrows. OpenLog is BeginOpenLog and StepReplay until ReplayDone.
    void BeginOpenLog(std::string text, bool askFirst = true);
    bool ReplayDone() const { return m_replayNext >= m_replayCount; }
    // The line the next StepReplay runs.
    std::string_view NextReplayLine() const { return m_replaySource.Line(m_replayNext); }
    void StepReplay(const std::function<void()> &afterLine);
    // Ends a replay before its last line (nothing more runs). The replay's
    // copy of the text and its line index are given back.
    void EndReplay();
    // The bytes the replay holds beside the log: none once it has ended.
    std::size_t replayHeldBytes() const { return m_replaySource.HeldBytes(); }

    // Whether running `line` now would ask "Jesteś pewny?". The line is run
    // on a copy of the table by the interpreter itself, so the answer is the
    // interpreter's own dispatch; nothing of the session changes.
    bool LineAsksToClear(std::string_view line) const;

    // The line (from 1) at which the last OpenLog stopped, or 0.
    std::size_t failedLine() const { return m_failedLine; }

private:
    bool ConfirmClear() override;
    void ClearLog() override;
    void DiscardLog();

    VectorTable m_table;
    CommandLog m_log;
    std::string m_separator;
    std::function<bool()> m_confirm;
    std::function<void(std::string)> m_discarded;
    std::size_t m_failedLine = 0;
    CommandNote m_note;
    CommandLog m_replaySource; // the text being replayed, as it was opened
    std::size_t m_replayCount = 0;
    std::size_t m_replayNext = 0;
    std::size_t m_capacity = kLogCapacity;
    bool m_logClearedInReplay = false;
};

} // namespace fazorys
