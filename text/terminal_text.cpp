#include "text/terminal_text.h"

#include <cstdio>

namespace fazorys {

namespace {

bool IsContinuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The byte offsets where characters start: a lead byte, or any byte that
// does not continue a sequence begun before it.
std::size_t NextCharacter(std::string_view text, std::size_t i)
{
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    std::size_t next = i + 1;
    while (next < text.size() && next < i + length && IsContinuation(text[next]))
        ++next;
    return next;
}

} // namespace

std::string ShortenedMessage(std::string_view message, std::size_t limit)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < message.size(); i = NextCharacter(message, i))
        ++count;
    if (count <= limit)
        return std::string(message);
    const std::size_t keep = limit / 2;
    std::size_t headEnd = 0;
    for (std::size_t n = 0; n < keep; ++n)
        headEnd = NextCharacter(message, headEnd);
    std::size_t tailStart = headEnd;
    for (std::size_t n = 0; n < count - keep - keep; ++n)
        tailStart = NextCharacter(message, tailStart);
    std::string shortened(message.substr(0, headEnd));
    shortened += "\u2026";
    shortened += message.substr(tailStart);
    return shortened;
}

std::string EscapedControls(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    char buffer[8];
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte == 0x7F) {
            std::snprintf(buffer, sizeof buffer, "\\x%02X", byte);
            out += buffer;
        } else if (byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            std::snprintf(buffer, sizeof buffer, "\\u%04X", static_cast<unsigned char>(text[i + 1]));
            out += buffer;
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string TerminalMessage(std::string_view message)
{
    return EscapedControls(ShortenedMessage(message));
}

} // namespace fazorys
