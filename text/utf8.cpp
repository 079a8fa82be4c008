/*
 * Walks, checks and converts text held as UTF-8 bytes. DecodeCharacter decides what is
 * well-formed, and the functions that count, cut or look at characters reach it through two small
 * length helpers, so they agree on where a character ends. A malformed byte counts as one
 * character there, while the validity check rejects it. The converters from Windows-1250 and
 * UTF-16 work the other way, turning input units into code points and encoding them with a shared
 * appender. No state is kept between calls.
 */
#include "text/utf8.h"

#include <array>

namespace fazorys {

namespace {

bool IsContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// Length of the well-formed sequence starting at `i`, or 0 when the bytes
// there do not form one.
std::size_t SequenceLength(std::string_view s, std::size_t i)
{
    char32_t code = 0;
    return DecodeCharacter(s.substr(i), code);
}

// The length of the character at `i`: a whole sequence when well-formed,
// otherwise the single byte.
std::size_t CharacterLength(std::string_view s, std::size_t i)
{
    const std::size_t len = SequenceLength(s, i);
    // The minimum of 1 keeps the loops that step by this length moving past malformed bytes.
    return len == 0 ? 1 : len;
}

constexpr char32_t kReplacementCharacter = 0xFFFD;

// Windows-1250, bytes 0x80 to 0xFF. The five bytes the code page leaves
// undefined map to the C1 control of the same value, as Windows does.
constexpr std::array<char16_t, 128> kWindows1250High = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021, 0x0088, 0x2030, 0x0160, 0x2039, 0x015A,
    0x0164, 0x017D, 0x0179, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122,
    0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, 0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6,
    0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, 0x00B0, 0x00B1, 0x02DB, 0x0142,
    0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, 0x0154,
    0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD,
    0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA,
    0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, 0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4,
    0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

} // namespace

// Encodes cp without checking it, so the caller must pass a code point up to 0x10FFFF that is not
// a surrogate. For example, U+0105 takes the two-byte branch and gives 0xC4 0x85.
void AppendUtf8(std::string &out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The result is a view into `text`, cut on a character boundary, and lives no longer than the
// bytes behind it. A count beyond the end gives the whole text.
std::string_view LeftCharacters(std::string_view text, std::size_t count)
{
    std::size_t i = 0;
    for (std::size_t n = 0; n < count && i < text.size(); ++n)
        i += CharacterLength(text, i);
    return text.substr(0, i);
}

std::size_t CharacterCount(std::string_view text)
{
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size(); i += CharacterLength(text, i))
        ++n;
    return n;
}

std::size_t Utf16Length(std::string_view text)
{
    std::size_t units = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = CharacterLength(text, i);
        // Only four-byte sequences encode code points above 0xFFFF, which need a surrogate pair in
        // UTF-16; a malformed byte counts as one unit.
        units += length == 4 ? 2 : 1;
        i += length;
    }
    return units;
}

char32_t LastCodePoint(std::string_view text)
{
    if (text.empty())
        return 0;
    // Step back over at most three continuation bytes to a well-formed start.
    for (std::size_t back = 1; back <= 4 && back <= text.size(); ++back) {
        const std::size_t i = text.size() - back;
        // The sequence must end exactly at the end of the text. For "a" followed by a stray 0x85,
        // one byte back is no start and two back has length 1, not 2, so neither matches.
        if (SequenceLength(text, i) == back) {
            const auto b0 = static_cast<unsigned char>(text[i]);
            if (back == 1)
                return b0;
            // The shift leaves the lead byte's payload bits: 0x1F for two bytes, 0x0F for three,
            // 0x07 for four.
            char32_t cp = b0 & (0x7F >> back);
            for (std::size_t k = 1; k < back; ++k)
                cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
            return cp;
        }
    }
    // The text ends in a malformed byte, so its raw value stands in for a code point.
    return static_cast<unsigned char>(text.back());
}

