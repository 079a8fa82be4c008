/*
 * Pins down how numbers are read from typed text and written back. Reading is tested in two
 * stages, ParseNumberWord forming an extended-precision value and StoreDouble narrowing it, and
 * through TextToDouble as a whole. The writers are tested for fixed, general and shortest forms,
 * most of them with both a point and a comma. Round-trip tests then join the two sides: what
 * FormatNumberWord writes must read back through TextToDouble as the same double.
 */
#include "text/errors.h"
#include "text/number_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace fazorys {
namespace {

// The ways reading can end: a double, text that is not a number, or a valid number too large for a
// double.
enum class Outcome { Value, Conversion, Overflow };

struct ParseCase
{
    const char *name;
    std::string text;
    std::string separator;
    Outcome outcome;
    // Looked at just for Outcome::Value; the failing cases leave it at 0.
    double value = 0;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of dumping
// the struct's bytes.
void PrintTo(const ParseCase &c, std::ostream *os)
{
    *os << c.name;
}

class NumberWordTest : public testing::TestWithParam<ParseCase>
{
};

TEST_P(NumberWordTest, GivesTheDoubleOrTheError)
{
    const ParseCase &c = GetParam();
    switch (c.outcome) {
    case Outcome::Value: {
        const double v = TextToDouble(c.text, c.separator);
        EXPECT_EQ(v, c.value) << c.text;
        // -0.0 == 0.0 holds, so the comparison above cannot tell "-0" from "0"; the sign bit can.
        EXPECT_EQ(std::signbit(v), std::signbit(c.value)) << c.text;
        break;
    }
    case Outcome::Conversion:
        // Caught by hand rather than with EXPECT_THROW because the message is checked as well. It
        // quotes the text as typed, outer spaces included.
        try {
            TextToDouble(c.text, c.separator);
            FAIL() << "accepted " << c.text;
        } catch (const ConversionError &e) {
            EXPECT_EQ(std::string(e.what()), "'" + c.text + "' is not a valid floating point value");
        }
        break;
    case Outcome::Overflow:
        EXPECT_THROW(TextToDouble(c.text, c.separator), OverflowError) << c.text;
        break;
    }
}

// A missing digit part is tolerated around a separator or after an exponent letter, so "." is 0
// and "5e" is 5, but a lone sign is refused. The limits apply at different points: "1e400" is well
// formed and overflows on storing, while "1e4999" is not accepted as a number at all.
// "0.00000000001e318" shows that the exponent is not judged alone, as 1e-11 * 1e318 = 1e307 fits.
// The literal with a multi-byte separator is split because a 5 right after \xab would be read as
// part of the hex escape.
INSTANTIATE_TEST_SUITE_P(
    Grammar, NumberWordTest,
    testing::Values(
        ParseCase{"Integer", "3", ".", Outcome::Value, 3}, ParseCase{"Negative", "-4", ".", Outcome::Value, -4},
        ParseCase{"PlusSign", "+2.5", ".", Outcome::Value, 2.5},
        ParseCase{"NegativeZero", "-0", ".", Outcome::Value, -0.0},
        ParseCase{"SpacesAround", "   1.5  ", ".", Outcome::Value, 1.5},
        ParseCase{"LoneSeparator", ".", ".", Outcome::Value, 0},
        ParseCase{"SignAndSeparator", "-.", ".", Outcome::Value, -0.0},
        ParseCase{"LeadingSeparator", ".25", ".", Outcome::Value, 0.25},
        ParseCase{"TrailingSeparator", "7.", ".", Outcome::Value, 7},
        ParseCase{"BareExponent", "5e", ".", Outcome::Value, 5},
        ParseCase{"BareSignedExponent", "5E+", ".", Outcome::Value, 5},
        ParseCase{"Exponent", "1.5e3", ".", Outcome::Value, 1500},
        ParseCase{"NegativeExponent", "25E-2", ".", Outcome::Value, 0.25},
        ParseCase{"CorrectlyRounded", "0.1", ".", Outcome::Value, 0.1},
        ParseCase{"ManyDigits", "3.14159265358979323846264338327950288", ".", Outcome::Value, 3.141592653589793},
        ParseCase{"Underflow", "1e-400", ".", Outcome::Value, 0},
        ParseCase{"ZeroWithHugeExponent", "0e4999", ".", Outcome::Value, 0},
        ParseCase{"ExponentBalancedByFraction", "0.00000000001e318", ".", Outcome::Value, 1e307},
        ParseCase{"CommaSeparator", "1,5", ",", Outcome::Value, 1.5},
        ParseCase{"MultiByteSeparator",
                  "1\xd9\xab"
                  "5",
                  "\xd9\xab", Outcome::Value, 1.5},
        ParseCase{"Empty", "", ".", Outcome::Conversion}, ParseCase{"OnlySpaces", "   ", ".", Outcome::Conversion},
        ParseCase{"LoneSign", "-", ".", Outcome::Conversion},
        ParseCase{"SpaceAfterSign", "- 1", ".", Outcome::Conversion},
        ParseCase{"OnlyExponent", "e5", ".", Outcome::Conversion},
        ParseCase{"Letters", "abc", ".", Outcome::Conversion}, ParseCase{"Hex", "0x10", ".", Outcome::Conversion},
        ParseCase{"Infinity", "INF", ".", Outcome::Conversion}, ParseCase{"NaN", "nan", ".", Outcome::Conversion},
        ParseCase{"TwoSeparators", "1.2.3", ".", Outcome::Conversion},
        ParseCase{"WrongSeparatorComma", "1,5", ".", Outcome::Conversion},
        ParseCase{"WrongSeparatorPoint", "1.5", ",", Outcome::Conversion},
        ParseCase{"ThousandsSeparator", "1,000.5", ".", Outcome::Conversion},
        ParseCase{"Tab", "\t1", ".", Outcome::Conversion}, ParseCase{"TrailingLetter", "1k", ".", Outcome::Conversion},
        ParseCase{"ExponentAt4999", "1e4999", ".", Outcome::Conversion},
        ParseCase{"ExponentPast500Rule", "1e5000", ".", Outcome::Conversion},
        ParseCase{"ExponentLeadingZerosPast500", "1e05000", ".", Outcome::Conversion},
        ParseCase{"ExtendedRangeNotDouble", "1e400", ".", Outcome::Overflow},
        ParseCase{"NegativeOverflow", "-2e308", ".", Outcome::Overflow},
        ParseCase{"JustBelowDoubleMax", "1.7976931348623157e308", ".", Outcome::Value,
                  std::numeric_limits<double>::max()}),
    [](const testing::TestParamInfo<ParseCase> &info) { return std::string(info.param.name); });

TEST(NumberWord, FormsTheValueInExtendedPrecision)
{
    // 1e4000 is far beyond a double but inside the extended range, so the
    // word is valid; only storing it overflows.
    EXPECT_GT(ParseNumberWord("1e4000", "."), 1e300L);
    // Narrowing is the step that fails, as 1e4000 exceeds the largest double, about 1.8e308.
    EXPECT_THROW(StoreDouble(ParseNumberWord("1e4000", ".")), OverflowError);
    // A tiny value is not an error: the negative exponent is accepted although "1e4999" is
    // refused.
    EXPECT_NO_THROW(ParseNumberWord("1e-4999", "."));
}

// One value with the text expected for each separator.
struct FormatCase
{
    const char *name;
    double value;
    std::string point;
    std::string comma;
};

void PrintTo(const FormatCase &c, std::ostream *os)
{
    *os << c.name;
}

class FixedFormatTest : public testing::TestWithParam<FormatCase>
{
};

TEST_P(FixedFormatTest, ListsTwoDecimals)
{
    const FormatCase &c = GetParam();
    EXPECT_EQ(FormatFixed2(c.value, "."), c.point);
    EXPECT_EQ(FormatFixed2(c.value, ","), c.comma);
}

// Halves round away from zero, so 0.125 gives 0.13, but the double nearest 2.675 lies just below
// the half and gives 2.67. Large values are first held to 18 significant digits with ties to even:
// 1000000000000000.125 has 19, so it becomes .12, while .375 becomes .38. From 1e18 on the
// exponent form takes over, without padding zeros. A result that rounds to zero loses its sign, as
// -0.004 shows.
INSTANTIATE_TEST_SUITE_P(
    Listing, FixedFormatTest,
    testing::Values(
        FormatCase{"Zero", 0.0, "0.00", "0,00"}, FormatCase{"NegativeZero", -0.0, "0.00", "0,00"},
        FormatCase{"TinyNegativeRoundsToZero", -0.004, "0.00", "0,00"},
        FormatCase{"HalfAwayFromZeroNegative", -0.005, "-0.01", "-0,01"},
        FormatCase{"HalfAwayFromZero", 0.125, "0.13", "0,13"}, FormatCase{"BelowHalfByBinary", 2.675, "2.67", "2,67"},
        FormatCase{"Three", 3.0, "3.00", "3,00"}, FormatCase{"Angle", 53.13010235415598, "53.13", "53,13"},
        FormatCase{"NegativeAngle", -90.0, "-90.00", "-90,00"},
        FormatCase{"CarryIntoIntegerPart", 9.999, "10.00", "10,00"},
        FormatCase{"Millions", 12345678.9, "12345678.90", "12345678,90"},
        FormatCase{"EighteenDigits", 5e17, "500000000000000000.00", "500000000000000000,00"},
        FormatCase{"NineteenthDigitIsZero", 123456789012345678.0, "123456789012345680.00", "123456789012345680,00"},
        FormatCase{"EighteenDigitTieRoundsToEven", 1000000000000000.125, "1000000000000000.12", "1000000000000000,12"},
        FormatCase{"EighteenDigitTieRoundsUpToEven", 1000000000000000.375, "1000000000000000.38",
                   "1000000000000000,38"},
        FormatCase{"ExponentFormFrom1e18", 1e18, "1E18", "1E18"},
        FormatCase{"ExponentFormWithDigits", -1.5e20, "-1.5E20", "-1,5E20"},
        FormatCase{"Residue", 2.4492935982947064e-16, "0.00", "0,00"}),
    [](const testing::TestParamInfo<FormatCase> &info) { return std::string(info.param.name); });

TEST(GeneralFormat, ScaleValuesAsTheBoxesShowThem)
{
    // At most 15 significant digits, as 1/3 shows, with no trailing zeros. 1e-5 already takes the
    // exponent form while 0.001 does not, and the exponent has neither a plus sign nor padding.
    // The separator matters just where there is a fraction.
    const struct
    {
        double value;
        const char *point;
        const char *comma;
    } cases[] = {{0.001, "0.001", "0,001"},
                 {0.002, "0.002", "0,002"},
                 {0.005, "0.005", "0,005"},
                 {0.01, "0.01", "0,01"},
                 {0.05, "0.05", "0,05"},
                 {0.1, "0.1", "0,1"},
                 {0.5, "0.5", "0,5"},
                 {1, "1", "1"},
                 {20, "20", "20"},
                 {1000, "1000", "1000"},
                 {0, "0", "0"},
                 {-2.5, "-2.5", "-2,5"},
                 {1e-5, "1E-5", "1E-5"},
                 {1e20, "1E20", "1E20"},
                 {1.0 / 3, "0.333333333333333", "0,333333333333333"}};
    for (const auto &c : cases) {
        EXPECT_EQ(FormatGeneral(c.value, "."), c.point) << c.value;
        EXPECT_EQ(FormatGeneral(c.value, ","), c.comma) << c.value;
    }
}

TEST(ShortestFormat, ReadsBackAsTheSameDouble)
{
    EXPECT_EQ(FormatShortest(5), "5");
    EXPECT_EQ(FormatShortest(0), "0");
    // Negative zero keeps its sign and gains a ".0", unlike plain zero, which is written "0".
    EXPECT_EQ(FormatShortest(-0.0), "-0.0");
    EXPECT_EQ(FormatShortest(53.13010235415598), "53.13010235415598");
    EXPECT_EQ(FormatShortest(0.1), "0.1");
    // The values include a subnormal, 1e-320, and the largest double, where precision and range
    // are at their limits.
    for (double v : {1e-320, 1.7976931348623157e308, -2.5e-7, 123456.789})
        EXPECT_EQ(std::strtod(FormatShortest(v).c_str(), nullptr), v);
}

TEST(SpinValue, WholeNumbersOrOne)
{
    // The whole text must be an integer that fits an int; anything else gives 1, even a leading
    // space or a value one past the maximum, 2147483648. The smallest int is written as
    // -2147483647 - 1 because the literal 2147483648 does not itself fit an int before the minus
    // applies.
    const struct
    {
        const char *text;
        int value;
    } cases[] = {{"40", 40},
                 {"500", 500},
                 {"-3", -3},
                 {"+7", 7},
                 {"0", 0},
                 {"", 1},
                 {"-", 1},
                 {"1.5", 1},
                 {"1,5", 1},
                 {"abc", 1},
                 {" 5", 1},
                 {"2147483647", 2147483647},
                 {"-2147483648", -2147483647 - 1},
                 {"2147483648", 1},
                 {"99999999999999999999", 1}};
    for (const auto &c : cases)
        EXPECT_EQ(SpinValueFromText(c.text), c.value) << '"' << c.text << '"';
}

TEST(FormatNumberWord, ReadsBackAsTheSameDouble)
{
    // The range runs from the smallest subnormal, 5e-324, to the largest double, with values such
    // as 0.30000000000000004 that need all 17 digits.
    const double values[] = {230, -120, 0.1, 398.37168574084177, 1e300, -2.5e-300, 5e-324, 1.7976931348623157e308, 1e21,
                             123456789012345678.0, 0.30000000000000004,
                             // Shortest digits that the reading's two roundings take to a neighbour.
                             0x1.6e871124a6f67p-23, 0x1.e99c501e62893p-757};
    for (const std::string separator : {".", ","}) {
        for (const double value : values) {
            const std::string word = FormatNumberWord(value, separator);
            EXPECT_EQ(TextToDouble(word, separator), value) << word;
            // The other separator must not slip in, since the reader would refuse the word.
            EXPECT_EQ(word.find(separator == "." ? ',' : '.'), std::string::npos) << word;
        }
    }
    EXPECT_EQ(FormatNumberWord(-36.86989764584402, ","), "-36,86989764584402");
    // The exponent is written with a small e and a plus sign here, unlike FormatGeneral's "1E20";
    // the reader takes both.
    EXPECT_EQ(FormatNumberWord(1e21, "."), "1e+21");
    // The 16-digit text is enough for a reader that rounds once. TextToDouble rounds to extended
    // precision and then to double, which can end one double away, so the word carries a 17th
    // digit.
    EXPECT_EQ(FormatShortest(0x1.6e871124a6f67p-23), "1.706777165336792e-07");
    EXPECT_EQ(FormatNumberWord(0x1.6e871124a6f67p-23, "."), "1.7067771653367919e-07");
}

} // namespace
} // namespace fazorys

