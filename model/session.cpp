/*
 * Keeps the table and the command log in step while lines are typed or a whole log is replayed. A
 * typed line is logged first and run second, so a line that fails to run stays in the log. A
 * replay runs from its own copy of the text, because a C line empties the log in the middle of it.
 * The interpreter calls back into the session to ask about clearing and to clear the log.
 */
#include "model/session.h"

#include "text/errors.h"

namespace fazorys {

Session::Session(std::string decimalSeparator)
    : m_separator(std::move(decimalSeparator))
{
}

void Session::RunTypedLine(std::string_view line)
{
    LogTypedLine(line);
    RunNotedLine(line);
}

void Session::RunNotedLine(std::string_view line)
{
    // Taken before the run, which changes the table: afterwards a phasor that K has just deleted
    // would look deleted all along.
    m_note = NoteBeforeRunning(m_table, line);
    try {
        RunLine(line);
    } catch (const ConversionError &e) {
        m_note = NoteOfRefusedWord(e.word(), m_separator);
        throw;
    }
}

void Session::LogTypedLine(std::string_view line)
{
    // Appending adds the line and at most one line break.
    if (m_log.Text().size() + line.size() + 2 > m_capacity)
        throw CapacityError();
    m_log.Append(line);
}

void Session::RunLine(std::string_view line)
{
    ExecuteCommand(m_table, line, m_separator, *this);
}

std::vector<MarkerWithoutPhasor> Session::LeaveOutLinkMarkers(std::vector<AngleMarker> &markers)
{
    std::vector<MarkerWithoutPhasor> left = TakeMarkersWithoutPhasors(m_table, markers);
    if (!left.empty())
        m_note = NoteOfMarkersLeftOut(left);
    return left;
}

void Session::OpenLog(std::string text, const std::function<void()> &afterLine, bool askFirst)
{
    BeginOpenLog(std::move(text), askFirst);
    while (!ReplayDone())
        StepReplay(afterLine);
}

void Session::BeginOpenLog(std::string text, bool askFirst)
{
    m_failedLine = 0;
    m_note = {};
    EndReplay();
    if (askFirst) {
        RunLine("c");
    } else {
        m_table.DeactivateAll();
        DiscardLog();
    }
    m_log.SetText(std::move(text));
    m_replaySource = m_log;
    m_replayCount = m_replaySource.LineCount();
    m_replayNext = 0;
    // Reset last, because the opening "c" above may have set it through ClearLog.
    m_logClearedInReplay = false;
}

void Session::StepReplay(const std::function<void()> &afterLine)
{
    if (ReplayDone())
        return;
    const std::size_t i = m_replayNext++;
    const std::string_view line = m_replaySource.Line(i);
    try {
        if (m_logClearedInReplay)
            m_log.Append(line);
        RunLine(line);
        if (afterLine)
            afterLine();
    } catch (const ConversionError &e) {
        m_note = NoteOfRefusedWord(e.word(), m_separator);
        m_failedLine = i + 1;
        EndReplay();
        throw;
    } catch (...) {
        m_failedLine = i + 1;
        EndReplay();
        throw;
    }
    if (ReplayDone())
        EndReplay();
}

void Session::EndReplay()
{
    m_replaySource.Release();
    m_replayCount = 0;
    m_replayNext = 0;
}

namespace {

// A host that only notes whether the question was asked.
class AskProbe final : public CommandHost
{
public:
    bool asked = false;
    bool ConfirmClear() override
    {
        asked = true;
        // Answering No refuses the clearing; the question itself is all that is wanted.
        return false;
    }
    void ClearLog() override { }
};

} // namespace

bool Session::LineAsksToClear(std::string_view line) const
{
    // Only a line with a C in it can be the command C; any other skips the run.
    if (line.find_first_of("cC") == std::string_view::npos)
        return false;
    VectorTable scratch = m_table;
    AskProbe probe;
    try {
        ExecuteCommand(scratch, line, m_separator, probe);
    } catch (const std::exception &) {
        // A command that fails asks nothing.
    }
    return probe.asked;
}

bool Session::ConfirmClear()
{
    return m_confirm ? m_confirm() : true;
}

void Session::DiscardLog()
{
    // The text is taken out even when nobody listens, since taking it is what empties the log.
    std::string text = m_log.TakeText();
    if (m_discarded)
        m_discarded(std::move(text));
}

void Session::ClearLog()
{
    DiscardLog();
    m_logClearedInReplay = true;
}

} // namespace fazorys
