#include "extended/extended_math.h"

#include "extended/extended_tables.h"
#include "extended/wide_integer.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace fazorys {

namespace {

// Fixed point with 126 bits after the point: values in [0, 4).
constexpr int kPoint = 126;
constexpr UInt128 kOne = UInt128{1} << kPoint;

// (a * b) >> 126, the product of two fixed-point values, rounded down.
UInt128 Multiply(UInt128 a, UInt128 b)
{
    const std::uint64_t a1 = static_cast<std::uint64_t>(a >> 64), a0 = static_cast<std::uint64_t>(a);
    const std::uint64_t b1 = static_cast<std::uint64_t>(b >> 64), b0 = static_cast<std::uint64_t>(b);
    const UInt128 low = static_cast<UInt128>(a0) * b0;
    const UInt128 middle1 = static_cast<UInt128>(a0) * b1;
    const UInt128 middle2 = static_cast<UInt128>(a1) * b0;
    const UInt128 high = static_cast<UInt128>(a1) * b1;
    // The 256-bit product is high * 2^128 + (middle1 + middle2) * 2^64 + low.
    UInt128 middle = (low >> 64) + static_cast<std::uint64_t>(middle1) + static_cast<std::uint64_t>(middle2);
    const UInt128 top = high + (middle1 >> 64) + (middle2 >> 64) + (middle >> 64);
    const UInt128 bottom = (middle << 64) | static_cast<std::uint64_t>(low);
    return (top << (128 - kPoint)) | (bottom >> kPoint);
}

// A positive value sig * 2^(exponent - 126), sig in [2^126, 2^127).
struct Wide
{
    UInt128 sig = 0;
    long long exponent = 0;
};

Wide Normalize(UInt128 sig, long long exponent)
{
    const int length = BitLength(sig);
    if (length == 0)
        return {0, 0};
    const int shift = length - (kPoint + 1);
    if (shift > 0)
        return {sig >> shift, exponent + shift};
    return {sig << -shift, exponent + shift};
}

// The fixed-point value of a Wide below 4 (0 when it is far below 2^-126).
UInt128 ToFixed(const Wide &w)
{
    if (w.exponent >= 0)
        return w.sig << w.exponent;
    return w.exponent <= -128 ? 0 : w.sig >> -w.exponent;
}

Extended Rounded(bool negative, const Wide &w)
{
    if (w.sig == 0)
        return negative ? -Extended(0) : Extended(0);
    return FromSoft(SoftExtended::Round(negative, w.exponent - kPoint, w.sig, false));
}

Extended RoundedFixed(bool negative, UInt128 fixed)
{
    return Rounded(negative, Normalize(fixed, 0));
}

// 1 / ((2k)(2k+1)) and the like, as fixed point, formed once.
UInt128 Reciprocal(std::uint64_t n)
{
    return kOne / n;
}

// r * (1 - r^2/(2*3) (1 - r^2/(4*5) (1 - ...))) for 0 <= r <= pi/4: the
// factor after r.
UInt128 SineFactor(UInt128 r2)
{
    static const auto inverses = [] {
        std::vector<UInt128> v(16);
        for (std::uint64_t k = 1; k < v.size(); ++k)
            v[k] = Reciprocal((2 * k) * (2 * k + 1));
        return v;
    }();
    UInt128 h = kOne;
    for (std::size_t k = inverses.size() - 1; k >= 1; --k)
        h = kOne - Multiply(Multiply(r2, h), inverses[k]);
    return h;
}

// 1 - r^2/2 (1 - r^2/(3*4) (1 - ...)) for 0 <= r <= pi/4.
UInt128 Cosine(UInt128 r2)
{
    static const auto inverses = [] {
        std::vector<UInt128> v(17);
        for (std::uint64_t k = 2; k < v.size(); ++k)
            v[k] = Reciprocal((2 * k - 1) * (2 * k));
        return v;
    }();
    UInt128 h = kOne;
    for (std::size_t k = inverses.size() - 1; k >= 2; --k)
        h = kOne - Multiply(Multiply(r2, h), inverses[k]);
    return kOne - (Multiply(r2, h) >> 1);
}

// The fixed-point square of a Wide below 1.
UInt128 Square(const Wide &r)
{
    const UInt128 s = Multiply(r.sig, r.sig); // in [1, 4)
    const long long shift = -2 * r.exponent;
    return shift >= 128 ? 0 : s >> shift;
}

// |x| = (n + f) * pi/2 with the quadrant n mod 4 and the signed remainder
// r = f * pi/2, |f| <= 1/2.
struct Reduced
{
    int quadrant;
    bool negative; // of r
    Wide r;
};

Reduced Reduce(int exponent, std::uint64_t significand)
{
    // Below 1/2 there is nothing to reduce.
    if (exponent < -1)
        return {0, false, Normalize(static_cast<UInt128>(significand) << 63, exponent)};
    // |x| = m * 2^E. Bits of 2/pi of weight 2^-i with i <= E - 2 add
    // multiples of 4 to |x| * 2/pi: the window starts after them and holds
    // 320 bits, which leaves the fraction exact to about 2^-254.
    const long long e = static_cast<long long>(exponent) - 63;
    const long long first = std::max<long long>(1, e - 1); // index of the window's first bit
    constexpr int kWords = 5;
    std::uint64_t window[kWords] = {};
    for (int w = 0; w < kWords; ++w) {
        // bits first + 64w .. first + 64w + 63 (bit i is word (i-1)/64, bit 63 - (i-1)%64)
        const long long start = first - 1 + 64LL * w;
        const long long word = start / 64, offset = start % 64;
        const auto at = [&](long long i) {
            return i < extended_tables::kTwoOverPiWords ? extended_tables::kTwoOverPi[i] : std::uint64_t{0};
        };
        window[w] = offset == 0 ? at(word) : (at(word) << offset) | (at(word + 1) >> (64 - offset));
    }
    // product = m * window: six words, most significant first.
    std::uint64_t product[kWords + 1] = {};
    std::uint64_t carry = 0;
    for (int w = kWords - 1; w >= 0; --w) {
        const UInt128 p = static_cast<UInt128>(window[w]) * significand + carry;
        product[w + 1] = static_cast<std::uint64_t>(p);
        carry = static_cast<std::uint64_t>(p >> 64);
    }
    product[0] = carry;
    // The product's last bit weighs 2^(e - (first + 319)); the binary point
    // lies `point` bits above it.
    const long long point = first + 64 * kWords - 1 - e;
    // `count` <= 64 bits of the product from bit `index` (from its last bit) up.
    const auto bits = [&](long long index, int count) {
        const auto word = [&](long long w) { // from the last word, 0 .. 5
            return w >= 0 && w <= kWords ? product[kWords - w] : std::uint64_t{0};
        };
        const long long w = index / 64;
        const int offset = static_cast<int>(index % 64);
        std::uint64_t v = word(w) >> offset;
        if (offset != 0)
            v |= word(w + 1) << (64 - offset);
        return count == 64 ? v : v & ((std::uint64_t{1} << count) - 1);
    };
    int quadrant = static_cast<int>(bits(point, 2));
    // The fraction's first 192 bits.
    UInt128 high = (static_cast<UInt128>(bits(point - 64, 64)) << 64) | bits(point - 128, 64);
    std::uint64_t low = bits(point - 192, 64);
    bool negative = false;
    if ((high >> 127) != 0) {
        // f >= 1/2: the remainder is (f - 1) * pi/2
        ++quadrant;
        negative = true;
        // 1 - f over 192 bits
        const UInt128 lowPart = static_cast<UInt128>(low);
        const bool borrow = lowPart != 0;
        low = static_cast<std::uint64_t>(0 - lowPart);
        high = 0 - high - (borrow ? 1 : 0);
    }
    // f = (high * 2^64 + low) * 2^-192: its first 127 bits.
    Wide f;
    {
        const int length = high != 0 ? 64 + BitLength(high) : BitLength(static_cast<UInt128>(low));
        const int shift = length - 127; // bits of the 192 below the 127 kept
        UInt128 sig;
        if (shift >= 64)
            sig = high >> (shift - 64);
        else if (shift > 0)
            sig = (high << (64 - shift)) | (low >> shift);
        else
            sig = ((high << 64) | low) << -shift;
        f = {sig, static_cast<long long>(shift) - 66};
    }
    // r = f * pi/2
    Wide r{Multiply(f.sig, extended_tables::kHalfPi), f.exponent};
    r = Normalize(r.sig, r.exponent);
    return {quadrant & 3, negative, r};
}

} // namespace

