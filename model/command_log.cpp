#include "model/command_log.h"

#include "text/errors.h"
#include "text/utf8.h"

#include <limits>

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

namespace {

// Splits `bytes` at CR LF, lone LF and lone CR and joins the lines with CR
// LF. Each line that is not valid UTF-8 is read as Windows-1250: a log
// written in UTF-8 may have one line added by an older Windows program, and
// its other lines keep their letters.
std::string TextWithCrLfBreaks(std::string_view bytes)
{
    std::string text;
    text.reserve(bytes.size() + bytes.size() / 16);
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = bytes.find_first_of("\r\n", start);
        const std::string_view line = bytes.substr(start, end == std::string_view::npos ? end : end - start);
        if (IsValidUtf8(line))
            text += line;
        else
            text += Windows1250ToUtf8(line);
        if (end == std::string_view::npos)
            break;
        text += kLineBreak;
        start = end + 1;
        if (bytes[end] == '\r' && start < bytes.size() && bytes[start] == '\n')
            ++start;
        if (start == bytes.size())
            break;
    }
    return text;
}

[[noreturn]] void ThrowTooLarge()
{
    throw FileError("Text exceeds memo capacity");
}

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::string_view kUtf16BeBom = "\xFE\xFF";

} // namespace

LogFileDecoder::LogFileDecoder(std::size_t capacity)
    : m_capacity(capacity)
{
}

bool LogFileDecoder::Add(std::string_view bytes)
{
    if (m_ended)
        return false;
    m_bytes += bytes;
    // The longest byte-order mark has three bytes.
    if (m_encoding == Encoding::Unknown && m_bytes.size() < kUtf8Bom.size())
        return true;
    FindEnd();
    return !m_ended;
}

void LogFileDecoder::ChooseEncoding()
{
    const std::string_view start(m_bytes);
    if (start.starts_with(kUtf8Bom)) {
        m_encoding = Encoding::Bytes;
        m_textStart = kUtf8Bom.size();
    } else if (start.starts_with(kUtf16LeBom)) {
        m_encoding = Encoding::Utf16Le;
        m_textStart = kUtf16LeBom.size();
    } else if (start.starts_with(kUtf16BeBom)) {
        m_encoding = Encoding::Utf16Be;
        m_textStart = kUtf16BeBom.size();
    } else {
        m_encoding = Encoding::Bytes;
    }
    m_scanned = m_textStart;
}

void LogFileDecoder::FindEnd()
{
    if (m_encoding == Encoding::Unknown)
        ChooseEncoding();
    if (m_encoding == Encoding::Bytes) {
        const std::size_t nul = m_bytes.find('\0', m_scanned);
        if (nul != std::string::npos) {
            m_bytes.resize(nul);
            m_ended = true;
        }
        m_scanned = m_bytes.size();
        // A byte gives at least one byte of text.
        if (m_bytes.size() - m_textStart > m_capacity)
            ThrowTooLarge();
        return;
    }
    // UTF-16: a NUL is a code unit of two zero bytes, not any zero byte.
    std::size_t i = m_scanned;
    for (; i + 1 < m_bytes.size(); i += 2) {
        if (m_bytes[i] == '\0' && m_bytes[i + 1] == '\0') {
            m_bytes.resize(i);
            m_ended = true;
            break;
        }
    }
    m_scanned = i;
    // A code unit gives at least one byte of text.
    if ((m_bytes.size() - m_textStart) / 2 > m_capacity)
        ThrowTooLarge();
}

std::string LogFileDecoder::Finish()
{
    if (m_encoding == Encoding::Unknown)
        FindEnd();
    const std::string_view body = std::string_view(m_bytes).substr(m_textStart);
    std::string text;
    if (m_encoding == Encoding::Bytes) {
        text = TextWithCrLfBreaks(body);
    } else {
        const std::string utf8 = Utf16ToUtf8(body, m_encoding == Encoding::Utf16Be);
        std::string().swap(m_bytes); // two copies of a large text at a time, not three
        text = TextWithCrLfBreaks(utf8);
    }
    if (text.size() > m_capacity)
        ThrowTooLarge();
    return text;
}

std::string LogTextFromFileBytes(std::string_view bytes)
{
    LogFileDecoder decoder(std::numeric_limits<std::size_t>::max());
    decoder.Add(bytes);
    return decoder.Finish();
}

} // namespace fazorys
