#!/usr/bin/env python3
# Writes extended/extended_tables.h: the bits of 2/pi, pi/2 and pi, and the arc
# tangents of j/16, that the extended sine, cosine and arc tangent start from.
# Integer arithmetic only, so the digits do not depend on any library.
#   tools/make_extended_tables.py > extended/extended_tables.h
import sys

GUARD = 64

def atan_inv(n, bits):
    # atan(1/n) * 2^bits by its series, n > 1
    one = 1 << (bits + GUARD)
    total, term, k, sign = 0, one // n, 1, 1
    n2 = n * n
    while term:
        total += sign * (term // k)
        term //= n2
        k += 2
        sign = -sign
    return total >> GUARD

def pi_fixed(bits):
    # Machin: pi = 16 atan(1/5) - 4 atan(1/239)
    return 16 * atan_inv(5, bits + 8) - 4 * atan_inv(239, bits + 8) >> 8

def atan_fixed(num, den, bits):
    # atan(num/den) * 2^bits for num/den <= 1, by the Euler series
    # atan(x) = sum 2^(2k) (k!)^2 / (2k+1)! * x^(2k+1) / (1+x^2)^(k+1)
    one = 1 << (bits + GUARD)
    x2 = num * num
    d2 = den * den + x2  # (1 + x^2) * den^2
    term = one * num * den // d2
    total, k = 0, 0
    while term:
        total += term
        k += 1
        term = term * (2 * k) * x2 // ((2 * k + 1) * d2)
    return total >> GUARD

def limbs(value, count):
    out = []
    for i in range(count):
        out.append((value >> (64 * (count - 1 - i))) & (2**64 - 1))
    return out

def u128(value):
    return "Make128(0x%016XULL, 0x%016XULL)" % (value >> 64, value & (2**64 - 1))

TWO_OVER_PI_LIMBS = 264  # 16896 bits: enough for every extended exponent
bits = 64 * TWO_OVER_PI_LIMBS
pi = pi_fixed(bits + 200)
two_over_pi = (2 << (2 * (bits + 200))) // pi >> 200  # floor(2/pi * 2^bits)
q126 = lambda v: v  # values below are scaled by 2^126
pi126 = pi_fixed(126 + 32) >> 32
atans = [atan_fixed(j, 16, 126 + 32) >> 32 for j in range(17)]

w = sys.stdout.write
w("#pragma once\n\n// Written by tools/make_extended_tables.py; do not edit.\n\n")
w("#include <cstdint>\n\nnamespace fazorys::extended_tables {\n\n")
w("__extension__ using UInt128 = unsigned __int128;\n\n")
w("constexpr UInt128 Make128(std::uint64_t high, std::uint64_t low)\n{\n    return (static_cast<UInt128>(high) << 64) | low;\n}\n\n")
w("// The bits of 2/pi after the binary point, 64 to a word, first word first.\n")
w("inline constexpr int kTwoOverPiWords = %d;\n" % TWO_OVER_PI_LIMBS)
w("inline constexpr std::uint64_t kTwoOverPi[kTwoOverPiWords] = {\n")
ls = limbs(two_over_pi, TWO_OVER_PI_LIMBS)
for i in range(0, len(ls), 4):
    w("    " + ", ".join("0x%016XULL" % v for v in ls[i:i + 4]) + ",\n")
w("};\n\n")
w("// Scaled by 2^126, rounded down.\n")
w("inline constexpr UInt128 kPi = %s;\n" % u128(pi126))
w("inline constexpr UInt128 kHalfPi = %s;\n" % u128(pi126 >> 1))
w("// atan(j / 16) for j = 0 .. 16, scaled by 2^126.\n")
w("inline constexpr UInt128 kAtanSixteenths[17] = {\n")
for v in atans:
    w("    %s,\n" % u128(v))
w("};\n\n} // namespace fazorys::extended_tables\n")