Extended FromSoft(const SoftExtended &s)
{
#ifdef FAZORYS_HARDWARE_EXTENDED
    if (s.isZero())
        return s.isNegative() ? -0.0L : 0.0L;
    if (s.isInfinite())
        return s.isNegative() ? -HUGE_VALL : HUGE_VALL;
    if (s.isNaN())
        return std::nanl("");
    const long double value = std::ldexp(static_cast<long double>(s.significand()), s.exponent() - 63);
    return s.isNegative() ? -value : value;
#else
    return s;
#endif
}

bool ExtendedParts(Extended x, bool &negative, int &exponent, std::uint64_t &significand)
{
#ifdef FAZORYS_HARDWARE_EXTENDED
    if (x == 0 || IsNaN(x) || IsInf(x))
        return false;
    negative = std::signbit(x);
    int e = 0;
    const long double fraction = std::frexp(Abs(x), &e); // [1/2, 1)
    significand = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
    exponent = e - 1;
    return true;
#else
    if (x.isZero() || x.isNaN() || x.isInfinite())
        return false;
    negative = x.isNegative();
    exponent = x.exponent();
    significand = x.significand();
    return true;
#endif
}

namespace {

// The reduced argument of a finite non-zero x, with its sign.
struct Argument
{
    bool negative;
    Reduced reduced;
    UInt128 r2;
};

Argument ArgumentOf(Extended x)
{
    bool negative = false;
    int exponent = 0;
    std::uint64_t significand = 0;
    ExtendedParts(x, negative, exponent, significand);
    const Reduced reduced = Reduce(exponent, significand);
    return {negative, reduced, Square(reduced.r)};
}

// sin(x), or cos(x) as sin(|x| + pi/2), from the reduced argument:
// sin(n pi/2 + r) by the quadrant n.
Extended SineOrCosine(const Argument &a, bool cosine)
{
    const int n = (a.reduced.quadrant + (cosine ? 1 : 0)) & 3;
    const bool useCosine = (n & 1) != 0;
    bool resultNegative = n >= 2;
    if (!useCosine && a.reduced.negative)
        resultNegative = !resultNegative;
    if (!cosine && a.negative)
        resultNegative = !resultNegative;
    if (useCosine)
        return RoundedFixed(resultNegative, Cosine(a.r2));
    const Wide r = a.reduced.r;
    return Rounded(resultNegative, Normalize(Multiply(r.sig, SineFactor(a.r2)), r.exponent));
}

} // namespace

