#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace fazorys {

// `bytes` in the URL-safe base64 alphabet (A-Z a-z 0-9 - _), without padding.
std::string Base64UrlEncode(std::string_view bytes);

// The bytes of a text Base64UrlEncode writes; nothing for any other text: a
// character outside the alphabet, padding, a length no encoding has, or
// unused bits that are not zero.
std::optional<std::string> Base64UrlDecode(std::string_view text);

} // namespace fazorys
