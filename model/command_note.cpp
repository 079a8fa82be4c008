/*
 * Works out what to tell the user about a command line on which the interpreter says nothing, and
 * puts it into words. Notes are small records made from three sources: a look at the table before
 * a line runs, a number word that was refused, and the markers a link had to leave out. A separate
 * step turns such a record into catalog text, so the language matters only when the note is shown.
 * A record of kind None means there is nothing to say, and nothing here changes the table.
 */
#include "model/command_note.h"

#include "model/command_interpreter.h"
#include "text/core_words.h"
#include "text/errors.h"
#include "text/number_text.h"

namespace fazorys {

namespace {

using Kind = CommandNote::Kind;

// Folds ASCII letters only and leaves other bytes as they are, so the result does not depend on
// the locale.
char UpperLetter(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

CommandNote Note(Kind kind, std::string_view word = {}, std::string_view other = {})
{
    return CommandNote{kind, std::string(word), std::string(other)};
}

// A slot found for an empty word is one without a name: it holds a phasor
// of its own only when its components were ever set.
bool HoldsNothing(const VectorRecord &r)
{
    return r.re == 0 && r.im == 0;
}

// The note of a name word that found no slot.
CommandNote NotFound(std::string_view word)
{
    return word.empty() ? Note(Kind::MissingName) : Note(Kind::NoSuchPhasor, word);
}

} // namespace

CommandNote NoteBeforeRunning(const VectorTable &table, std::string_view line)
{
    const auto words = SplitCommandWords(line);
    if (words[0].empty())
        return {};
    const auto find = [&](std::string_view word) { return table.FindVector(word); };
    // Only the first letter of the first word picks the case, so "kill U1" is looked at as a K
    // line for U1.
    switch (UpperLetter(words[0][0])) {
    case 'U':
    case 'I':
    case 'C':
        return {};
    case 'S': {
        // Slot 0 means not found, so it is ruled out before either slot is read as a phasor.
        const int a = find(words[2]), b = find(words[3]);
        if (a == 0)
            return NotFound(words[2]);
        if (b == 0)
            return NotFound(words[3]);
        // One term left out adds an unnamed, empty slot: a copy of the other.
        if (words[3].empty() && !words[2].empty() && HoldsNothing(table[b]))
            return Note(Kind::SumIsCopy, words[1], words[2]);
        if (words[2].empty() && !words[3].empty() && HoldsNothing(table[a]))
            return Note(Kind::SumIsCopy, words[1], words[3]);
        if (words[2].empty() && words[3].empty())
            return Note(Kind::MissingName);
        // A deleted phasor is still found by its name. The first term is tested first, so when
        // both are deleted the note names that one.
        if (table[a].active == 0)
            return Note(Kind::UsesDeleted, table[a].name);
        if (table[b].active == 0)
            return Note(Kind::UsesDeleted, table[b].name);
        return {};
    }
    case 'T': {
        const int a = find(words[1]), b = find(words[2]);
        if (a == 0)
            return NotFound(words[1]);
        if (b == 0)
            return NotFound(words[2]);
        if (words[1].empty())
            return Note(Kind::MissingName);
        // The second name left out: the start goes to the tip of an unnamed,
        // empty slot, the centre.
        if (words[2].empty() && HoldsNothing(table[b]) && table[b].originX == 0 && table[b].originY == 0)
            return Note(Kind::StartsAtCentre, table[a].name);
        if (table[a].active == 0)
            return Note(Kind::UsesDeleted, table[a].name);
        if (table[b].active == 0)
            return Note(Kind::UsesDeleted, table[b].name);
        return {};
    }
    case 'K': {
        const int a = find(words[1]);
        if (a == 0)
            return NotFound(words[1]);
        // The line has not run yet, so an inactive slot here was inactive before this K.
        if (table[a].active == 0)
            return words[1].empty() ? Note(Kind::MissingName) : Note(Kind::AlreadyDeleted, table[a].name);
        return {};
    }
    default:
        return Note(Kind::UnknownCommand, words[0]);
    }
}

CommandNote NoteOfRefusedWord(std::string_view word, std::string_view separator)
{
    // The word already failed with the separator in force, so it is tried with the other one. With
    // "." in force, "2,5" reads with "," and gives a note holding "."; a word that fails again has
    // some other fault and gives no note.
    const std::string_view other = separator == "," ? "." : ",";
    try {
        ParseNumberWord(word, other);
    } catch (const FazorysError &) {
        return {};
    }
    return Note(Kind::SeparatorRefused, separator);
}

CommandNote NoteOfMarkersLeftOut(const std::vector<MarkerWithoutPhasor> &left)
{
    if (left.empty())
        return {};
    const MarkerWithoutPhasor &first = left.front();
    CommandNote note = Note(Kind::MarkerLeftOut, first.marker.from + "–" + first.marker.to, first.missing);
    // With three markers left out, the first is named and this is 2.
    note.more = left.size() - 1;
    return note;
}

std::string CommandNoteText(const CommandNote &note, const Catalog &catalog)
{
    const std::string_view w = note.word, o = note.other;
    const auto say = [&](std::string_view text, std::initializer_list<std::string_view> args = {}) {
        return Filled(catalog.Word(text), args);
    };
    switch (note.kind) {
    case Kind::None:
        return {};
    case Kind::UnknownCommand:
        return say(words::kUnknownCommand, {w});
    case Kind::NoSuchPhasor:
        return say(words::kNoSuchPhasor, {w});
    case Kind::MissingName:
        return say(words::kMissingName);
    case Kind::StartsAtCentre:
        return say(words::kStartsAtCentre, {w});
    case Kind::SumIsCopy:
        return say(words::kSumIsCopy, {w, o});
    case Kind::AlreadyDeleted:
        return say(words::kAlreadyDeleted, {w});
    case Kind::UsesDeleted:
        return say(words::kUsesDeleted, {w});
    case Kind::SeparatorRefused:
        return say(words::kSeparatorRefused, {w});
    case Kind::MarkerLeftOut: {
        std::string text = say(words::kMarkerLeftOut, {w, o});
        if (note.more > 0)
            text += "\n" + say(words::kMoreMarkersLeftOut, {std::to_string(note.more)});
        return text;
    }
    }
    // Reached only by a value outside the enumeration, since each kind has a case that returns.
    return {};
}

} // namespace fazorys
