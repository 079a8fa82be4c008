#include "model/command_log.h"

#include "text/utf8.h"

namespace fazorys {

namespace {

constexpr std::string_view kLineBreak = "\r\n";

bool EndsWithBreak(const std::string &text)
{
    return text.size() >= 2 && text.compare(text.size() - 2, 2, kLineBreak) == 0;
}

} // namespace

void CommandLog::SetText(std::string text)
{
    m_text = std::move(text);
    m_indexed = false;
}

void CommandLog::Append(std::string_view line)
{
    IndexLines();
    if (m_text.empty() || EndsWithBreak(m_text)) {
        m_lineStarts.push_back(m_text.size());
        m_text += line;
        m_text += kLineBreak;
        return;
    }
    // The text ends in a line without a break: the break goes first and the
    // new line has none after it. An empty line then only completes the
    // break of the line before it.
    m_text += kLineBreak;
    if (!line.empty()) {
        m_lineStarts.push_back(m_text.size());
        m_text += line;
    }
}

void CommandLog::Clear()
{
    m_text.clear();
    m_lineStarts.clear();
    m_indexed = true;
}

std::string CommandLog::TakeText()
{
    std::string text = std::move(m_text);
    Clear();
    return text;
}

void CommandLog::Truncate(std::size_t length)
{
    if (length >= m_text.size())
        return;
    m_text.resize(length);
    if (!m_indexed)
        return;
    // Lines that started past the cut are gone; the one it falls in is kept.
    while (!m_lineStarts.empty() && m_lineStarts.back() >= length)
        m_lineStarts.pop_back();
}

void CommandLog::AppendText(std::string_view text)
{
    if (text.empty())
        return;
    m_text += text;
    m_indexed = false;
}

void CommandLog::IndexLines() const
{
    if (m_indexed)
        return;
    m_lineStarts.clear();
    std::size_t start = 0;
    while (start < m_text.size()) {
        m_lineStarts.push_back(start);
        const std::size_t br = m_text.find(kLineBreak, start);
        if (br == std::string::npos)
            break;
        start = br + kLineBreak.size();
    }
    m_indexed = true;
}

std::size_t CommandLog::LineCount() const
{
    IndexLines();
    return m_lineStarts.size();
}

std::string_view CommandLog::Line(std::size_t index) const
{
    IndexLines();
    if (index >= m_lineStarts.size())
        return {};
    const std::size_t start = m_lineStarts[index];
    const std::size_t br = m_text.find(kLineBreak, start);
    const std::size_t end = br == std::string::npos ? m_text.size() : br;
    return std::string_view(m_text).substr(start, end - start);
}

std::vector<std::string> CommandLog::Lines() const
{
    std::vector<std::string> lines;
    const std::size_t n = LineCount();
    lines.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        lines.emplace_back(Line(i));
    return lines;
}

std::string LogTextFromFileBytes(std::string_view bytes)
{
    const std::size_t nul = bytes.find('\0');
    if (nul != std::string_view::npos)
        bytes = bytes.substr(0, nul);
    std::string text;
    text.reserve(bytes.size() + bytes.size() / 16);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r') {
            text += kLineBreak;
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
        } else if (c == '\n') {
            text += kLineBreak;
        } else {
            text += c;
        }
    }
    return IsValidUtf8(text) ? text : Windows1250ToUtf8(text);
}

} // namespace fazorys
