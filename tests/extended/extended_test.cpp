// The extended arithmetic of every build against the x87 itself, and the
// shared sine, cosine, arc tangent and decimal conversion against binary128
// references rounded once to 64 bits.
#include "extended/extended.h"
#include "extended/extended_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include <quadmath.h>

namespace fazorys {
namespace {

// The bits of a long double as text, so that failures show them.
std::string Bits(long double x)
{
    // The %La format writes the significand in hexadecimal without rounding and keeps the sign of
    // zero, so for numbers equal texts mean equal bits.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%La", x);
    return buffer;
}

// A long double as the software format holds it (exactly).
SoftExtended ToSoft(long double x)
{
    if (std::isnan(x))
        return SoftExtended::NaN();
    if (std::isinf(x))
        return SoftExtended::Infinity(x < 0);
    // Zero has no leading bit to normalise, and its sign must come from signbit because -0.0 < 0
    // is false.
    if (x == 0)
        return std::signbit(x) ? -SoftExtended(0.0) : SoftExtended(0.0);
    int e = 0;
    // The fraction lies in [0.5, 1), so scaling by 2^64 gives an integer with its top bit set, and
    // the exponent of that leading bit is e - 1. For 3 the fraction is 0.75 and e is 2, giving
    // significand 0xC000000000000000 and exponent 1.
    const long double fraction = std::frexp(std::fabs(x), &e);
    return SoftExtended::FromParts(std::signbit(x), e - 1, static_cast<std::uint64_t>(std::ldexp(fraction, 64)));
}

long double FromSoftBits(const SoftExtended &s)
{
    if (s.isNaN())
        return std::nanl("");
    if (s.isInfinite())
        return s.isNegative() ? -HUGE_VALL : HUGE_VALL;
    if (s.isZero())
        return s.isNegative() ? -0.0L : 0.0L;
    // The significand counts units of 2^(exponent - 63), the inverse of ToSoft: 0xC000000000000000
    // with exponent 1 is 3 again.
    const long double v = std::ldexp(static_cast<long double>(s.significand()), s.exponent() - 63);
    return s.isNegative() ? -v : v;
}

// The build's Extended from and to long double, exactly.
Extended ToExtended(long double x)
{
#ifdef FAZORYS_HARDWARE_EXTENDED
    return x;
#else
    // In this build Extended is the software type itself, so both directions go through the
    // conversions above.
    return ToSoft(x);
#endif
}

long double FromExtended(const Extended &x)
{
#ifdef FAZORYS_HARDWARE_EXTENDED
    return x;
#else
    return FromSoftBits(x);
#endif
}

long double Sin(long double x)
{
    return FromExtended(SinExtended(ToExtended(x)));
}
long double Cos(long double x)
{
    return FromExtended(CosExtended(ToExtended(x)));
}
long double Atan2(long double y, long double x)
{
    return FromExtended(Atan2Extended(ToExtended(y), ToExtended(x)));
}
// The value is the digits read as an integer, times ten to the exponent.
long double Decimal(const std::string &digits, long long exponent)
{
    return FromExtended(DecimalToExtended(digits, exponent));
}

// Operands that reach every path: small integers, values of every exponent,
// near neighbours (cancellation, ties), doubles of any bit pattern, zeros,
// infinities and NaN.
class Operands
{
public:
    explicit Operands(unsigned seed)
        : m_random(seed)
    {
    }
    long double Next()
    {
        const auto sign = [&](long double v) { return (m_random() & 1) != 0 ? -v : v; };
        // The forced top bit puts the integer in [2^63, 2^64), so all 64 bits of precision are in
        // use.
        const std::uint64_t significand = m_random() | (std::uint64_t{1} << 63);
        // Nine outcomes share seven cases and the default, which therefore comes up twice as often
        // as each of the others.
        switch (m_random() % 9) {
        case 0:
            return static_cast<long double>(static_cast<int>(m_random() % 2001) - 1000);
        case 1:
            return sign(std::ldexp(static_cast<long double>(significand), static_cast<int>(m_random() % 200) - 163));
        // Magnitudes run from 2^-16407, which is subnormal as it is below 2^-16382, to past
        // 2^16384, where ldexp overflows to infinity.
        case 2:
            return sign(
                std::ldexp(static_cast<long double>(significand), static_cast<int>(m_random() % 32900) - 16470));
        case 3: {
            double d = 0;
            const std::uint64_t bits = m_random();
            // Copying the bits reaches double subnormals, infinities and NaN as well, and widening
            // to long double keeps each finite value exact.
            std::memcpy(&d, &bits, sizeof d);
            return d;
        }
        case 4:
            return sign(static_cast<long double>(0.0));
        case 5:
            return sign(HUGE_VALL);
        case 6:
            return std::nanl("");
        default:
            // Magnitudes stay between 2^3 and 2^43, so two such operands often overlap and their
            // sum has to be rounded.
            return sign(std::ldexp(static_cast<long double>(significand), static_cast<int>(m_random() % 40) - 60));
        }
    }
    // This draws from the same generator as Next, so an added or removed call changes all later
    // operands.
    std::uint64_t Raw() { return m_random(); }

private:
    std::mt19937_64 m_random;
};

TEST(SoftExtended, ArithmeticMatchesTheX87BitForBit)
{
#ifndef FAZORYS_HARDWARE_EXTENDED
    GTEST_SKIP() << "needs the x87 to compare with";
#else
    Operands operands(20261216);
    int failures = 0;
    // The cap keeps a broken operation from printing hundreds of thousands of failures.
    for (int i = 0; i < 400000 && failures < 10; ++i) {
        const long double a = operands.Next();
        long double b = operands.Next();
        // The factor is 1 plus 0 to 4 units in its last place, with either sign. With 0 units b is
        // exactly a or -a, so a sum or difference cancels to zero.
        if (operands.Raw() % 4 == 0) // a near neighbour: cancellation and ties
            b = a * (1 + static_cast<long double>(operands.Raw() % 5) * 0x1p-63L) * ((operands.Raw() & 1) ? 1 : -1);
        const SoftExtended sa = ToSoft(a), sb = ToSoft(b);
        // The square root takes the absolute value, since a negative operand would only give NaN.
        const struct
        {
            const char *operation;
            long double x87;
            SoftExtended soft;
        } results[] = {
            {"+", a + b, sa + sb},
            {"-", a - b, sa - sb},
            {"*", a * b, sa * sb},
            {"/", a / b, sa / sb},
            {"sqrt", std::sqrt(std::fabs(a)), sa.abs().sqrt()},
            {"rint", __builtin_rintl(a), sa.rint()},
        };
        for (const auto &r : results) {
            const long double soft = FromSoftBits(r.soft);
            // NaN equals nothing, so two NaNs are matched by kind, whatever their bits. Zeros
            // compare equal whatever their sign, hence the signbit test.
            const bool same =
                (std::isnan(r.x87) && std::isnan(soft)) || (r.x87 == soft && std::signbit(r.x87) == std::signbit(soft));
            if (!same) {
                ADD_FAILURE() << Bits(a) << " " << r.operation << " " << Bits(b) << ": x87 " << Bits(r.x87) << ", soft "
                              << Bits(soft);
                ++failures;
            }
        }
        const double x87Double = static_cast<double>(a), softDouble = static_cast<double>(sa);
        // Comparing bytes tells -0.0 from 0.0, which == would not.
        if (!std::isnan(x87Double) && std::memcmp(&x87Double, &softDouble, sizeof(double)) != 0) {
            ADD_FAILURE() << "to double " << Bits(a);
            ++failures;
        }
        // With a NaN operand all three comparisons are false, so >= is checked on its own and not
        // taken as the opposite of <.
        if ((a < b) != (sa < sb) || (a == b) != (sa == sb) || (a >= b) != (sa >= sb)) {
            ADD_FAILURE() << "order of " << Bits(a) << " and " << Bits(b);
            ++failures;
        }
    }
#endif
}

long double Reference(__float128 value)
{
    // The quadmath result carries 113 bits, so the narrowing is the step that rounds it to 64.
    return static_cast<long double>(value); // one rounding to 64 bits
}

TEST(ExtendedMath, SineAndCosineAreTheNearestExtendedValues)
{
    Operands operands(7);
    // Phasor angles in degrees as the table turns them to radians, and
    // arguments of every size up to the largest double.
    std::mt19937_64 random(11);
    for (int i = 0; i < 60000; ++i) {
        long double x = 0;
        if (i % 2 == 0) {
            // The top 53 bits scaled by 2^-53 give a value in [0, 1). Every third of these angles
            // is stretched to a million degrees, many whole turns, and the others stay within two.
            const double degrees = std::ldexp(static_cast<double>(random() >> 11), -53) * (i % 6 == 0 ? 1e6 : 720);
            x = (random() & 1 ? -degrees : degrees) * FromExtended(kDegreesToRadians);
        } else {
            const std::uint64_t significand = random() | (std::uint64_t{1} << 63);
            // Magnitudes run from 2^-1100 up to 2^1100, so the reduction must work from tiny
            // arguments to huge ones.
            x = std::ldexp(static_cast<long double>(significand), static_cast<int>(random() % 2200) - 1100 - 63);
        }
        const __float128 q = x;
        ASSERT_EQ(Bits(Sin(x)), Bits(Reference(sinq(q)))) << "sin " << Bits(x);
        ASSERT_EQ(Bits(Cos(x)), Bits(Reference(cosq(q)))) << "cos " << Bits(x);
    }
    // Next to multiples of pi/2, where the reduction cancels most bits.
    for (const long double x : {0x1.921fb54442d18469898cc51701b8p+0L, 0x1.921fb54442d18469898cc51701b8p+1L,
                                0x1.921fb54442d18469898cc51701b8p+10L, 0xc.90fdaa22168c235p-3L, 1e22L, 0x1p63L}) {
        EXPECT_EQ(Bits(Sin(x)), Bits(Reference(sinq(static_cast<__float128>(x))))) << Bits(x);
        EXPECT_EQ(Bits(Cos(x)), Bits(Reference(cosq(static_cast<__float128>(x))))) << Bits(x);
    }
    // The sign of zero must survive. The text for 1 below is 0x8p-3 because the printed leading
    // digit holds the top four bits of the significand: 8 times 2^-3.
    EXPECT_EQ(Bits(Sin(-0.0L)), "-0x0p+0");
    EXPECT_EQ(Bits(Cos(0.0L)), "0x8p-3");
    EXPECT_TRUE(std::isnan(Sin(HUGE_VALL)));
    // At this size the next term of the series, x cubed over 6, is far below the last bit, so the
    // nearest value to the sine is x itself.
    EXPECT_EQ(Bits(Sin(0x1p-16000L)), Bits(0x1p-16000L));
}

TEST(ExtendedMath, ArcTangentIsTheNearestExtendedValueWithTheSpecialCasesOfAtan2)
{
    std::mt19937_64 random(13);
    for (int i = 0; i < 60000; ++i) {
        // Components as the table stores them: doubles of any size and sign.
        double y = std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 400) - 200 - 53);
        double x = std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 400) - 200 - 53);
        // Every third x is drawn from a far wider range, so y / x becomes extremely large or
        // small.
        if (i % 3 == 0)
            x = std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 2000) - 1000 - 53);
        y = random() & 1 ? -y : y;
        x = random() & 1 ? -x : x;
        ASSERT_EQ(Bits(Atan2(y, x)), Bits(Reference(atan2q(y, x)))) << "atan2 " << y << " " << x;
    }
    // The signs of zeros and infinities choose the result here: atan2(0, -0) is pi, atan2(-0, -0)
    // is -pi and atan2(inf, -inf) is three quarters of pi.
    const long double values[] = {0.0L, -0.0L, 3.0L, -3.0L, HUGE_VALL, -HUGE_VALL};
    for (const long double y : values) {
        for (const long double x : values) {
            const long double ours = Atan2(y, x), x87 = std::atan2(y, x);
            EXPECT_EQ(Bits(ours), Bits(x87)) << "atan2(" << Bits(y) << ", " << Bits(x) << ")";
        }
    }
    EXPECT_TRUE(std::isnan(Atan2(std::nanl(""), 1.0L)));
}

