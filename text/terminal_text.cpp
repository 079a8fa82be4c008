/*
 * Makes messages fit for a terminal by cutting out the middle of long ones and writing control
 * characters as visible escapes.
 */
#include "text/terminal_text.h"

#include "text/utf8.h"

#include <cstdio>

namespace fazorys {

std::string ShortenedMessage(std::string_view message, std::size_t limit)
{
    const std::size_t count = CharacterCount(message);
    if (count <= limit)
        return std::string(message);
    const std::size_t keep = limit / 2;
    std::string shortened(LeftCharacters(message, keep));
    shortened += "\u2026";
    // The tail starts after the first count - keep characters: with 500 characters and a limit of
    // 400, 200 stay, 300 are skipped and the last 200 follow.
    shortened += message.substr(LeftCharacters(message, count - keep).size());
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
            // U+0080 to U+009F are encoded as 0xC2 and a byte equal to the code point, so that
            // byte is printed directly.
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
    // Shortening first keeps the cut from splitting an escape; the escaped result may therefore
    // exceed the limit.
    return EscapedControls(ShortenedMessage(message));
}

} // namespace fazorys