// The shortest form is formed from printf and strtod, which every C library
// we build with has exact; it must be the text std::to_chars gives.
TEST(FormatShortest, IsTheTextOfToChars)
{
    // A fixed seed makes each run test the same values, so a failure can be repeated.
    std::mt19937_64 random(5);
    const auto check = [](double value) {
        // Random bits can form infinities and NaNs, which are not compared. Zero is left out
        // because FormatShortest writes "-0.0" where std::to_chars writes "-0".
        if (!std::isfinite(value) || value == 0)
            return;
        char buffer[64];
        // std::to_chars adds no terminating null, so the text's end is taken from the pointer it
        // returns.
        const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
        ASSERT_EQ(fazorys::FormatShortest(value), std::string(buffer, written.ptr)) << value;
    };
    for (int i = 0; i < 300000; ++i) {
        std::uint64_t bits = random();
        // Clearing the 52 fraction bits leaves the sign and exponent.
        if (i % 3 == 0)
            bits &= ~((std::uint64_t{1} << 52) - 1); // powers of two, where the spacing changes
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        check(value);
        // Just below a power of two the doubles lie twice as close: next to 1 the gap is 2^-52
        // above and 2^-53 below. The neighbour towards zero tests that side.
        check(std::nextafter(value, 0.0));
    }
    // Edges that random bits would rarely hit: the smallest subnormal, the largest double, the
    // smallest normal 0x1p-1022 and 2e-308 just under it. 9007199254740993 is 2^53 + 1, which no
    // double holds, so it is stored as 9007199254740992.
    for (const double value : {5e-324, 1.7976931348623157e308, 9007199254740993.0, 1e23, 0.1, 2e-308, 0x1p-1022})
        check(value);
}
