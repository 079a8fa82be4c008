#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace fazorys {

// Every error the program reports to the user. The message is the exact text
// the error box shows before its full-stop rule (see ErrorBoxText).
class FazorysError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A number text that does not have the accepted form, or lies beyond the
// extended range: "'%s' is not a valid floating point value".
class ConversionError : public FazorysError
{
public:
    explicit ConversionError(std::string_view text);

    // The text that did not convert, as it was given.
    const std::string &word() const { return m_word; }

private:
    std::string m_word;
};

// "Floating point overflow": a value that does not fit a double when stored.
class OverflowError : public FazorysError
{
public:
    OverflowError();
};

// "Floating point division by zero".
class ZeroDivideError : public FazorysError
{
public:
    ZeroDivideError();
};

// "Invalid floating point operation".
class InvalidOperationError : public FazorysError
{
public:
    InvalidOperationError();
};

// U, I or S with all twenty slots taken.
class TableFullError : public FazorysError
{
public:
    TableFullError();
};

// Reading or writing a log file failed; the message names the file.
class FileError : public FazorysError
{
public:
    using FazorysError::FazorysError;
};

// The log cannot take more text: "Text exceeds memo capacity", for a file
// whose text is too long as for a typed line that would not fit.
class CapacityError : public FileError
{
public:
    CapacityError();
};

// The caption of the error box: the application's title.
inline constexpr const char *kApplicationTitle = "Fazorys";

// The text the error box shows for a message: a full stop is added when the
// message's last character sorts after ".".
std::string ErrorBoxText(std::string_view message);

} // namespace fazorys
