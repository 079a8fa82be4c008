#include "text/number_text.h"

#include "text/errors.h"
#include "extended/extended_math.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace fazorys {

namespace {

std::string_view EffectiveSeparator(std::string_view separator)
{
    return separator.empty() ? std::string_view(".") : separator;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The significant decimal digits of a finite non-zero value: `count` of
// them (at most 18), and the first one has the weight 10^exponent.
struct DecimalDigits
{
    char digits[18];
    int count = 0;
    int exponent = 0;
    bool negative = false;
};

// printf's %.*e gives the exactly rounded digits (ties to even) in every C
// library we build with.
DecimalDigits ToDecimalDigits(double value, int count)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*e", count - 1, value);
    DecimalDigits d;
    d.count = count;
    const char *p = buffer;
    if (*p == '-') {
        d.negative = true;
        ++p;
    }
    int n = 0;
    for (; *p != 'e'; ++p) {
        if (IsDigit(*p))
            d.digits[n++] = *p;
    }
    ++p;
    const bool negativeExponent = *p == '-';
    ++p; // printf always writes the exponent's sign
    int exponent = 0;
    for (; *p != '\0'; ++p)
        exponent = exponent * 10 + (*p - '0');
    d.exponent = negativeExponent ? -exponent : exponent;
    return d;
}

// The fewest significant digits that read back as `value` (finite, not
// zero), and of those the nearest to it: the digits std::to_chars gives. The
// nearest p-digit decimal is printf's; when it does not read back, only its
// neighbour on the other side of the value can, which happens where the
// doubles' spacing changes, at powers of two.
std::string ShortestDigits(double value, int &exponent)
{
    char buffer[64];
    const double magnitude = std::fabs(value);
    const auto readsBack = [&](const char *text) { return std::strtod(text, nullptr) == magnitude; };
    for (int count = 1; count <= 17; ++count) {
        std::snprintf(buffer, sizeof buffer, "%.*e", count - 1, magnitude);
        char *e = std::strchr(buffer, 'e');
        exponent = std::atoi(e + 1);
        std::string digits;
        for (const char *p = buffer; p != e; ++p) {
            if (IsDigit(*p))
                digits += *p;
        }
        if (readsBack(buffer))
            return digits;
        // The neighbour across the value: one unit in the last place up when
        // printf rounded down, else down.
        const double nearest = std::strtod(buffer, nullptr);
        const bool roundedDown = nearest < magnitude;
        std::string other = digits;
        int otherExponent = exponent;
        if (roundedDown) {
            int i = static_cast<int>(other.size()) - 1;
            for (; i >= 0 && other[static_cast<std::size_t>(i)] == '9'; --i)
                other[static_cast<std::size_t>(i)] = '0';
            if (i < 0) {
                other.insert(other.begin(), '1');
                other.pop_back();
                ++otherExponent;
            } else {
                ++other[static_cast<std::size_t>(i)];
            }
        } else {
            int i = static_cast<int>(other.size()) - 1;
            for (; i >= 0 && other[static_cast<std::size_t>(i)] == '0'; --i)
                other[static_cast<std::size_t>(i)] = '9';
            if (i < 0)
                continue;
            --other[static_cast<std::size_t>(i)];
            if (other[0] == '0') {
                if (other.size() == 1)
                    continue;
                other.erase(other.begin());
                other += '9';
                --otherExponent;
            }
        }
        const std::string text = other + "e" + std::to_string(otherExponent - (static_cast<int>(other.size()) - 1));
        if (readsBack(text.c_str())) {
            exponent = otherExponent;
            return other;
        }
    }
    return {}; // never: 17 digits always read back
}

// Up to 19 digits fit a 64-bit integer, and every such integer is exact in
// the 64-bit significand of an extended value.
constexpr int kExactMantissaDigits = 19;
// 10^27 = 2^27 * 5^27 with 5^27 < 2^63: the powers up to it are exact too.
constexpr int kLastExactPowerOfTen = 27;

std::array<Extended, kLastExactPowerOfTen + 1> ExactPowersOfTen()
{
    std::array<Extended, kLastExactPowerOfTen + 1> powers{};
    Extended power = 1;
    for (Extended &p : powers) {
        p = power;
        power *= 10;
    }
    return powers;
}

const std::array<Extended, kLastExactPowerOfTen + 1> kExactPowersOfTen = ExactPowersOfTen();

// The correctly rounded value of the significant digits times 10^scale, for
// mantissas or scales beyond the exact products.
Extended SlowDecimalValue(std::string_view integerDigits, std::string_view fractionDigits, long long scale)
{
    std::string digits;
    digits.reserve(integerDigits.size() + fractionDigits.size());
    digits += integerDigits;
    digits += fractionDigits;
    return DecimalToExtended(digits, scale);
}

constexpr std::array<std::uint64_t, 20> PowersOfTen64()
{
    std::array<std::uint64_t, 20> powers{};
    std::uint64_t power = 1;
    for (std::uint64_t &p : powers) {
        p = power;
        power *= 10;
    }
    return powers;
}

constexpr std::array<std::uint64_t, 20> kPowersOfTen64 = PowersOfTen64();

// For 10^-3 <= v < 10^15: the listing's count of hundredths of v, as
// FormatFixed2 forms it from the 18 significant digits of v (rounded half to
// even, as printf rounds them), rounded half up at the hundredths. With
// v = m * 2^e and 10^E <= D = round(v * 10^(17-E)) < 10^18 the digits are
// those of D, and the hundredths are (D + 5 * 10^(14-E)) / 10^(15-E).
std::uint64_t HundredthsOf18Digits(double v)
{
    __extension__ using UInt128 = unsigned __int128;
    int exponent2 = 0;
    const double fraction = std::frexp(v, &exponent2);
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53)); // v = mantissa * 2^(exponent2-53)
    const int shift = 53 - exponent2;                                           // 3 .. 63 for v in range
    // E from the binary exponent, then corrected so that D has 18 digits.
    int e10 = static_cast<int>(std::floor((exponent2 - 1) * 0.30102999566398120));
    for (;;) {
        const int p = 17 - e10; // 3 .. 20
        UInt128 scaled = static_cast<UInt128>(mantissa);
        for (int i = 0; i < p; i += 19)
            scaled *= kPowersOfTen64[static_cast<std::size_t>(std::min(p - i, 19))];
        const UInt128 remainderMask = (static_cast<UInt128>(1) << shift) - 1;
        const UInt128 half = static_cast<UInt128>(1) << (shift - 1);
        auto digits = static_cast<std::uint64_t>(scaled >> shift);
        const UInt128 remainder = scaled & remainderMask;
        if (remainder > half || (remainder == half && (digits & 1) != 0))
            ++digits;
        if (digits >= kPowersOfTen64[18]) {
            ++e10;
            continue;
        }
        if (digits < kPowersOfTen64[17]) {
            --e10;
            continue;
        }
        return (digits + 5 * kPowersOfTen64[static_cast<std::size_t>(14 - e10)]) /
            kPowersOfTen64[static_cast<std::size_t>(15 - e10)];
    }
}

