#include "model/command_log.h"

#include "text/errors.h"
#include "text/utf8.h"

#include <tuple>
#include <utility>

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

void CommandLog::Release()
{
    std::string().swap(m_text);
    std::vector<std::size_t>().swap(m_lineStarts);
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

using Encoding = LogFileDecoder::Encoding;

// Splits `bytes` at CR LF, lone LF and lone CR and joins the lines with CR
// LF. Each line that is not valid UTF-8 is read as Windows-1250: a log
// written in UTF-8 may have one line added by an older Windows program, and
// its other lines keep their letters.
std::string TextWithCrLfBreaks(std::string_view bytes)
{
    // Most logs are valid UTF-8 throughout: then no line needs a look of its own.
    const bool allUtf8 = IsValidUtf8(bytes);
    std::string text;
    text.reserve(bytes.size() + bytes.size() / 16);
    std::size_t start = 0;
    const auto addLine = [&](std::size_t end) {
        const std::string_view line = bytes.substr(start, end - start);
        if (allUtf8 || IsValidUtf8(line))
            text += line;
        else
            text += Windows1250ToUtf8(line);
    };
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n')
            continue;
        addLine(i);
        text += kLineBreak;
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    addLine(bytes.size()); // the last line, when it has no break
    return text;
}

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::string_view kUtf16BeBom = "\xFE\xFF";

// The encoding the first bytes of a file tell (all of them, or at least
// three), and where its text starts.
std::pair<Encoding, std::size_t> EncodingOf(std::string_view start)
{
    if (start.starts_with(kUtf8Bom))
        return {Encoding::Bytes, kUtf8Bom.size()};
    if (start.starts_with(kUtf16LeBom))
        return {Encoding::Utf16Le, kUtf16LeBom.size()};
    if (start.starts_with(kUtf16BeBom))
        return {Encoding::Utf16Be, kUtf16BeBom.size()};
    return {Encoding::Bytes, 0};
}

// The first NUL at or after `from` (a code unit of two zero bytes in UTF-16,
// with `from` at the start of one), or npos. `next` is where a search in
// more bytes goes on.
std::size_t FindNul(std::string_view bytes, Encoding encoding, std::size_t from, std::size_t &next)
{
    if (encoding == Encoding::Bytes) {
        next = bytes.size();
        return bytes.find('\0', from);
    }
    std::size_t i = from;
    for (; i + 1 < bytes.size(); i += 2) {
        if (bytes[i] == '\0' && bytes[i + 1] == '\0')
            return i;
    }
    next = i;
    return std::string_view::npos;
}

// The text of the bytes between the byte-order mark and the NUL.
std::string TextOf(std::string_view body, Encoding encoding)
{
    if (encoding == Encoding::Bytes)
        return TextWithCrLfBreaks(body);
    return TextWithCrLfBreaks(Utf16ToUtf8(body, encoding == Encoding::Utf16Be));
}

} // namespace

LogFileDecoder::LogFileDecoder(std::size_t capacity)
    : m_capacity(capacity)
{
}

bool LogFileDecoder::Add(std::string_view bytes)
{
    if (m_ended) {
        if (!m_dataAfterEnd)
            m_dataAfterEnd = bytes.find_first_not_of('\0') != std::string_view::npos;
        return false;
    }
    m_bytes += bytes;
    // The longest byte-order mark has three bytes.
    if (m_encoding == Encoding::Unknown && m_bytes.size() < kUtf8Bom.size())
        return true;
    FindEnd();
    return !m_ended;
}

void LogFileDecoder::FindEnd()
{
    if (m_encoding == Encoding::Unknown) {
        std::tie(m_encoding, m_textStart) = EncodingOf(m_bytes);
        m_scanned = m_textStart;
    }
    const std::size_t nul = FindNul(m_bytes, m_encoding, m_scanned, m_scanned);
    if (nul != std::string::npos) {
        m_dataAfterEnd = m_bytes.find_first_not_of('\0', nul) != std::string::npos;
        m_bytes.resize(nul);
        m_ended = true;
    }
    // A byte gives at least one byte of text, and so does a UTF-16 code unit.
    const std::size_t bytes = m_bytes.size() - m_textStart;
    if ((m_encoding == Encoding::Bytes ? bytes : bytes / 2) > m_capacity)
        throw CapacityError();
}

std::string LogFileDecoder::Finish()
{
    if (m_encoding == Encoding::Unknown)
        FindEnd();
    std::string text = TextOf(std::string_view(m_bytes).substr(m_textStart), m_encoding);
    std::string().swap(m_bytes);
    if (text.size() > m_capacity)
        throw CapacityError();
    return text;
}

std::string LogTextFromFileBytes(std::string_view bytes)
{
    const auto [encoding, textStart] = EncodingOf(bytes);
    std::size_t next;
    const std::size_t nul = FindNul(bytes, encoding, textStart, next);
    return TextOf(bytes.substr(textStart, nul == std::string_view::npos ? nul : nul - textStart), encoding);
}

} // namespace fazorys
