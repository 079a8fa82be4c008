#include "model/session.h"

#include "text/errors.h"

namespace fazorys {

Session::Session(std::string decimalSeparator)
    : m_separator(std::move(decimalSeparator))
{
}

void Session::RunTypedLine(std::string_view line)
{
    // Appending adds the line and at most one line break.
    if (m_log.Text().size() + line.size() + 2 > m_capacity)
        throw CapacityError();
    m_log.Append(line);
    RunLine(line);
}

void Session::RunLine(std::string_view line)
{
    ExecuteCommand(m_table, line, m_separator, *this);
}

void Session::OpenLog(std::string text, const std::function<void()> &afterLine, bool askFirst)
{
    m_failedLine = 0;
    if (askFirst) {
        RunLine("c");
    } else {
        m_table.DeactivateAll();
        DiscardLog();
    }
    m_log.SetText(std::move(text));
    const CommandLog source = m_log;
    const std::size_t count = source.LineCount();
    m_logClearedInReplay = false;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string_view line = source.Line(i);
        try {
            if (m_logClearedInReplay)
                m_log.Append(line);
            RunLine(line);
            if (afterLine)
                afterLine();
        } catch (...) {
            m_failedLine = i + 1;
            throw;
        }
    }
}

bool Session::ConfirmClear()
{
    return m_confirm ? m_confirm() : true;
}

void Session::DiscardLog()
{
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