std::string NonFiniteText(double value)
{
    if (std::isnan(value))
        return "NAN";
    return value < 0 ? "-INF" : "INF";
}

} // namespace

Extended ParseNumberWord(std::string_view text, std::string_view separator)
{
    separator = EffectiveSeparator(separator);
    std::size_t pos = 0;
    const std::size_t n = text.size();
    while (pos < n && text[pos] == ' ')
        ++pos;
    bool negative = false;
    if (pos < n && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    // The mantissa's digits: the integer run, then the fraction run.
    const std::size_t integerStart = pos;
    while (pos < n && IsDigit(text[pos]))
        ++pos;
    const std::string_view integerDigits = text.substr(integerStart, pos - integerStart);
    std::string_view fractionDigits;
    bool sawSeparator = false;
    if (text.substr(pos, separator.size()) == separator) {
        sawSeparator = true;
        pos += separator.size();
        const std::size_t fractionStart = pos;
        while (pos < n && IsDigit(text[pos]))
            ++pos;
        fractionDigits = text.substr(fractionStart, pos - fractionStart);
    }
    if (integerDigits.empty() && fractionDigits.empty() && !sawSeparator)
        throw ConversionError(text);

    long long exponent = 0;
    if (pos < n && (text[pos] == 'e' || text[pos] == 'E')) {
        ++pos;
        bool negativeExponent = false;
        if (pos < n && (text[pos] == '+' || text[pos] == '-')) {
            negativeExponent = text[pos] == '-';
            ++pos;
        }
        while (pos < n && IsDigit(text[pos])) {
            if (exponent >= 500)
                throw ConversionError(text);
            exponent = exponent * 10 + (text[pos++] - '0');
        }
        if (negativeExponent)
            exponent = -exponent;
    }
    while (pos < n && text[pos] == ' ')
        ++pos;
    if (pos != n)
        throw ConversionError(text);

    // The value is the digits as one integer times 10^scale. Leading zeros
    // carry no value; an all-zero mantissa is zero whatever the exponent.
    const long long scale = exponent - static_cast<long long>(fractionDigits.size());
    std::uint64_t mantissa = 0;
    int significant = 0;
    bool fits = true;
    for (const std::string_view run : {integerDigits, fractionDigits}) {
        for (const char c : run) {
            if (significant == 0 && c == '0')
                continue;
            if (++significant > kExactMantissaDigits) {
                fits = false;
                break;
            }
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
        }
    }
    Extended value = 0;
    if (significant > 0) {
        if (fits && scale >= -kLastExactPowerOfTen && scale <= kLastExactPowerOfTen) {
            // Both operands are exact in extended precision, so the one
            // rounding of the product or quotient gives the correctly rounded
            // value.
            const Extended power = kExactPowersOfTen[static_cast<std::size_t>(scale < 0 ? -scale : scale)];
            value = scale < 0 ? Extended(mantissa) / power : Extended(mantissa) * power;
        } else {
            value = SlowDecimalValue(integerDigits, fractionDigits, scale);
            if (IsInf(value))
                throw ConversionError(text);
        }
    }
    return negative ? -value : value;
}

double StoreDouble(Extended value)
{
    const double stored = static_cast<double>(value);
    if (std::isinf(stored) && !IsInf(value))
        throw OverflowError();
    return stored;
}

double TextToDouble(std::string_view text, std::string_view separator)
{
    return StoreDouble(ParseNumberWord(text, separator));
}

std::string FormatFixed2(double value, std::string_view separator)
{
    separator = EffectiveSeparator(separator);
    if (!std::isfinite(value))
        return NonFiniteText(value);
    const auto zero = [&] {
        std::string text = "0";
        text += separator;
        text += "00";
        return text;
    };
    if (value == 0)
        return zero();
    const double magnitude = std::fabs(value);
    if (magnitude < 0.001) {
        // Below 10^-3 (no double lies between 10^-3 and the double 0.001,
        // which is above it) the digit after the hundredths is at most a 1
        // even when the 18 digits round up to 10^-3.
        return zero();
    }
    if (magnitude < 1e15) {
        // The number of hundredths, formed from the 18 digits exactly in
        // integers.
        const std::uint64_t hundredths = HundredthsOf18Digits(magnitude);
        if (hundredths == 0)
            return zero();
        char buffer[32];
        char *p = buffer;
        if (value < 0)
            *p++ = '-';
        p = std::to_chars(p, buffer + sizeof buffer, hundredths / 100).ptr;
        std::string result(buffer, p);
        result += separator;
        result += static_cast<char>('0' + hundredths / 10 % 10);
        result += static_cast<char>('0' + hundredths % 10);
        return result;
    }

    const DecimalDigits d = ToDecimalDigits(value, 18);
    std::string result = d.negative ? "-" : "";
    if (d.exponent >= 18) {
        int last = d.count - 1;
        while (d.digits[last] == '0')
            --last;
        result += d.digits[0];
        if (last > 0) {
            result += separator;
            result.append(d.digits + 1, static_cast<std::size_t>(last));
        }
        result += 'E';
        result += std::to_string(d.exponent);
        return result;
    }

    // From 10^15 to below 10^18 the first digit weighs 10^15 to 10^17, so
    // the 18 digits reach down to the hundredths or stop above them: the
    // integer part is the first exponent + 1 digits, the hundredths are the
    // next two (zeros past the eighteenth), and nothing is left to round.
    const int integerDigits = d.exponent + 1;
    result.append(d.digits, static_cast<std::size_t>(integerDigits));
    result += separator;
    for (int i = integerDigits; i < integerDigits + 2; ++i)
        result += i < d.count ? d.digits[i] : '0';
    return result;
}

std::string FormatGeneral(double value, std::string_view separator)
{
    separator = EffectiveSeparator(separator);
    if (!std::isfinite(value))
        return NonFiniteText(value);
    if (value == 0)
        return "0";
    const DecimalDigits full = ToDecimalDigits(value, 15);
    std::string digits(full.digits, static_cast<std::size_t>(full.count));
    digits.erase(digits.find_last_not_of('0') + 1);
    std::string result = full.negative ? "-" : "";
    if (full.exponent >= 15 || full.exponent < -4) {
        result += digits[0];
        if (digits.size() > 1) {
            result += separator;
            result += digits.substr(1);
        }
        return result + "E" + std::to_string(full.exponent);
    }
    if (full.exponent >= 0) {
        const auto integerDigits = static_cast<std::size_t>(full.exponent) + 1;
        std::string integerPart = digits.substr(0, integerDigits);
        integerPart.resize(integerDigits, '0');
        result += integerPart;
        if (digits.size() > integerDigits) {
            result += separator;
            result += digits.substr(integerDigits);
        }
        return result;
    }
    return result + "0" + std::string(separator) + std::string(static_cast<std::size_t>(-full.exponent - 1), '0') +
        digits;
}

std::string FormatShortest(double value)
{
    if (!std::isfinite(value))
        return "null";
    if (value == 0)
        return std::signbit(value) ? "-0.0" : "0";
    int exponent = 0;
    std::string digits = ShortestDigits(value, exponent);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    const int count = static_cast<int>(digits.size());
    // Laid out as std::to_chars lays out its shortest form: fixed or
    // scientific, whichever is shorter, fixed on a tie.
    std::string scientific = digits.substr(0, 1);
    if (count > 1)
        scientific += "." + digits.substr(1);
    char tail[16];
    std::snprintf(tail, sizeof tail, "e%c%02d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
    scientific += tail;
    std::string fixed;
    if (exponent >= count - 1) {
        // A whole number: as long as the digits padded with zeros, its exact
        // digits lie nearer (the same length, no difference at all).
        char whole[400];
        std::snprintf(whole, sizeof whole, "%.0f", std::fabs(value));
        fixed = whole;
    } else if (exponent >= 0)
        fixed = digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
            digits.substr(static_cast<std::size_t>(exponent + 1));
    else
        fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    return (value < 0 ? "-" : "") + (fixed.size() <= scientific.size() ? fixed : scientific);
}

std::string TypesetFixed2(double value, std::string_view separator)
{
    std::string text = FormatFixed2(value, separator);
    if (!text.empty() && text.front() == '-')
        text.replace(0, 1, "\u2212");
    return text;
}

std::string FormatNumberWord(double value, std::string_view separator)
{
    const auto withSeparator = [&](std::string text) {
        const std::size_t point = text.find('.');
        if (point != std::string::npos)
            text.replace(point, 1, separator.empty() ? std::string_view(".") : separator);
        return text;
    };
    const auto readsBack = [&](const std::string &text) {
        const double read = TextToDouble(text, separator);
        return read == value && std::signbit(read) == std::signbit(value);
    };
    // A word reads back as a finite double or not at all.
    if (!std::isfinite(value))
        throw OverflowError();
    std::string text = withSeparator(FormatShortest(value));
    if (readsBack(text))
        return text;
    // The shortest digits name the double, but the word is read in extended
    // precision first: near a tie of the two roundings more digits decide.
    for (int digits = 17; digits <= 40; ++digits) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, value);
        text = withSeparator(buffer);
        if (readsBack(text))
            return text;
    }
    return text;
}

bool ParseWholeNumber(std::string_view text, int &value)
{
    std::size_t pos = 0;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    if (pos == text.size())
        return false;
    long long v = 0;
    for (; pos < text.size(); ++pos) {
        if (!IsDigit(text[pos]))
            return false;
        v = v * 10 + (text[pos] - '0');
        if (v > 2147483648LL)
            return false;
    }
    if (negative)
        v = -v;
    if (v > std::numeric_limits<int>::max() || v < std::numeric_limits<int>::min())
        return false;
    value = static_cast<int>(v);
    return true;
}

int SpinValueFromText(std::string_view text)
{
    int value = 1;
    return ParseWholeNumber(text, value) ? value : 1;
}

} // namespace fazorys
