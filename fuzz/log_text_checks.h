#pragma once

// What every log text read from a file must be, whatever the file held.
#include "model/command_log.h"
#include "text/utf8.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

namespace fazorys::fuzzing {

// The text is UTF-8 with CR LF breaks only and no NUL, and at most 3 bytes
// per byte of the file (a Windows-1250 byte, a lone break, an odd byte of
// UTF-16 as U+FFFD).
inline void CheckLogText(std::string_view bytes, const std::string &text)
{
    if (!IsValidUtf8(text))
        std::abort();
    if (text.find('\0') != std::string::npos)
        std::abort();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))
            std::abort(); // a lone CR
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            std::abort(); // a lone LF
    }
    if (text.size() > 3 * bytes.size())
        std::abort();
}

inline bool StartsWithByteOrderMark(std::string_view bytes)
{
    return bytes.starts_with("\xEF\xBB\xBF") || bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
}

// Without a byte-order mark, each line of the file (up to its first NUL)
// that is valid UTF-8 is the same line of the text, byte for byte.
inline void CheckUtf8LinesKept(std::string_view bytes, const std::string &text)
{
    if (StartsWithByteOrderMark(bytes))
        return;
    bytes = bytes.substr(0, bytes.find('\0'));
    CommandLog log;
    log.SetText(text);
    std::size_t index = 0, start = 0;
    while (start < bytes.size()) {
        const std::size_t end = std::min(bytes.find_first_of("\r\n", start), bytes.size());
        const std::string_view line = bytes.substr(start, end - start);
        if (IsValidUtf8(line) && log.Line(index) != line)
            std::abort();
        ++index;
        start = end + 1;
        if (end < bytes.size() && bytes[end] == '\r' && start < bytes.size() && bytes[start] == '\n')
            ++start;
    }
    if (index != log.LineCount())
        std::abort(); // one line of text a line of the file
}

} // namespace fazorys::fuzzing
