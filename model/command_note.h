#pragma once

#include "model/angle_markers.h"
#include "model/vector_table.h"
#include "text/catalog.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace fazorys {

// What a typed line did where the interpreter itself stays silent: a line
// that changed nothing, or did something a student would not guess.
struct CommandNote
{
    enum class Kind {
        None,
        UnknownCommand,   // `word`: the first word, whose letter is none of the six
        NoSuchPhasor,     // `word`: the name no slot holds
        MissingName,      // a name word left out, and no phasor of its own was found
        StartsAtCentre,   // T with one name: `word` starts at the centre again
        SumIsCopy,        // S with one term: `word` is a copy of `other`
        AlreadyDeleted,   // K of `word`, deleted before
        UsesDeleted,      // S or T used the last values of the deleted `word`
        SeparatorRefused, // a number refused for its separator; `word`: the separator in force
        MarkerLeftOut,    // a link's angle marker `word` ("U1–X9") left out: no phasor `other`;
                          // `more` further markers of the link left out with it
    };
    Kind kind = Kind::None;
    std::string word;
    std::string other;
    std::size_t more = 0;

    bool operator==(const CommandNote &) const = default;
};

// The note of `line` as it would run against `table` as the table stands
// before it runs; the interpreter's own words and look-ups decide.
CommandNote NoteBeforeRunning(const VectorTable &table, std::string_view line);

// The note of a number word refused with `separator` in force: a separator
// note when the word reads with the other separator, else none.
CommandNote NoteOfRefusedWord(std::string_view word, std::string_view separator);

// The note of a link's markers left out for want of their phasors
// (TakeMarkersWithoutPhasors): the first named, the rest counted; none when
// `left` is empty.
CommandNote NoteOfMarkersLeftOut(const std::vector<MarkerWithoutPhasor> &left);

// The note's words in the catalog's language; empty for none.
std::string CommandNoteText(const CommandNote &note, const Catalog &catalog);

} // namespace fazorys
