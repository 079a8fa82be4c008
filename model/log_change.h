#pragma once

#include "model/command_log.h"

#include <cstddef>
#include <memory>
#include <string>

namespace fazorys {

// A text of the log as undo steps hold it: an immutable text that steps
// share (never copied between them), followed by bytes of its own.
struct SharedLogText
{
    std::shared_ptr<const std::string> base; // null: no shared part
    std::string tail;

    std::size_t size() const { return (base ? base->size() : 0) + tail.size(); }
    bool empty() const { return size() == 0; }
    // Whether both hold the same bytes, however they are split.
    bool SameText(const SharedLogText &other) const;
    // Whether the text begins with `prefix`.
    bool StartsWith(const std::string &prefix) const;
    void AppendTo(CommandLog &log) const;
};

// What a step did to the log: the texts before and after it share their
// first `kept` bytes. A typed line keeps the whole earlier text and adds the
// line; C and an open keep nothing and hold both texts, shared with the
// texts of the steps around them where they are the same.
struct LogChange
{
    std::size_t kept = 0;
    SharedLogText removed; // the rest of the text before the step
    SharedLogText added;   // the rest of the text after it
    bool emptied = false;  // the step emptied the log (C, an open)

    bool IsNone() const { return removed.empty() && added.empty(); }
    // Whether the text after the step is the text before it.
    bool LeavesTextAsItWas() const { return removed.SameText(added); }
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
    // The step has ended: what it did to the log. The texts of an emptied
    // log share `shared` where they begin with it (or the text after is the
    // text before); any other text after the step is copied once.
    LogChange Finish(const std::shared_ptr<const std::string> &shared);

    bool recording() const { return m_recording; }

private:
    const CommandLog &m_log;
    std::size_t m_lengthBefore = 0;
    bool m_recording = false;
    std::unique_ptr<std::string> m_discarded; // the log's text when the step first emptied it
};

} // namespace fazorys