Extended SinExtended(Extended x)
{
    if (x == 0 || IsNaN(x))
        return x;
    if (IsInf(x))
        return x - x;
    return SineOrCosine(ArgumentOf(x), false);
}

Extended CosExtended(Extended x)
{
    if (IsNaN(x))
        return x;
    if (IsInf(x))
        return x - x;
    if (x == 0)
        return 1;
    return SineOrCosine(ArgumentOf(x), true);
}

void SinCosExtended(Extended x, Extended &sine, Extended &cosine)
{
    if (x == 0 || IsNaN(x) || IsInf(x)) {
        sine = SinExtended(x);
        cosine = CosExtended(x);
        return;
    }
    const Argument a = ArgumentOf(x);
    sine = SineOrCosine(a, false);
    cosine = SineOrCosine(a, true);
}

namespace {

// atan(t) for t = sig * 2^(exponent - 126) in (0, 1].
Wide ArcTangent(const Wide &t)
{
    static const auto inverses = [] { // 1 / (2k + 1)
        std::vector<UInt128> v(18);
        for (std::uint64_t k = 0; k < v.size(); ++k)
            v[k] = Reciprocal(2 * k + 1);
        return v;
    }();
    const auto series = [](UInt128 u2, int terms) { // 1 - u^2/3 + u^4/5 - ...
        UInt128 h = inverses[static_cast<std::size_t>(terms)];
        for (int k = terms - 1; k >= 0; --k)
            h = inverses[static_cast<std::size_t>(k)] - Multiply(u2, h);
        return h;
    };
    if (t.exponent <= -5) {
        // t < 1/16
        return Normalize(Multiply(t.sig, series(Square(t), 17)), t.exponent);
    }
    // atan(t) = atan(c) + atan((t - c) / (1 + t c)) with c = j/16 nearest t.
    const UInt128 fixed = ToFixed(t);
    const auto j = static_cast<std::uint64_t>((fixed + (kOne >> 5)) >> (kPoint - 4));
    const UInt128 c = static_cast<UInt128>(j) << (kPoint - 4);
    const bool below = fixed < c;
    const UInt128 difference = below ? c - fixed : fixed - c;
    const UInt128 denominator = kOne + (fixed >> 4) * j; // 1 + t c, in [1, 2]
    // 1 / denominator by Newton's steps from a double's 53 bits.
    UInt128 inverse =
        static_cast<UInt128>(std::ldexp(1.0 / std::ldexp(static_cast<double>(denominator), -kPoint), kPoint));
    for (int i = 0; i < 2; ++i)
        inverse = Multiply(inverse, 2 * kOne - Multiply(denominator, inverse));
    const UInt128 u = Multiply(difference, inverse);
    const UInt128 atanU = Multiply(u, series(Multiply(u, u), 13));
    const UInt128 base = extended_tables::kAtanSixteenths[j];
    return Normalize(below ? base - atanU : base + atanU, 0);
}

} // namespace

