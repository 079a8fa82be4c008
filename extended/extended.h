#pragma once

// Extended precision as the desktop computes it: the x87 format, a 64-bit
// significand with an explicit leading bit and a 15-bit exponent, every
// operation rounded to nearest with ties to even.
//
// On x86 `long double` is that format and Extended is simply long double.
// Elsewhere (WebAssembly's long double has a 113-bit significand) Extended is
// SoftExtended, the same arithmetic done in integers: + - * / and the square
// root are correctly rounded in both, so they agree bit for bit. Sines,
// cosines, arc tangents and decimal conversion go through routines of our
// own (extended_math.h) in both builds, because the C libraries' versions
// differ in their last bits.

#include <cfloat>
#include <cstdint>

namespace fazorys {

class SoftExtended
{
public:
    constexpr SoftExtended() = default;
    constexpr SoftExtended(double value) { *this = FromDouble(value); }
    constexpr SoftExtended(int value)
        : SoftExtended(static_cast<long long>(value))
    {
    }
    constexpr SoftExtended(long value)
        : SoftExtended(static_cast<long long>(value))
    {
    }
    constexpr SoftExtended(long long value)
    {
        *this = FromInteger(value < 0,
                            value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value));
    }
    constexpr SoftExtended(unsigned long long value) { *this = FromInteger(false, value); }
    constexpr SoftExtended(unsigned long value) { *this = FromInteger(false, value); }

    // sign * significand * 2^(exponent - 63) for a significand with its top
    // bit set (or zero).
    static constexpr SoftExtended FromParts(bool negative, int exponent, std::uint64_t significand)
    {
        SoftExtended x;
        x.m_negative = negative;
        if (significand == 0)
            return x;
        while ((significand >> 63) == 0) {
            significand <<= 1;
            --exponent;
        }
        x.m_kind = Kind::Finite;
        x.m_exponent = exponent;
        x.m_significand = significand;
        return x;
    }
    static SoftExtended Infinity(bool negative);
    static SoftExtended NaN();

    explicit operator double() const;
    // Truncation toward zero; the value must fit.
    explicit operator long long() const;
    explicit operator int() const { return static_cast<int>(static_cast<long long>(*this)); }

    SoftExtended operator-() const
    {
        SoftExtended x = *this;
        x.m_negative = !x.m_negative;
        return x;
    }
    friend SoftExtended operator+(const SoftExtended &a, const SoftExtended &b) { return Add(a, b, false); }
    friend SoftExtended operator-(const SoftExtended &a, const SoftExtended &b) { return Add(a, b, true); }
    friend SoftExtended operator*(const SoftExtended &a, const SoftExtended &b);
    friend SoftExtended operator/(const SoftExtended &a, const SoftExtended &b);
    SoftExtended &operator+=(const SoftExtended &b) { return *this = *this + b; }
    SoftExtended &operator-=(const SoftExtended &b) { return *this = *this - b; }
    SoftExtended &operator*=(const SoftExtended &b) { return *this = *this * b; }
    SoftExtended &operator/=(const SoftExtended &b) { return *this = *this / b; }

    friend bool operator==(const SoftExtended &a, const SoftExtended &b) { return Compare(a, b) == 0; }
    friend bool operator!=(const SoftExtended &a, const SoftExtended &b) { return Compare(a, b) != 0; }
    friend bool operator<(const SoftExtended &a, const SoftExtended &b) { return Compare(a, b) == -1; }
    friend bool operator>(const SoftExtended &a, const SoftExtended &b) { return Compare(a, b) == 1; }
    friend bool operator<=(const SoftExtended &a, const SoftExtended &b)
    {
        const int c = Compare(a, b);
        return c == -1 || c == 0;
    }
    friend bool operator>=(const SoftExtended &a, const SoftExtended &b)
    {
        const int c = Compare(a, b);
        return c == 1 || c == 0;
    }

    bool isNaN() const { return m_kind == Kind::NaN; }
    bool isInfinite() const { return m_kind == Kind::Infinite; }
    bool isZero() const { return m_kind == Kind::Zero; }
    bool isNegative() const { return m_negative; }
    int exponent() const { return m_exponent; }
    std::uint64_t significand() const { return m_significand; }

