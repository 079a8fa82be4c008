/*
 * Extended-precision arithmetic carried out on 128-bit integers, with floating point used only for
 * a first guess at a square root and to assemble a double. A finite value is m_significand *
 * 2^(m_exponent - 63) with the significand's top bit set, and the shifts and size bounds below
 * rely on that bit. An operation first settles NaN, infinity and zero, then forms an integer and
 * the weight of its last bit. Round passes these to RoundTo and normalizes what comes back, so a
 * result is rounded once. The conversion to double calls RoundTo itself, with the narrower
 * format's limits.
 */
#include "extended/extended.h"
#include "extended/wide_integer.h"

#include <algorithm>
#include <cmath>

namespace fazorys {

namespace {

// The least exponent of a normal extended value and the greatest of any.
constexpr long long kMinExponent = -16382;
constexpr long long kMaxExponent = 16383;

// sig * 2^exponent rounded to `bits` significant bits (fewer below
// 2^minExponent, where the spacing stays 2^(minExponent - bits + 1)), ties to
// even. Gives the rounded significand with its weight, or overflow.
struct Rounded
{
    UInt128 significand; // 0, or below 2^bits
    long long exponent;  // weight of its last bit
    bool overflow;
};

// Needs a nonzero sig. A set sticky says that the true value lies slightly above sig; it is read
// only on an apparent tie, so a caller that sets it must supply at least one bit below those kept.
// For sig = 2^126, exponent = -126 and 64 bits, top is 0, quantum -63 and shift 63, which keeps
// 2^63.
Rounded RoundTo(long long exponent, UInt128 sig, bool sticky, int bits, long long minExponent, long long maxExponent)
{
    const int length = BitLength(sig);
    const long long top = exponent + length - 1; // sig * 2^exponent lies in [2^top, 2^(top+1))
    long long quantum = top - (bits - 1);
    // Below the normal range the spacing stops shrinking, so fewer bits are kept and tiny values
    // round directly to a subnormal or to zero.
    if (quantum < minExponent - (bits - 1))
        quantum = minExponent - (bits - 1);
    const long long shift = quantum - exponent;
    UInt128 kept;
    if (shift <= 0) {
        kept = sig << -shift; // exact: fits in `bits`
    } else {
        // Beyond 128 places the whole of sig lies below half the quantum.
        if (shift >= 129)
            return {0, quantum, false};
        UInt128 rest;
        UInt128 half;
        // Shifting a 128-bit integer by its full width is undefined, so this distance gets its own
        // branch; sig can still reach or pass the half here.
        if (shift == 128) {
            kept = 0;
            rest = sig;
            half = UInt128{1} << 127;
        } else {
            kept = sig >> shift;
            rest = sig & ((UInt128{1} << shift) - 1);
            half = UInt128{1} << (shift - 1);
        }
        const bool up = rest > half || (rest == half && (sticky || (kept & 1) != 0));
        if (up) {
            ++kept;
            // Rounding up all ones carries into one bit too many: with 64 bits, 2^64 - 1 becomes
            // 2^64, kept as 2^63 with twice the weight.
            if (kept == UInt128{1} << bits) {
                kept >>= 1;
                ++quantum;
            }
        }
    }
    // Tested after the carry, because rounding up can itself push the largest values out of range.
    if (kept != 0 && quantum + bits - 1 > maxExponent)
        return {0, 0, true};
    return {kept, quantum, false};
}

} // namespace

SoftExtended SoftExtended::Infinity(bool negative)
{
    SoftExtended x;
    x.m_kind = Kind::Infinite;
    x.m_negative = negative;
    return x;
}

SoftExtended SoftExtended::NaN()
{
    SoftExtended x;
    x.m_kind = Kind::NaN;
    x.m_negative = true; // the x87's default NaN
    return x;
}

SoftExtended SoftExtended::Round(bool negative, long long exponent, UInt128 sig, bool sticky)
{
    if (sig == 0) {
        SoftExtended zero;
        zero.m_negative = negative;
        return zero;
    }
    const Rounded r = RoundTo(exponent, sig, sticky, 64, kMinExponent, kMaxExponent);
    if (r.overflow)
        return Infinity(negative);
    SoftExtended x;
    x.m_negative = negative;
    // Underflow gives a zero that keeps the sign.
    if (r.significand == 0)
        return x;
    // Kept with the top bit set whatever the spacing; subnormal values
    // simply have their low bits clear.
    const int length = BitLength(r.significand);
    x.m_kind = Kind::Finite;
    x.m_significand = static_cast<std::uint64_t>(r.significand << (64 - length));
    // For a subnormal this falls below kMinExponent: the stored exponent is that of the top set
    // bit, so the arithmetic needs no special case for subnormals.
    x.m_exponent = static_cast<int>(r.exponent + length - 1);
    return x;
}

SoftExtended::operator double() const
{
    switch (m_kind) {
    case Kind::Zero:
        return m_negative ? -0.0 : 0.0;
    case Kind::Infinite:
        return m_negative ? -HUGE_VAL : HUGE_VAL;
    case Kind::NaN:
        return m_negative ? -std::nan("") : std::nan("");
    case Kind::Finite:
        break;
    }
    // Rounding to the spacing of a double, subnormals included, happens here, so the significand
    // has at most 53 bits and ldexp only scales it, without a second rounding.
    const Rounded r = RoundTo(static_cast<long long>(m_exponent) - 63, m_significand, false, 53, -1022, 1023);
    if (r.overflow)
        return m_negative ? -HUGE_VAL : HUGE_VAL;
    const double magnitude =
        std::ldexp(static_cast<double>(static_cast<std::uint64_t>(r.significand)), static_cast<int>(r.exponent));
    return m_negative ? -magnitude : magnitude;
}

// Truncates toward zero: 5.75 has exponent 2, so the shift by 61 leaves 5, and -5.75 gives -5.
// Zero, infinities, NaN and magnitudes below 1 give 0.
SoftExtended::operator long long() const
{
    if (m_kind != Kind::Finite || m_exponent < 0)
        return 0;
    const std::uint64_t magnitude = m_exponent >= 63 ? m_significand : m_significand >> (63 - m_exponent);
    // Negated while unsigned, since the magnitude 2^63 has no positive long long to negate.
    return m_negative ? static_cast<long long>(0 - magnitude) : static_cast<long long>(magnitude);
}

SoftExtended SoftExtended::Add(const SoftExtended &a, const SoftExtended &bIn, bool subtract)
{
    // Subtraction is addition with b's sign flipped, so the rules below for infinities and signed
    // zeros serve both.
    SoftExtended b = bIn;
    if (subtract)
        b.m_negative = !b.m_negative;
    if (a.m_kind == Kind::NaN || b.m_kind == Kind::NaN)
        return NaN();
    if (a.m_kind == Kind::Infinite || b.m_kind == Kind::Infinite) {
        if (a.m_kind == Kind::Infinite && b.m_kind == Kind::Infinite && a.m_negative != b.m_negative)
            return NaN();
        return a.m_kind == Kind::Infinite ? a : b;
    }
    if (b.m_kind == Kind::Zero) {
        if (a.m_kind == Kind::Zero) {
            SoftExtended zero;
            zero.m_negative = a.m_negative && b.m_negative;
            return zero;
        }
        return a;
    }
    if (a.m_kind == Kind::Zero)
        return b;

    // |big| >= |small|
    const bool swap =
        a.m_exponent < b.m_exponent || (a.m_exponent == b.m_exponent && a.m_significand < b.m_significand);
    const SoftExtended &big = swap ? b : a;
    const SoftExtended &small = swap ? a : b;
    const long long distance = static_cast<long long>(big.m_exponent) - small.m_exponent;
    // Placed at bit 126 at most, leaving one bit free so that the sum of two such values cannot
    // overflow.
    const UInt128 bigBits = static_cast<UInt128>(big.m_significand) << 63;
    UInt128 smallBits;
    if (distance >= 127) {
        smallBits = 1; // far below every kept bit: it only breaks ties
    } else {
        const UInt128 full = static_cast<UInt128>(small.m_significand) << 63;
        // The 63 zero bits under the significand make this exact up to a distance of 63. Beyond
        // that the lost bits are folded into the lowest bit; even after a subtraction at least 126
        // bits remain, so that bit lies far below the rounding point and only shows that the
        // result is not a tie.
        smallBits = full >> distance;
        if ((smallBits << distance) != full)
            smallBits |= 1;
    }
    const bool same = big.m_negative == small.m_negative;
    const UInt128 sum = same ? bigBits + smallBits : bigBits - smallBits;
    if (sum == 0)
        return SoftExtended(); // x - x is +0
    return Round(big.m_negative, static_cast<long long>(big.m_exponent) - 126, sum, false);
}

SoftExtended operator*(const SoftExtended &a, const SoftExtended &b)
{
    using Kind = SoftExtended::Kind;
    const bool negative = a.m_negative != b.m_negative;
    if (a.m_kind == Kind::NaN || b.m_kind == Kind::NaN)
        return SoftExtended::NaN();
    if (a.m_kind == Kind::Infinite || b.m_kind == Kind::Infinite) {
        if (a.m_kind == Kind::Zero || b.m_kind == Kind::Zero)
            return SoftExtended::NaN();
        return SoftExtended::Infinity(negative);
    }
    if (a.m_kind == Kind::Zero || b.m_kind == Kind::Zero) {
        SoftExtended zero;
        zero.m_negative = negative;
        return zero;
    }
    const UInt128 product = static_cast<UInt128>(a.m_significand) * b.m_significand;
    // The product of two significands lies in [2^126, 2^128), so it is exact. 1.5 * 1.5 gives 9 *
    // 2^124 with weight 2^-126, which is 2.25.
    return SoftExtended::Round(negative, static_cast<long long>(a.m_exponent) + b.m_exponent - 126, product, false);
}

SoftExtended operator/(const SoftExtended &a, const SoftExtended &b)
{
    using Kind = SoftExtended::Kind;
    const bool negative = a.m_negative != b.m_negative;
    if (a.m_kind == Kind::NaN || b.m_kind == Kind::NaN)
        return SoftExtended::NaN();
    if (a.m_kind == Kind::Infinite)
        return b.m_kind == Kind::Infinite ? SoftExtended::NaN() : SoftExtended::Infinity(negative);
    if (b.m_kind == Kind::Infinite || a.m_kind == Kind::Zero) {
        // Infinite a has already returned, so a zero b gets here only together with a zero a.
        if (b.m_kind == Kind::Zero)
            return SoftExtended::NaN(); // 0 / 0
        SoftExtended zero;
        zero.m_negative = negative;
        return zero;
    }
    if (b.m_kind == Kind::Zero)
        return SoftExtended::Infinity(negative);
    const UInt128 numerator = static_cast<UInt128>(a.m_significand) << 64;
    UInt128 quotient = numerator / b.m_significand; // 2^63 < quotient < 2^65
    UInt128 remainder = numerator % b.m_significand;
    // Two more bits, so that at least two lie below the 64 kept.
    for (int i = 0; i < 2; ++i) {
        remainder <<= 1;
        quotient <<= 1;
        if (remainder >= b.m_significand) {
            remainder -= b.m_significand;
            quotient |= 1;
        }
    }
    return SoftExtended::Round(negative, static_cast<long long>(a.m_exponent) - b.m_exponent - 66, quotient,
                               remainder != 0);
}

// Gives -1, 0 or 1 for less, equal or greater, and 2 when either side is NaN.
int SoftExtended::Compare(const SoftExtended &a, const SoftExtended &b)
{
    if (a.m_kind == Kind::NaN || b.m_kind == Kind::NaN)
        return 2;
    if (a.m_kind == Kind::Zero && b.m_kind == Kind::Zero)
        return 0;
    // The magnitude's order: zero, finite by exponent and significand, infinity.
    const auto rank = [](const SoftExtended &x) {
        return x.m_kind == Kind::Zero ? 0 : x.m_kind == Kind::Finite ? 1 : 2;
    };
    const auto magnitude = [&](const SoftExtended &x, const SoftExtended &y) {
        if (rank(x) != rank(y))
            return rank(x) < rank(y) ? -1 : 1;
        if (rank(x) != 1)
            return 0;
        if (x.m_exponent != y.m_exponent)
            return x.m_exponent < y.m_exponent ? -1 : 1;
        if (x.m_significand != y.m_significand)
            return x.m_significand < y.m_significand ? -1 : 1;
        return 0;
    };
    // A negative zero counts as non-negative, so that it still ranks above negative values and
    // below positive ones.
    const bool aNegative = a.m_negative && a.m_kind != Kind::Zero;
    const bool bNegative = b.m_negative && b.m_kind != Kind::Zero;
    if (aNegative != bNegative)
        return aNegative ? -1 : 1;
    const int m = magnitude(a, b);
    // Among negatives the larger magnitude is the smaller value: for -3 and -2 the magnitudes give
    // 1, and the result is -1.
    return aNegative ? -m : m;
}

SoftExtended SoftExtended::sqrt() const
{
    if (m_kind == Kind::NaN)
        return NaN();
    if (m_kind == Kind::Zero)
        return *this; // sqrt(-0) is -0
    if (m_negative)
        return NaN();
    if (m_kind == Kind::Infinite)
        return *this;
    // value = n * 2^(2k) with n = significand * 2^63 or * 2^64, so that
    // 2^126 <= n < 2^128 and its root has 64 bits.
    const long long power = static_cast<long long>(m_exponent) - 63;
    const bool odd = (power % 2) != 0;
    // The shift makes the remaining power of two even. For 4, power is -61, so n = 2^126 and
    // halfPower = -62; the root 2^63 then stands for 2.
    const UInt128 n = static_cast<UInt128>(m_significand) << (odd ? 63 : 64);
    const long long halfPower = (power - (odd ? 63 : 64)) / 2;
    constexpr UInt128 kLargestRoot = (UInt128{1} << 64) - 1;
    // The double gives only about 53 good bits. Newton's steps refine them, and the two loops
    // after them settle the exact floor of the root. The cap keeps root * root within 128 bits.
    UInt128 root = std::min(static_cast<UInt128>(std::sqrt(static_cast<double>(n))), kLargestRoot);
    for (int i = 0; i < 3; ++i)
        root = std::min((root + n / root) / 2, kLargestRoot);
    while (root * root > n)
        --root;
    while (root < kLargestRoot && (root + 1) * (root + 1) <= n)
        ++root;
    const UInt128 remainder = n - root * root;
    // sqrt(n) = root + f with 0 <= f < 1, and f is never exactly 1/2: it is
    // above 1/2 exactly when n - root^2 > root.
    const UInt128 doubled = (root << 1) | (remainder > root ? 1 : 0);
    // The sticky flag is essential: with the half bit set, RoundTo sees a tie, and without the
    // flag an even root would wrongly stay down.
    return Round(false, halfPower - 1, doubled, remainder != 0);
}

// Rounds to the nearest whole number, ties to even: 2.5 gives 2 and 3.5 gives 4. From exponent 63
// up there are no fraction bits, and below exponent -1 the magnitude is under 1/2, so a signed
// zero results.
SoftExtended SoftExtended::rint() const
{
    if (m_kind != Kind::Finite || m_exponent >= 63)
        return *this;
    if (m_exponent < -1) {
        SoftExtended zero;
        zero.m_negative = m_negative;
        return zero;
    }
    const int fractionBits = 63 - m_exponent; // 1 .. 64
    // Widened because fractionBits reaches 64 for values in [1/2, 1), a shift that a 64-bit
    // integer does not allow.
    const UInt128 sig = m_significand;
    UInt128 whole = sig >> fractionBits;
    const UInt128 rest = sig & ((UInt128{1} << fractionBits) - 1);
    const UInt128 half = UInt128{1} << (fractionBits - 1);
    if (rest > half || (rest == half && (whole & 1) != 0))
        ++whole;
    return Round(m_negative, 0, whole, false);
}

} // namespace fazorys
