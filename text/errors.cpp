/*
 * Words the message of each error type and closes messages with a full stop.
 */
#include "text/errors.h"

#include "text/core_words.h"
#include "text/utf8.h"

namespace fazorys {

ConversionError::ConversionError(std::string_view text)
    : FazorysError("'" + std::string(text) + "' is not a valid floating point value")
    , m_word(text)
{
}

OverflowError::OverflowError()
    : FazorysError("Floating point overflow")
{
}

ZeroDivideError::ZeroDivideError()
    : FazorysError("Floating point division by zero")
{
}

InvalidOperationError::InvalidOperationError()
    : FazorysError("Invalid floating point operation")
{
}

CapacityError::CapacityError()
    : FileError("Text exceeds memo capacity")
{
}

TableFullError::TableFullError()
    : FazorysError(std::string(words::kTableFull))
{
}

std::string ErrorBoxText(std::string_view message)
{
    std::string text(message);
    // The empty test comes first, so no last character is sought in an empty text. "overflow" ends
    // in "w", above ".", and gains a stop; a final "." or ")" adds none.
    if (!text.empty() && LastCodePoint(text) > U'.')
        text += '.';
    return text;
}

} // namespace fazorys