std::string_view FirstCharacter(std::string_view text)
{
    return text.empty() ? text : text.substr(0, CharacterLength(text, 0));
}

std::string UpperAsciiLetters(std::string_view text)
{
    std::string upper(text);
    for (char &c : upper) {
        // Bytes of multi-byte characters lie outside this range, so accented letters keep their
        // case and the length does not change.
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

bool IsValidUtf8(std::string_view bytes)
{
    for (std::size_t i = 0; i < bytes.size();) {
        // SequenceLength is used rather than CharacterLength, which would hide a malformed byte
        // behind a length of 1. An empty text is valid.
        const std::size_t len = SequenceLength(bytes, i);
        if (len == 0)
            return false;
        i += len;
    }
    return true;
}

// Returns the number of bytes used, or 0 when no well-formed character starts `s`. On a 0 result
// cp may already hold a partial value, so the length must be tested before cp is used.
std::size_t DecodeCharacter(std::string_view s, char32_t &cp)
{
    if (s.empty())
        return 0;
    const auto b0 = static_cast<unsigned char>(s[0]);
    cp = b0;
    if (b0 < 0x80)
        return 1;
    std::size_t len = 0;
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2, min = 0x80, cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, min = 0x800, cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, min = 0x10000, cp = b0 & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is malformed, and the loop below relies on all len
    // bytes being there.
    if (len > s.size())
        return 0;
    for (std::size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[k]);
        if (!IsContinuation(b))
            return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    // The minimum rejects overlong forms: 0xC0 0xAF decodes to 0x2F, below the 0x80 that two bytes
    // must reach. Surrogates and values above 0x10FFFF are rejected too.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return len;
}

unsigned char Windows1250Byte(char32_t code)
{
    if (code < 0x80)
        return static_cast<unsigned char>(code);
    // The position in the table gives the byte: U+0105 is found at index 57, so the result is 0x80
    // + 57 = 0xB9.
    for (std::size_t i = 0; i < kWindows1250High.size(); ++i)
        if (kWindows1250High[i] == code)
            return static_cast<unsigned char>(0x80 + i);
    // 0 marks a character the code page lacks, but U+0000 gives 0 as well.
    return 0;
}

std::string Windows1250ToUtf8(std::string_view bytes)
{
    std::string out;
    // The extra quarter is only an estimate, since a high byte grows to two or three bytes; the
    // string still grows when needed.
    out.reserve(bytes.size() + bytes.size() / 4);
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80)
            out += c;
        else
            AppendUtf8(out, kWindows1250High[b - 0x80]);
    }
    return out;
}

// A byte order mark is not treated specially: the caller chooses the order, and a leading U+FEFF
// is converted like other characters.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian)
{
    const auto unit = [&](std::size_t i) -> char16_t {
        const auto b0 = static_cast<unsigned char>(bytes[i]);
        const auto b1 = static_cast<unsigned char>(bytes[i + 1]);
        return static_cast<char16_t>(bigEndian ? (b0 << 8) | b1 : (b1 << 8) | b0);
    };
    std::string out;
    out.reserve(bytes.size() / 2 + bytes.size() / 8);
    // Leaves out an odd last byte, so that unit() can read two bytes at each even index below
    // `whole`.
    const std::size_t whole = bytes.size() - bytes.size() % 2;
    for (std::size_t i = 0; i < whole; i += 2) {
        const char16_t u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 2 < whole) {
            const char16_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // Each surrogate carries ten bits: 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 =
                // 0x1F600.
                AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (low - 0xDC00));
                // Skips the low surrogate; the loop's own step skips the high one.
                i += 2;
                continue;
            }
        }
        // An unpaired surrogate becomes one U+FFFD, and the unit after it is still read on its
        // own.
        AppendUtf8(out, u >= 0xD800 && u <= 0xDFFF ? kReplacementCharacter : u);
    }
    if (whole != bytes.size())
        AppendUtf8(out, kReplacementCharacter);
    return out;
}

} // namespace fazorys