    SoftExtended abs() const
    {
        SoftExtended x = *this;
        x.m_negative = false;
        return x;
    }
    SoftExtended sqrt() const;
    // To the nearest integer, ties to even.
    SoftExtended rint() const;

    // The one rounding every operation ends in: sign * sig * 2^exponent,
    // with `sticky` for non-zero bits below sig's last one, to the format.
    __extension__ static SoftExtended Round(bool negative, long long exponent, unsigned __int128 sig, bool sticky);

private:
    enum class Kind : std::uint8_t { Zero, Finite, Infinite, NaN };

    static constexpr SoftExtended FromInteger(bool negative, std::uint64_t magnitude)
    {
        return FromParts(negative, 63, magnitude);
    }
    static constexpr SoftExtended FromDouble(double value)
    {
        const std::uint64_t bits = __builtin_bit_cast(std::uint64_t, value);
        const bool negative = (bits >> 63) != 0;
        const int biased = static_cast<int>((bits >> 52) & 0x7ff);
        const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
        SoftExtended x;
        x.m_negative = negative;
        if (biased == 0x7ff) {
            x.m_kind = fraction == 0 ? Kind::Infinite : Kind::NaN;
            return x;
        }
        if (biased == 0)
            return FromParts(negative, -1022 - 52 + 63, fraction);
        return FromParts(negative, biased - 1023, (fraction | (std::uint64_t{1} << 52)) << 11);
    }
    static SoftExtended Add(const SoftExtended &a, const SoftExtended &b, bool subtract);
    // -1, 0, 1, or 2 when unordered.
    static int Compare(const SoftExtended &a, const SoftExtended &b);

    std::uint64_t m_significand = 0;
    int m_exponent = 0; // unbiased; finite values are kept with the top bit set
    bool m_negative = false;
    Kind m_kind = Kind::Zero;
};

#if (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64 && !defined(FAZORYS_SOFT_EXTENDED)
#define FAZORYS_HARDWARE_EXTENDED 1
using Extended = long double;

inline Extended Abs(Extended x)
{
    return __builtin_fabsl(x);
}
inline Extended Sqrt(Extended x)
{
    return __builtin_sqrtl(x);
}
// Rounds to the nearest integer, ties to even (the default rounding mode).
// rintl differs from nearbyintl only in raising the inexact flag, which
// nothing reads; it compiles to one frndint instead of a library call that
// saves and restores the floating-point environment.
inline Extended RoundHalfEven(Extended x)
{
    return __builtin_rintl(x);
}
inline bool IsNaN(Extended x)
{
    return __builtin_isnan(x);
}
inline bool IsInf(Extended x)
{
    return __builtin_isinf(x);
}
// sign * significand * 2^(exponent - 63), exactly.
constexpr Extended ExtendedFromParts(bool negative, int exponent, std::uint64_t significand)
{
    Extended value = static_cast<Extended>(significand);
    for (int e = exponent - 63; e > 0; --e)
        value *= 2;
    for (int e = exponent - 63; e < 0; ++e)
        value /= 2;
    return negative ? -value : value;
}
#else
using Extended = SoftExtended;

inline Extended Abs(const Extended &x)
{
    return x.abs();
}
inline Extended Sqrt(const Extended &x)
{
    return x.sqrt();
}
inline Extended RoundHalfEven(const Extended &x)
{
    return x.rint();
}
inline bool IsNaN(const Extended &x)
{
    return x.isNaN();
}
inline bool IsInf(const Extended &x)
{
    return x.isInfinite();
}
constexpr Extended ExtendedFromParts(bool negative, int exponent, std::uint64_t significand)
{
    return SoftExtended::FromParts(negative, exponent, significand);
}
#endif

// fmin(fmax(x, lo), hi): a NaN x gives lo.
inline Extended Clamp(Extended x, Extended lo, Extended hi)
{
    const Extended low = x >= lo ? x : lo;
    return low <= hi ? low : hi;
}

// Constants as their exact extended values, so that both builds start from
// the same bits.
inline constexpr Extended kDegreesToRadians = ExtendedFromParts(false, -6, 0x8EFA351294E9C8AEull);
inline constexpr Extended kRadiansToDegrees = ExtendedFromParts(false, 5, 0xE52EE0D31E0FBDC3ull);
inline constexpr Extended kTwoTo63 = ExtendedFromParts(false, 63, 0x8000000000000000ull);

} // namespace fazorys