Extended Atan2Extended(Extended y, Extended x)
{
    if (IsNaN(x) || IsNaN(y))
        return x + y;
    const bool yNegative = std::signbit(static_cast<double>(y));
    const bool xNegative = std::signbit(static_cast<double>(x));
    const UInt128 pi = extended_tables::kPi, halfPi = extended_tables::kHalfPi;
    const auto result = [&](UInt128 fixed) { return RoundedFixed(yNegative, fixed); };
    if (y == 0)
        return xNegative ? result(pi) : (yNegative ? -Extended(0) : Extended(0));
    if (IsInf(x) || IsInf(y)) {
        if (IsInf(x) && IsInf(y))
            return result(xNegative ? halfPi + (halfPi >> 1) : halfPi >> 1);
        if (IsInf(y))
            return result(halfPi);
        return xNegative ? result(pi) : (yNegative ? -Extended(0) : Extended(0));
    }
    if (x == 0)
        return result(halfPi);

    bool negative = false;
    int yExponent = 0, xExponent = 0;
    std::uint64_t ySig = 0, xSig = 0;
    ExtendedParts(y, negative, yExponent, ySig);
    ExtendedParts(x, negative, xExponent, xSig);
    const bool swap = yExponent > xExponent || (yExponent == xExponent && ySig > xSig);
    const std::uint64_t numerator = swap ? xSig : ySig, denominator = swap ? ySig : xSig;
    const long long exponent =
        swap ? static_cast<long long>(xExponent) - yExponent : static_cast<long long>(yExponent) - xExponent;
    // numerator / denominator * 2^126 by long division in two steps.
    UInt128 quotient = (static_cast<UInt128>(numerator) << 62) / denominator;
    UInt128 remainder = (static_cast<UInt128>(numerator) << 62) % denominator;
    quotient = (quotient << 64) | static_cast<std::uint64_t>((remainder << 64) / denominator);
    const Wide t = Normalize(quotient, exponent);
    const Wide angle = ArcTangent(t);
    if (!swap && !xNegative)
        return Rounded(yNegative, angle);
    UInt128 fixed = ToFixed(angle);
    if (swap)
        fixed = halfPi - fixed;
    if (xNegative)
        fixed = pi - fixed;
    return result(fixed);
}

double HypotExtended(double x, double y)
{
    const Extended ex = x, ey = y;
    return static_cast<double>(Sqrt(ex * ex + ey * ey));
}

} // namespace fazorys
