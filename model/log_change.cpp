/*
 * Records what one step does to the command log as a change that can be undone and redone, sharing
 * text between steps where possible. The recorder notes the log's length, keeps the text the log
 * held if it is emptied, and finally turns both into a LogChange. Applying it cuts the log to the
 * common prefix and appends the wanted side. Begin must precede the step's first change to the
 * log.
 */
#include "model/log_change.h"

#include <algorithm>
#include <string_view>

namespace fazorys {

namespace {

std::string_view BaseOf(const SharedLogText &text)
{
    return text.base ? std::string_view(*text.base) : std::string_view();
}

// Whether the bytes of a1 a2 begin with those of b1 b2 (no longer than them).
bool BeginsWith(std::string_view a1, std::string_view a2, std::string_view b1, std::string_view b2)
{
    std::size_t a = 0, b = 0; // positions in the joined texts
    const std::size_t end = b1.size() + b2.size();
    while (b < end) {
        const std::string_view x = a < a1.size() ? a1.substr(a) : a2.substr(a - a1.size());
        const std::string_view y = b < b1.size() ? b1.substr(b) : b2.substr(b - b1.size());
        const std::size_t n = std::min(x.size(), y.size());
        // n is 0 only when the first text has run out. With "ab" + "cd" against "abc", the passes
        // compare 2 bytes, then 1.
        if (n == 0 || x.compare(0, n, y, 0, n) != 0)
            return false;
        a += n;
        b += n;
    }
    return true;
}

// `text` held by a step: sharing `shared` when it begins with it.
SharedLogText Share(std::string text, const std::shared_ptr<const std::string> &shared)
{
    SharedLogText held;
    // An empty shared text would match every text and share nothing, so it is passed over.
    if (shared && !shared->empty() && text.size() >= shared->size() && text.compare(0, shared->size(), *shared) == 0) {
        held.base = shared;
        held.tail = text.substr(shared->size());
    } else if (!text.empty()) {
        held.base = std::make_shared<const std::string>(std::move(text));
    }
    return held;
}

} // namespace

bool SharedLogText::SameText(const SharedLogText &other) const
{
    if (size() != other.size())
        return false;
    if (base == other.base)
        return tail == other.tail;
    // The sizes are equal here, so a matching prefix means the whole texts match.
    return BeginsWith(BaseOf(*this), tail, BaseOf(other), other.tail);
}

bool SharedLogText::StartsWith(const std::string &prefix) const
{
    return prefix.size() <= size() && BeginsWith(BaseOf(*this), tail, prefix, {});
}

void SharedLogText::AppendTo(CommandLog &log) const
{
    if (base)
        log.AppendText(*base);
    log.AppendText(tail);
}

void LogChange::ApplyTo(CommandLog &log, bool undo) const
{
    // The log must hold the text of the opposite side: only the bytes after the cut are replaced.
    log.Truncate(kept);
    (undo ? removed : added).AppendTo(log);
}

void LogChangeRecorder::Begin()
{
    m_lengthBefore = m_log.Text().size();
    m_discarded.reset();
    m_recording = true;
}

void LogChangeRecorder::Discarded(std::string text)
{
    // Only the first text counts, as a later one no longer begins with the text before the step.
    if (m_recording && !m_discarded)
        m_discarded = std::make_unique<std::string>(std::move(text));
}

LogChange LogChangeRecorder::Finish(const std::shared_ptr<const std::string> &shared)
{
    m_recording = false;
    LogChange change;
    const std::string &after = m_log.Text();
    if (!m_discarded) {
        change.kept = m_lengthBefore;
        change.added.tail = after.substr(m_lengthBefore);
        return change;
    }
    std::string before = std::move(*m_discarded);
    m_discarded.reset();
    change.emptied = true;
    // Drops lines logged during the step before the emptying: with 10 bytes before and "c" CR LF
    // logged, 13 are cut to 10.
    before.resize(m_lengthBefore);
    change.removed = Share(std::move(before), shared);
    // The same log opened again, or the text last shared reopened: no copy.
    if (change.removed.size() == after.size() && change.removed.StartsWith(after))
        change.added = change.removed;
    else if (shared && *shared == after)
        change.added.base = shared;
    else if (!after.empty())
        change.added.base = std::make_shared<const std::string>(after);
    return change;
}

} // namespace fazorys
