#pragma once

#include "extended/extended.h"

#include <string>
#include <string_view>

namespace fazorys {

// The decimal separator is one character, passed in as its UTF-8 bytes; an
// empty separator stands for ".". Nothing here reads a locale.

// Reads a number word: spaces, an optional sign, digits with at most one
// decimal separator, an optional exponent, spaces. The value is formed in
// extended precision. Throws ConversionError (with `text` as typed) for any
// other form and for a value beyond the extended range.
Extended ParseNumberWord(std::string_view text, std::string_view separator);

// Stores an extended value as a double; throws OverflowError when it does not fit.
double StoreDouble(Extended value);

// ParseNumberWord then StoreDouble.
double TextToDouble(std::string_view text, std::string_view separator);

// The listing's fixed form: 18 significant digits, then two decimals rounded
// half away from zero, no negative zero, exponent form from 10^18 on.
std::string FormatFixed2(double value, std::string_view separator);

// FormatFixed2 with the minus sign of typeset text (U+2212) in place of the
// hyphen, as the pictures' and the quantities' texts write numbers.
std::string TypesetFixed2(double value, std::string_view separator);

// The shortest general form of at most 15 significant digits, as the scale
// boxes show their values: trailing zeros dropped, exponent form only for
// very large or very small values.
std::string FormatGeneral(double value, std::string_view separator);

// The shortest text that reads back as the same double ("-0.0" for a
// negative zero); used for JSON.
std::string FormatShortest(double value);

// A finite double as a typed number word writes it: the shortest decimal
// that TextToDouble reads back with `separator` as the same double (the
// shortest round-trip digits where they do, as many as it takes where the
// reading's rounding through extended precision needs more). Throws
// OverflowError for an infinity or NaN, which no word gives.
std::string FormatNumberWord(double value, std::string_view separator);

// Reads an optional sign and decimal digits that fit a 32-bit integer.
bool ParseWholeNumber(std::string_view text, int &value);

// The value of a whole-number box: an optional sign and decimal digits that
// fit a 32-bit integer; any other text gives 1.
int SpinValueFromText(std::string_view text);

} // namespace fazorys
