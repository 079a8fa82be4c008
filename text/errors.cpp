#include "text/errors.h"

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
    : FazorysError("Tabela wektorów jest pełna: można zdefiniować najwyżej 20 wektorów. "
                   "Usuń wektor poleceniem K albo wyczyść tabelę poleceniem C.")
{
}

std::string ErrorBoxText(std::string_view message)
{
    std::string text(message);
    if (!text.empty() && LastCodePoint(text) > U'.')
        text += '.';
    return text;
}

} // namespace fazorys
