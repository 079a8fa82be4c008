// The number words and listing texts are formed by fast exact paths (an
// integer mantissa times an exact power of ten; std::to_chars digits). Each
// must agree, bit for bit and error for error, with the general method it
// replaces, kept here as the reference: strtold on the normalised digits, and
// printf's digits of the value in extended precision.
#include "text/errors.h"
#include "text/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <variant>

namespace fazorys {
namespace {

// ---- References: the general methods --------------------------------------

bool IsDigit(char c)
{
    // A plain range test, independent of the locale; the bytes of a multi-byte separator fall
    // outside it even where char is signed.
    return c >= '0' && c <= '9';
}

// Scans the word once from left to right, gathering the digits without their separator and
// counting those after it, then lets strtold round once from a plain integer and exponent.
// Anything left over after the trailing spaces is an error.
long double ReferenceParse(std::string_view text, std::string_view separator)
{
    if (separator.empty())
        separator = ".";
    std::size_t pos = 0;
    const std::size_t n = text.size();
    while (pos < n && text[pos] == ' ')
        ++pos;
    bool negative = false;
    if (pos < n && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    std::string digits;
    long long fractionDigits = 0;
    bool sawSeparator = false;
    while (pos < n && IsDigit(text[pos]))
        digits += text[pos++];
    // pos is at most n here, so substr can't throw; at the end of the text it gives an empty
    // string, which doesn't match. The comparison takes separators of several bytes.
    if (text.substr(pos, separator.size()) == separator) {
        sawSeparator = true;
        pos += separator.size();
        while (pos < n && IsDigit(text[pos])) {
            digits += text[pos++];
            ++fractionDigits;
        }
    }
    // A lone separator counts as zero, so only a word with neither digits nor separator is refused
    // here.
    if (digits.empty() && !sawSeparator)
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
            // Tested before the next digit is added, so 4999 passes (499 becomes 4999) and 5000 is
            // refused at its last digit. This also keeps the exponent from overflowing, however
            // many digits follow. An 'e' with no digits leaves it at 0.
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
    // Leading zeros go, and a word of zeros alone never reaches strtold, so 0e4999 is zero
    // whatever its exponent.
    const std::size_t firstNonZero = digits.find_first_not_of('0');
    long double value = 0.0L;
    if (firstNonZero != std::string::npos) {
        std::string normalized = digits.substr(firstNonZero);
        normalized += 'e';
        // Moves the separator into the exponent: 12.50e3 has digits 1250 and two fraction digits,
        // giving "1250e1". The string has no decimal point, so strtold reads it the same in every
        // locale.
        normalized += std::to_string(exponent - fractionDigits);
        value = std::strtold(normalized.c_str(), nullptr);
        // Only overflow is an error; a value too small for long double comes back as zero or a
        // subnormal and is accepted.
        if (std::isinf(value))
            throw ConversionError(text);
    }
    // Negating at the end keeps the sign of zero, so "-0" gives -0.0.
    return negative ? -value : value;
}

// Stands for the first digit, a decimal point and the other digits, times ten to the exponent; the
// sign is kept apart.
struct ReferenceDigits
{
    std::string digits;
    int exponent = 0;
    bool negative = false;
};

// Asks printf for count significant digits in scientific form and picks them out: 1500 with a
// count of 3 prints as 1.50e+03 and gives "150" with exponent 3. The value must be finite, since
// "inf" has no 'e' to stop the scan; both callers deal with infinities and NaN first.
ReferenceDigits DigitsByPrintf(double value, int count)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*Le", count - 1, static_cast<long double>(value));
    ReferenceDigits d;
    const char *p = buffer;
    if (*p == '-') {
        d.negative = true;
        ++p;
    }
    // Taking only the digits skips the decimal point, whichever character the locale uses.
    for (; *p != 'e'; ++p)
        if (IsDigit(*p))
            d.digits += *p;
    d.exponent = std::atoi(p + 1);
    return d;
}

// Rounds twice: printf first cuts the value to 18 significant digits, then the decimal digits are
// rounded half up in magnitude to two decimals. The second step sees only those 18 digits, so the
// order decides ties at large values.
std::string ReferenceFixed2(double value, std::string_view separator)
{
    if (!std::isfinite(value))
        return std::isnan(value) ? "NAN" : value < 0 ? "-INF" : "INF";
    const std::string sep(separator.empty() ? "." : separator);
    const std::string zero = "0" + sep + "00";
    if (value == 0)
        return zero;
    ReferenceDigits d = DigitsByPrintf(value, 18);
    std::string result = d.negative ? "-" : "";
    // From 1e18 on the form changes to an exponent, with trailing zeros dropped: digits 15000...
    // and exponent 20 give 1.5E20.
    if (d.exponent >= 18) {
        const std::size_t last = d.digits.find_last_not_of('0');
        result += d.digits[0];
        if (last > 0)
            result += sep + d.digits.substr(1, last);
        return result + "E" + std::to_string(d.exponent);
    }
    // The number of digits down to the hundredths: 53.13 has exponent 1 and keeps 4. At exponent
    // -3 it is 0, where the first digit alone decides between 0.00 and 0.01; below that the value
    // can't reach half a hundredth.
    const int keep = d.exponent + 3;
    if (keep < 0)
        return zero;
    std::string kept = keep > 0 ? d.digits.substr(0, static_cast<std::size_t>(keep)) : std::string();
    // At exponents 16 and 17 more places are needed than the 18 digits at hand, so the rest become
    // zeros and the digit to round on counts as 0.
    kept.resize(static_cast<std::size_t>(keep), '0');
    const char next = keep < static_cast<int>(d.digits.size()) ? d.digits[static_cast<std::size_t>(keep)] : '0';
    if (next >= '5') {
        // The carry runs left over the nines: 9.999 keeps "999", which becomes "000", and the '1'
        // put in front gives "1000", shown as 10.00.
        int i = static_cast<int>(kept.size()) - 1;
        for (; i >= 0 && kept[static_cast<std::size_t>(i)] == '9'; --i)
            kept[static_cast<std::size_t>(i)] = '0';
        if (i >= 0)
            ++kept[static_cast<std::size_t>(i)];
        else
            kept.insert(kept.begin(), '1');
    }
    // Compared after rounding, so -0.004 loses its minus sign while -0.005 becomes -0.01.
    if (kept.find_first_not_of('0') == std::string::npos)
        return zero;
    // Ensures one digit before the separator: 0.05 keeps "5", padded to "005" and split into 0 and
    // 05.
    while (kept.size() < 3)
        kept.insert(kept.begin(), '0');
    return result + kept.substr(0, kept.size() - 2) + sep + kept.substr(kept.size() - 2);
}

// Shows up to 15 significant digits without trailing zeros, in plain form for exponents from -4 to
// 14 and in exponent form outside them. 0.0001 stays plain, while 0.00001 becomes 1E-5.
std::string ReferenceGeneral(double value, std::string_view separator)
{
    if (!std::isfinite(value))
        return std::isnan(value) ? "NAN" : value < 0 ? "-INF" : "INF";
    const std::string sep(separator.empty() ? "." : separator);
    if (value == 0)
        return "0";
    ReferenceDigits d = DigitsByPrintf(value, 15);
    // The value isn't zero, so the first digit isn't either and at least one digit stays.
    d.digits.erase(d.digits.find_last_not_of('0') + 1);
    std::string result = d.negative ? "-" : "";
    if (d.exponent >= 15 || d.exponent < -4) {
        result += d.digits[0];
        if (d.digits.size() > 1)
            result += sep + d.digits.substr(1);
        return result + "E" + std::to_string(d.exponent);
    }
    if (d.exponent >= 0) {
        const auto integerDigits = static_cast<std::size_t>(d.exponent) + 1;
        std::string integerPart = d.digits.substr(0, integerDigits);
        // Puts back the zeros erased above where they stand before the separator: 1000 is down to
        // "1" and needs four places.
        integerPart.resize(integerDigits, '0');
        result += integerPart;
        if (d.digits.size() > integerDigits)
            result += sep + d.digits.substr(integerDigits);
        return result;
    }
    // An exponent of -3 needs two zeros after the separator, so 0.005 is "0", the separator, "00"
    // and "5".
    return result + "0" + sep + std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + d.digits;
}

// ---- Generated inputs -------------------------------------------------------

// A value, or the message of the error, with the value's exact bits.
using Outcome = std::variant<std::string, long double>;

// Makes a refusal comparable with a value. Just ConversionError is caught; another exception
// escapes and fails the test.
template <typename Parse> Outcome OutcomeOf(Parse parse, const std::string &text, const std::string &separator)
{
    try {
        return parse(text, separator);
    } catch (const ConversionError &e) {
        return std::string(e.what());
    }
}

// Two errors match by message, two values by number and sign; an error never matches a value. The
// sign is compared apart because -0.0 == 0.0.
bool SameOutcome(const Outcome &a, const Outcome &b)
{
    if (a.index() != b.index())
        return false;
    if (a.index() == 0)
        return std::get<0>(a) == std::get<0>(b);
    const long double x = std::get<1>(a), y = std::get<1>(b);
    return x == y && std::signbit(x) == std::signbit(y);
}

std::string Describe(const Outcome &o)
{
    if (o.index() == 0)
        return std::get<0>(o);
    // 25 digits are more than the 21 that tell any two values with a 64-bit mantissa apart, so a
    // mismatch in the last bit shows.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.25Lg", std::get<1>(o));
    return buffer;
}

// Number words near the boundaries of the exact path: up to 24 digits with
// leading and trailing zeros, scales well past +-27, now and then a broken
// form.
std::string RandomWord(std::mt19937_64 &random, const std::string &separator)
{
    // Gives 0 to n - 1, so n must be positive.
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    // A quarter of the digits are forced to zero, which makes runs of zeros at either end common.
    const auto digits = [&](int count) {
        std::string run;
        for (int i = 0; i < count; ++i)
            run += static_cast<char>('0' + (pick(4) == 0 ? 0 : pick(10)));
        return run;
    };
    std::string word(static_cast<std::size_t>(pick(3) == 0 ? pick(3) : 0), ' ');
    const char *signs[] = {"", "", "-", "+"};
    word += signs[pick(4)];
    word += std::string(static_cast<std::size_t>(pick(4) == 0 ? pick(6) : 0), '0');
    word += digits(pick(4) == 0 ? pick(24) : pick(12));
    if (pick(3) != 0)
        word += separator + digits(pick(4) == 0 ? pick(24) : pick(10));
    if (pick(3) == 0) {
        word += pick(2) ? 'e' : 'E';
        word += signs[pick(4)];
        // Mostly modest scales, but a quarter of the draws reach 5199, past both the long double
        // range and the limit of 4999. One in ten leaves the exponent without digits.
        const int magnitude = pick(4) == 0 ? pick(5200) : pick(45);
        if (pick(10) != 0)
            word += std::to_string(magnitude);
    }
    word += std::string(static_cast<std::size_t>(pick(4) == 0 ? pick(3) : 0), ' ');
    // Puts one stray character anywhere, the end included. The word may still be valid, since a
    // '.' or '-' can land where it is allowed.
    if (pick(40) == 0)
        word.insert(static_cast<std::size_t>(pick(static_cast<int>(word.size()) + 1)), 1, "x.,e-"[pick(5)]);
    return word;
}

// The fixed seed makes a failing word come back on each run. The last separator is two bytes long,
// so the step over it is tested as well.
TEST(NumberWordFastPath, AgreesWithStrtoldOverGeneratedWords)
{
    std::mt19937_64 random(12345);
    int exactPath = 0;
    for (const std::string separator : {".", ",", "\xd9\xab"}) {
        for (int i = 0; i < 100000; ++i) {
            const std::string word = RandomWord(random, separator);
            const Outcome fast = OutcomeOf(ParseNumberWord, word, separator);
            const Outcome slow = OutcomeOf(ReferenceParse, word, separator);
            ASSERT_TRUE(SameOutcome(fast, slow)) << '"' << word << "\": " << Describe(fast) << " vs " << Describe(slow);
            // Counts the words that gave a value, whichever way it was formed. Without this floor,
            // a third of the 300000 words, the test could pass by comparing little but errors.
            exactPath += fast.index() == 1;
        }
    }
    EXPECT_GT(exactPath, 100000) << "the generator must mostly produce valid words";
}

TEST(NumberWordFastPath, AgreesAtTheEdgesOfTheExactPath)
{
    // 19 and 20 significant digits, 2^64 itself, scales of exactly +-27 and
    // +-28, ties of the extended format, and the leading zeros that do not count.
    const char *words[] = {
        "9999999999999999999",
        "99999999999999999999",
        "18446744073709551615",
        "18446744073709551616",
        "18446744073709551617",
        "1e27",
        "1e28",
        "1e-27",
        "1e-28",
        "9999999999999999999e27",
        "9999999999999999999e-27",
        "0.000000000000000000000000001",
        "000000000000000000001234567890123456789",
        "1234567890123456789.0",
        "12345678901234567890e-1",
        "9223372036854775809",
        "36893488147419103233",
        "0.1",
        "0.3",
        "2.675",
        "1.7976931348623157e308",
        "4.9e-324",
        "123456789012345678.9e-20",
        "0e99",
        ".0",
    };
    // EXPECT lets the remaining words run after a mismatch. With a 64-bit mantissa,
    // 18446744073709551617 is halfway between 2^64 and 2^64 + 2 and must go to the even 2^64.
    for (const char *word : words) {
        const Outcome fast = OutcomeOf(ParseNumberWord, word, ".");
        const Outcome slow = OutcomeOf(ReferenceParse, word, ".");
        EXPECT_TRUE(SameOutcome(fast, slow)) << word << ": " << Describe(fast) << " vs " << Describe(slow);
    }
}

// Doubles of every exponent, the two-decimal ties, and values as the
// interpreter makes them (sums, polar conversions).
double RandomDouble(std::mt19937_64 &random)
{
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    switch (pick(6)) {
    // Raw bits reach subnormals, infinities and NaN as well as every ordinary exponent.
    case 0: {
        double value;
        const std::uint64_t bits = random();
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    case 1:
        return (static_cast<double>(random() % 200000001) - 1e8) / 1000.0; // x.xx5 ties
    case 2:
        // An integer over a power of two is exact, so this gives true ties such as 0.125, unlike
        // the thousandths above, which are mostly rounded.
        return std::ldexp(static_cast<double>(static_cast<std::int64_t>(random() % 2000001) - 1000000), -pick(40));
    case 3:
        // Powers of ten from -22 to 21, a third of them pulled down by a factor just under 1, so
        // that the nines carry into a new digit.
        return std::pow(10.0, pick(44) - 22) * (pick(2) ? 1 : -1) * (1 + (pick(3) - 1) * 1e-16);
    case 4:
        return std::atan2(static_cast<double>(pick(2001) - 1000) / 100, static_cast<double>(pick(2001) - 1000) / 100) *
            57.295779513082320877;
    default:
        return std::hypot(static_cast<double>(pick(200001)) / 1000, static_cast<double>(pick(200001)) / 1000) *
            (pick(2) ? 1 : -1) * std::pow(10.0, pick(30) - 10);
    }
}

// ASSERT stops at the first mismatch, so one fault doesn't print many thousands of lines.
TEST(ListingFormatFastPath, AgreesWithPrintfDigitsOverGeneratedValues)
{
    std::mt19937_64 random(777);
    for (int i = 0; i < 150000; ++i) {
        const double value = RandomDouble(random);
        for (const char *separator : {".", ","}) {
            ASSERT_EQ(FormatFixed2(value, separator), ReferenceFixed2(value, separator)) << value;
            ASSERT_EQ(FormatGeneral(value, separator), ReferenceGeneral(value, separator)) << value;
        }
    }
    // Values at the turns of the two-decimal form: the switch to an exponent, carries through
    // nines, and half a hundredth. 999999999999999999.0 has no double of its own and is stored as
    // 1e18, so it belongs on the exponent side.
    for (const double value :
         {std::numeric_limits<double>::max(), -std::numeric_limits<double>::denorm_min(), 999999999999999999.0, 1e18,
          999999999999999.995, 0.005, 0.0049999999999999999, -0.995, 9.995, 99.995, 0.045, 1e15 + 0.125, 5e-324})
        EXPECT_EQ(FormatFixed2(value, "."), ReferenceFixed2(value, ".")) << value;
}

} // namespace
} // namespace fazorys
