#pragma once

#include <string>
#include <string_view>

namespace fazorys {

// Text is UTF-8 throughout; a character is a code point. These helpers never
// split a well-formed sequence; a malformed byte counts as one character.

// The first `count` characters of `text`.
std::string_view LeftCharacters(std::string_view text, std::size_t count);

// The number of characters of `text`.
std::size_t CharacterCount(std::string_view text);

// The number of UTF-16 code units of `text` (a character beyond U+FFFF is
// two, a malformed byte one), as a toolkit that keeps text in UTF-16 counts.
std::size_t Utf16Length(std::string_view text);

// The last character of a non-empty text as a code point (a malformed byte
// reads as itself).
char32_t LastCodePoint(std::string_view text);

// The first character of `text` as its UTF-8 bytes (empty for an empty text).
std::string_view FirstCharacter(std::string_view text);

// `text` with the letters a to z made capital; every other byte unchanged.
std::string UpperAsciiLetters(std::string_view text);

// Appends the UTF-8 bytes of code point `cp`.
void AppendUtf8(std::string &out, char32_t cp);

// Whether `bytes` is well-formed UTF-8.
bool IsValidUtf8(std::string_view bytes);

// Windows-1250 bytes (the code page of Polish Windows systems) as UTF-8.
std::string Windows1250ToUtf8(std::string_view bytes);

// The Windows-1250 byte of a code point, or 0 when the code page has none
// (and for U+0000).
unsigned char Windows1250Byte(char32_t code);

// The length of the well-formed UTF-8 sequence at the start of `text`, with
// its code point in `code`; 0 when the first byte starts none.
std::size_t DecodeCharacter(std::string_view text, char32_t &code);

// UTF-16 code units, two bytes each in the given byte order, as UTF-8. A
// surrogate without its other half, and a last odd byte, become U+FFFD.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian);

} // namespace fazorys
