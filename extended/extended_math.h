#pragma once

#include "extended/extended.h"

#include <string_view>

namespace fazorys {

// Sine, cosine and arc tangent in extended precision, formed in 126-bit
// fixed point from integers alone and rounded once, so that every build
// gets the same bits (the nearest extended value but for arguments within
// about 2^-120 of a tie). The argument of the sine and cosine is reduced
// exactly against 2/pi, for any finite extended value.
Extended SinExtended(Extended x);
Extended CosExtended(Extended x);
// Both at once, reducing the argument once.
void SinCosExtended(Extended x, Extended &sine, Extended &cosine);
Extended Atan2Extended(Extended y, Extended x);

// sqrt(x * x + y * y) of two doubles, in extended precision, as a double.
double HypotExtended(double x, double y);

// The decimal digits (no sign, no separator, leading zeros allowed) times
// 10^exponent, correctly rounded to extended precision: infinity above its
// range, a subnormal or zero below it.
Extended DecimalToExtended(std::string_view digits, long long exponent);

// A value of the software format in this build's Extended, exactly.
Extended FromSoft(const SoftExtended &s);

// The value's parts: sign, exponent e and significand m (top bit set) with
// value = m * 2^(e - 63); false for zero, infinities and NaN.
bool ExtendedParts(Extended x, bool &negative, int &exponent, std::uint64_t &significand);

} // namespace fazorys
