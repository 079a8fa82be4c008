#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace fazorys {

// Messages longer than this many characters are shown with their middle left
// out, in the error box and on a terminal alike: a message quoting a word of
// megabytes would otherwise take minutes to lay out or flood the screen.
inline constexpr std::size_t kLongestShownMessage = 400;

// `message` with its middle replaced by "…" when it has more than `limit`
// characters (code points; a malformed byte counts as one): the first and the
// last limit/2 characters stay.
std::string ShortenedMessage(std::string_view message, std::size_t limit = kLongestShownMessage);

// `text` with every control character written out, so that a name or a word
// from a log cannot move the cursor, change colours or retitle a terminal:
// C0 controls and DEL as \xHH, C1 controls (U+0080 to U+009F) as \uHHHH.
// Everything else, malformed bytes included, passes unchanged.
std::string EscapedControls(std::string_view text);

// What the command line prints on standard error: shortened, then escaped.
std::string TerminalMessage(std::string_view message);

} // namespace fazorys
