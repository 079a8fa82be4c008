#include "text/number_text.h"

#include "text/errors.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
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

// The significant decimal digits of a finite non-zero value: `digits` holds
// `count` of them, and the first one has the weight 10^exponent.
struct DecimalDigits
{
    std::string digits;
    int exponent = 0;
    bool negative = false;
};

DecimalDigits ToDecimalDigits(long double value, int count)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*Le", count - 1, value);
    DecimalDigits d;
    const char *p = buffer;
    if (*p == '-') {
        d.negative = true;
        ++p;
    }
    for (; *p != 'e'; ++p) {
        if (IsDigit(*p))
            d.digits += *p;
    }
    d.exponent = std::atoi(p + 1);
    return d;
}

std::string NonFiniteText(double value)
{
    if (std::isnan(value))
        return "NAN";
    return value < 0 ? "-INF" : "INF";
}

} // namespace

long double ParseNumberWord(std::string_view text, std::string_view separator)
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
    std::string digits;
    long long fractionDigits = 0;
    bool sawSeparator = false;
    while (pos < n && IsDigit(text[pos]))
        digits += text[pos++];
    if (text.substr(pos, separator.size()) == separator) {
        sawSeparator = true;
        pos += separator.size();
        while (pos < n && IsDigit(text[pos])) {
            digits += text[pos++];
            ++fractionDigits;
        }
    }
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

    // Leading zeros carry no value; an all-zero mantissa is zero whatever
    // the exponent.
    const std::size_t firstNonZero = digits.find_first_not_of('0');
    long double value = 0.0L;
    if (firstNonZero != std::string::npos) {
        std::string normalized = digits.substr(firstNonZero);
        normalized += 'e';
        normalized += std::to_string(exponent - fractionDigits);
        value = std::strtold(normalized.c_str(), nullptr);
        if (std::isinf(value))
            throw ConversionError(text);
    }
    return negative ? -value : value;
}

double StoreDouble(long double value)
{
    const double stored = static_cast<double>(value);
    if (std::isinf(stored) && !std::isinf(value))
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
    const std::string zero = "0" + std::string(separator) + "00";
    if (value == 0)
        return zero;

    DecimalDigits d = ToDecimalDigits(value, 18);
    std::string result = d.negative ? "-" : "";
    if (d.exponent >= 18) {
        const std::size_t last = d.digits.find_last_not_of('0');
        result += d.digits[0];
        if (last > 0) {
            result += separator;
            result += d.digits.substr(1, last);
        }
        return result + "E" + std::to_string(d.exponent);
    }

    // Keep the digits down to hundredths; round on the next one, half away
    // from zero. Digits past the eighteenth are zeros.
    const int keep = d.exponent + 3;
    if (keep < 0)
        return zero;
    std::string kept = keep > 0 ? d.digits.substr(0, static_cast<std::size_t>(keep)) : std::string();
    kept.resize(static_cast<std::size_t>(keep), '0');
    const char next = keep < static_cast<int>(d.digits.size()) ? d.digits[static_cast<std::size_t>(keep)] : '0';
    if (next >= '5') {
        int i = static_cast<int>(kept.size()) - 1;
        for (; i >= 0 && kept[static_cast<std::size_t>(i)] == '9'; --i)
            kept[static_cast<std::size_t>(i)] = '0';
        if (i >= 0)
            ++kept[static_cast<std::size_t>(i)];
        else
            kept.insert(kept.begin(), '1');
    }
    if (kept.find_first_not_of('0') == std::string::npos)
        return zero;
    while (kept.size() < 3)
        kept.insert(kept.begin(), '0');
    const std::string integerPart = kept.substr(0, kept.size() - 2);
    return result + integerPart + std::string(separator) + kept.substr(kept.size() - 2);
}

std::string FormatGeneral(double value, std::string_view separator)
{
    separator = EffectiveSeparator(separator);
    if (!std::isfinite(value))
        return NonFiniteText(value);
    if (value == 0)
        return "0";
    DecimalDigits d = ToDecimalDigits(value, 15);
    d.digits.erase(d.digits.find_last_not_of('0') + 1);
    std::string result = d.negative ? "-" : "";
    if (d.exponent >= 15 || d.exponent < -4) {
        result += d.digits[0];
        if (d.digits.size() > 1) {
            result += separator;
            result += d.digits.substr(1);
        }
        return result + "E" + std::to_string(d.exponent);
    }
    if (d.exponent >= 0) {
        const auto integerDigits = static_cast<std::size_t>(d.exponent) + 1;
        std::string integerPart = d.digits.substr(0, integerDigits);
        integerPart.resize(integerDigits, '0');
        result += integerPart;
        if (d.digits.size() > integerDigits) {
            result += separator;
            result += d.digits.substr(integerDigits);
        }
        return result;
    }
    return result + "0" + std::string(separator) + std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + d.digits;
}

std::string FormatShortest(double value)
{
    if (!std::isfinite(value))
        return "null";
    if (value == 0)
        return std::signbit(value) ? "-0.0" : "0";
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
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