TEST(ExtendedMath, DecimalConversionIsCorrectlyRounded)
{
    // Ties between extended values, the ends of the range and subnormals.
    const char *cases[][2] = {
        {"18446744073709551617", "0"},              // 2^64 + 1: a tie, to even
        {"18446744073709551619", "0"},              // 2^64 + 3: a tie, to even upward
        {"1844674407370955161700000000001", "-11"}, // just above the tie
        {"118973149535723176502", "4912"},          // the largest finite value, and beyond
        {"118973149535723176509", "4912"},
        {"36451995318824746025", "-4970"}, // the least subnormal
        {"18225997659412373012", "-4970"}, // half of it: to zero
        {"18225997659412373013", "-4970"},
        {"1", "-4952"},
        {"17976931348623157", "292"},
        {"1", "-400"},
        {"123456789012345678901234567890", "-25"},
    };
    // From 2^64 on, neighbouring extended values are 2 apart, so an odd integer there lies exactly
    // halfway. The third case shows that a last digit far beyond 64 bits must still tip the
    // rounding.
    for (const auto &c : cases) {
        const std::string text = std::string(c[0]) + "e" + c[1];
        EXPECT_EQ(Bits(Decimal(c[0], std::atoll(c[1]))), Bits(std::strtold(text.c_str(), nullptr))) << text;
    }
    std::mt19937_64 random(17);
    for (int i = 0; i < 20000; ++i) {
        std::string digits;
        // Up to 45 digits go well past the 20 that fit a 64-bit integer. Leading zeros and digits
        // that are all zero can occur too.
        const int count = 1 + static_cast<int>(random() % 45);
        for (int d = 0; d < count; ++d)
            digits += static_cast<char>('0' + random() % 10);
        // Every tenth exponent spans -4950 to 4949, which reaches subnormals and, with enough
        // digits, overflow. The others stay within 350 of zero.
        const long long exponent =
            i % 10 == 0 ? static_cast<long long>(random() % 9900) - 4950 : static_cast<long long>(random() % 700) - 350;
        const std::string text = digits + "e" + std::to_string(exponent);
        ASSERT_EQ(Bits(Decimal(digits, exponent)), Bits(std::strtold(text.c_str(), nullptr))) << text;
    }
}

TEST(ExtendedMath, ConstantsHoldTheX87Values)
{
    // One bit off in a constant changes its text, so these are exact checks without a tolerance.
    EXPECT_EQ(Bits(FromExtended(kDegreesToRadians)), Bits(0.017453292519943295769L));
    EXPECT_EQ(Bits(FromExtended(kRadiansToDegrees)), Bits(57.295779513082320877L));
    EXPECT_EQ(Bits(FromExtended(kTwoTo63)), Bits(0x1p63L));
}

} // namespace
} // namespace fazorys
