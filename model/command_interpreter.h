#pragma once

#include "model/vector_table.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace fazorys {

// What the interpreter needs of its host, used only by the command C.
class CommandHost
{
public:
    virtual ~CommandHost() = default;
    // Asks "Jesteś pewny?"; true only for the answer Yes.
    virtual bool ConfirmClear() = 0;
    // Empties the command log.
    virtual void ClearLog() = 0;
};

// The question the command C asks, and its box's title.
inline constexpr std::string_view kConfirmClearQuestion = "Jesteś pewny?";
inline constexpr std::string_view kConfirmClearTitle = "Confirm";

// Splits the next word off `rest`: characters of code 0 to 32 are trimmed
// from both ends, and the word runs to the first space. The word and the new
// `rest` are views into the text `rest` viewed before.
std::string_view NextWord(std::string_view &rest);

// The number of words a command line is split into.
inline constexpr std::size_t kCommandWords = 10;

// Words 1 to 10 of a line, split off by NextWord in turn; a missing word is
// empty and whatever follows the tenth word is dropped. The words are views
// into `line`.
std::array<std::string_view, kCommandWords> SplitCommandWords(std::string_view line);

// Runs one command line against the table. Numbers are read with
// `decimalSeparator`. May throw ConversionError, OverflowError or
// TableFullError; fields stored before the failing step keep their values.
void ExecuteCommand(VectorTable &table, std::string_view line, std::string_view decimalSeparator, CommandHost &host);

} // namespace fazorys
