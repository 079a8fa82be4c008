#pragma once

#include "model/command_log.h"

#include <cstddef>
#include <memory>
#include <string>

namespace fazorys {

// What a step did to the log: the texts before and after it share their
// first `kept` bytes. A typed line keeps the whole earlier text and adds the
// line; C and an open keep nothing and hold both texts.
struct LogChange
{
    std::size_t kept = 0;
    std::string removed; // the rest of the text before the step
    std::string added;   // the rest of the text after it

    bool IsNone() const { return removed.empty() && added.empty(); }
    // Brings the log to the text before (undo) or after (redo) the step.
    void ApplyTo(CommandLog &log, bool undo) const;
};

// Follows one step's change of the log without copying the log: until the
// log is emptied a step only appends to it, so the text before is a prefix
// of the text after; once emptied, the text it held began with the text
// before the step.
class LogChangeRecorder
{
public:
    explicit LogChangeRecorder(const CommandLog &log)
        : m_log(log)
    {
    }

    // A step starts.
    void Begin();
    // The log was emptied while the step ran; `text` is all it held.
    void Discarded(std::string text);
    // The step has ended: what it did to the log.
    LogChange Finish();

    bool recording() const { return m_recording; }

private:
    const CommandLog &m_log;
    std::size_t m_lengthBefore = 0;
    bool m_recording = false;
    std::unique_ptr<std::string> m_discarded; // the log's text when the step first emptied it
};

} // namespace fazorys
