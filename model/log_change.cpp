#include "model/log_change.h"

namespace fazorys {

void LogChange::ApplyTo(CommandLog &log, bool undo) const
{
    log.Truncate(kept);
    log.AppendText(undo ? removed : added);
}

void LogChangeRecorder::Begin()
{
    m_lengthBefore = m_log.Text().size();
    m_discarded.reset();
    m_recording = true;
}

void LogChangeRecorder::Discarded(std::string text)
{
    if (m_recording && !m_discarded)
        m_discarded = std::make_unique<std::string>(std::move(text));
}

LogChange LogChangeRecorder::Finish()
{
    m_recording = false;
    LogChange change;
    if (m_discarded) {
        change.removed = std::move(*m_discarded);
        change.removed.resize(m_lengthBefore);
        change.added = m_log.Text();
        m_discarded.reset();
    } else {
        change.kept = m_lengthBefore;
        change.added = m_log.Text().substr(m_lengthBefore);
    }
    return change;
}

} // namespace fazorys
