// Number words and the listing formats, checked against properties that do
// not come from the code under test:
//  - whatever ParseNumberWord accepts and StoreDouble keeps, printed with 17
//    significant digits by the C library and read back, is the same double;
//  - the fixed and general forms read back within their rounding;
//  - the shortest form reads back exactly through strtod;
//  - a whole-number box holds what a plain digit check says it holds.
// The input is the text itself; its first eight bytes also serve as the bit
// pattern of a double, so every double (NaN and infinities too) is formatted.
#include "text/errors.h"
#include "text/number_text.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

using namespace fazorys;

// The separators the program meets: its own default, a comma (Polish), and a
// two-byte one (Arabic), so a separator is never taken as a single byte.
constexpr std::string_view kSeparators[] = {".", ",", "\xd9\xab"};

// From about here on, 15 digits may round up past the largest double.
constexpr double kMayRoundPastTheTop = 1.79769313486231e308;

bool SameDouble(double a, double b)
{
    return a == b && std::signbit(a) == std::signbit(b);
}

// The C library's text for `value` with `digits` significant digits, its
// point replaced by `separator`.
std::string Printed(double value, int digits, std::string_view separator)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
    std::string text = buffer;
    const std::size_t point = text.find('.');
    if (point != std::string::npos)
        text.replace(point, 1, separator);
    return text;
}

// Reads a form the program printed: it must be a number word again.
double ReadBack(const std::string &text, std::string_view separator)
{
    try {
        return TextToDouble(text, separator);
    } catch (const FazorysError &) {
        std::abort(); // the program printed a number it cannot read
    }
}

void CheckFormats(double value)
{
    const std::string shortest = FormatShortest(value);
    if (!std::isfinite(value)) {
        if (shortest != "null")
            std::abort();
    } else if (!SameDouble(std::strtod(shortest.c_str(), nullptr), value)) {
        std::abort(); // the shortest form loses the value
    }

    for (std::string_view separator : kSeparators) {
        const std::string fixed = FormatFixed2(value, separator);
        const std::string general = FormatGeneral(value, separator);
        if (!std::isfinite(value))
            continue;
        // Two decimals after rounding to 18 significant digits, then the
        // reading's own rounding to a double.
        const double a = std::fabs(value);
        if (std::fabs(ReadBack(fixed, separator) - value) > 0.0050000001 + a * 2.5e-16)
            std::abort();
        // 15 significant digits; a subnormal loses up to its last unit. Near
        // the top of the range the rounded form lies beyond it, and reads
        // back as an overflow.
        if (a >= kMayRoundPastTheTop) {
            try {
                TextToDouble(general, separator);
            } catch (const OverflowError &) {
                continue;
            }
        }
        if (std::fabs(ReadBack(general, separator) - value) > a * 6e-15 + DBL_TRUE_MIN)
            std::abort();
    }
}

void CheckNumberWord(std::string_view text)
{
    for (std::string_view separator : kSeparators) {
        long double extended;
        try {
            extended = ParseNumberWord(text, separator);
        } catch (const ConversionError &) {
            continue;
        }
        if (!std::isfinite(extended))
            std::abort(); // a value beyond the extended range is refused

        double stored;
        try {
            stored = TextToDouble(text, separator);
        } catch (const OverflowError &) {
            if (std::isfinite(static_cast<double>(extended)))
                std::abort(); // an overflow of a value that fits
            continue;
        }
        if (!SameDouble(stored, static_cast<double>(extended)))
            std::abort(); // TextToDouble is ParseNumberWord then StoreDouble

        if (!SameDouble(ReadBack(Printed(stored, 17, separator), separator), stored))
            std::abort(); // 17 digits must bring back the same double
        CheckFormats(stored);
    }
}

void CheckWholeNumber(std::string_view text)
{
    // The reference: an optional sign, then 1 to 10 digits whose value fits.
    std::size_t pos = text.empty() || (text[0] != '+' && text[0] != '-') ? 0 : 1;
    bool digitsOnly = pos < text.size();
    for (std::size_t i = pos; i < text.size(); ++i)
        digitsOnly = digitsOnly && text[i] >= '0' && text[i] <= '9';
    while (digitsOnly && pos + 1 < text.size() && text[pos] == '0')
        ++pos; // leading zeros
    long long expected = 1;
    if (digitsOnly && text.size() - pos <= 10) {
        const long long magnitude = std::stoll(std::string(text.substr(pos)));
        const long long v = !text.empty() && text[0] == '-' ? -magnitude : magnitude;
        if (v >= INT_MIN && v <= INT_MAX)
            expected = v;
    }
    if (SpinValueFromText(text) != expected)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    CheckNumberWord(text);
    CheckWholeNumber(text);
    if (size >= sizeof(double)) {
        double bits;
        std::memcpy(&bits, data, sizeof bits);
        CheckFormats(bits);
    }
    return 0;
}
