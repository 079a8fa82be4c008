// The floating-point std::to_chars that the C++ library of Debian's
// Emscripten lacks, for the page's build only (force-included by CMake). The
// digits come from printf, which rounds exactly; the shortest form is the
// fewest digits that read back as the same double, laid out as to_chars
// lays it out: fixed or scientific, whichever is shorter, fixed on a tie.
#pragma once

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#if defined(__EMSCRIPTEN__) && !defined(FAZORYS_HAS_FLOAT_TO_CHARS)
#define FAZORYS_HAS_FLOAT_TO_CHARS 1

namespace std {

inline to_chars_result to_chars(char *first, char *last, double value, chars_format format, int precision)
{
    char buffer[400];
    const char *spec = format == chars_format::scientific ? "%.*e" : format == chars_format::fixed ? "%.*f" : "%.*g";
    const int n = std::snprintf(buffer, sizeof buffer, spec, precision, value);
    if (n < 0 || n > last - first)
        return {last, errc::value_too_large};
    std::memcpy(first, buffer, static_cast<size_t>(n));
    return {first + n, errc{}};
}

inline to_chars_result to_chars(char *first, char *last, double value)
{
    char buffer[64];
    int digits = 1;
    for (; digits < 17; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, value);
        if (std::strtod(buffer, nullptr) == value)
            break;
    }
    std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, value);
    // buffer: [-]d[.ddd]e(+|-)xx
    const bool negative = buffer[0] == '-';
    std::string mantissa;
    const char *p = buffer + (negative ? 1 : 0);
    for (; *p != 'e'; ++p) {
        if (*p != '.')
            mantissa += *p;
    }
    const int exponent = std::atoi(p + 1);
    while (mantissa.size() > 1 && mantissa.back() == '0')
        mantissa.pop_back();
    const int count = static_cast<int>(mantissa.size());

    std::string scientific = mantissa.substr(0, 1);
    if (count > 1)
        scientific += "." + mantissa.substr(1);
    char tail[16];
    std::snprintf(tail, sizeof tail, "e%c%02d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
    scientific += tail;

    std::string fixed;
    if (exponent >= count - 1)
        fixed = mantissa + std::string(static_cast<size_t>(exponent - (count - 1)), '0');
    else if (exponent >= 0)
        fixed = mantissa.substr(0, static_cast<size_t>(exponent + 1)) + "." +
            mantissa.substr(static_cast<size_t>(exponent + 1));
    else
        fixed = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + mantissa;

    std::string out = (negative ? "-" : "") + (fixed.size() <= scientific.size() ? fixed : scientific);
    if (static_cast<long>(out.size()) > last - first)
        return {last, errc::value_too_large};
    std::memcpy(first, out.data(), out.size());
    return {first + out.size(), errc{}};
}

} // namespace std

#endif
