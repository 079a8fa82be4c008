#pragma once

#include "model/vector_table.h"
#include "text/catalog.h"
#include "text/core_words.h"
#include "text/errors.h"

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace fazorys {

// An angle marker: two phasors by name, the angle measured from the first to
// the second. Markers follow their phasors by name, so a command that moves
// or changes a phasor changes its markers too.
struct AngleMarker
{
    std::string from, to;

    bool operator==(const AngleMarker &) const = default;
};

// A marker is one ordered pair of names, compared as the name look-up
// compares them (a to z in any case): a pair marked again is the same marker,
// so twenty phasors give at most 20 x 20 markers.
inline constexpr std::size_t MaxAngleMarkers = std::size_t{MaxVectors} * MaxVectors;

// A marker past MaxAngleMarkers, refused with nothing changed.
class TooManyAngleMarkersError : public FazorysError
{
public:
    TooManyAngleMarkersError();
};

// Markers gathered one at a time, each pair once, in the order each pair was
// first given; for a link or the options, which may repeat a pair any number
// of times.
class DistinctMarkers
{
public:
    // Adds `marker` unless its pair is already there. False, with nothing
    // added, when it would be a pair past MaxAngleMarkers.
    bool Add(const AngleMarker &marker);

    std::size_t size() const { return m_markers.size(); }
    std::vector<AngleMarker> Take() { return std::move(m_markers); }

private:
    std::vector<AngleMarker> m_markers;
    std::set<std::pair<std::string, std::string>> m_pairs;
};

// `markers` with each pair once, the first of each kept in its place; nullopt
// when they hold more than MaxAngleMarkers pairs.
std::optional<std::vector<AngleMarker>> WithoutRepeatedPairs(const std::vector<AngleMarker> &markers);

// "Zaznacz kąt…": adds `marker` at the end of `markers`. A pair already
// marked changes nothing (false); past MaxAngleMarkers it throws
// TooManyAngleMarkersError and changes nothing.
bool AddAngleMarker(std::vector<AngleMarker> &markers, const AngleMarker &marker);

// Whether the current lags the voltage (inductive) or leads it (capacitive).
enum class PowerCharacter {
    None,
    Inductive,
    Capacitive,
};

// The angle between two phasors and, for a voltage and a current, the power
// factor that follows from it.
struct AngleValue
{
    double degrees = 0;                // from the first to the second, in (-180, 180], counter-clockwise positive
    std::optional<double> powerFactor; // cos of the angle, for a voltage and a current only
    PowerCharacter character = PowerCharacter::None;
};

// A marker whose two names were found among the active phasors.
struct ResolvedMarker
{
    int fromSlot = 0, toSlot = 0;
    AngleValue value;
};

// The direction of a phasor in degrees: its stored angle, as the listing
// shows it (also for a magnitude of 0), turned by 180 degrees when a polar
// entry gave it a negative magnitude.
Extended PhasorDirection(const VectorRecord &record);

// The signed angle from `from` to `to`, brought into (-180, 180]. For a
// voltage and a current the power factor is its cosine, and the character
// says whether the current lags the voltage ("ind.") or leads it ("poj."),
// none at exactly 0, +-90 and 180 degrees. Beyond 90 degrees the cosine is
// negative (the pair gives power back) and the character still tells which
// of the two leads.
AngleValue AngleBetween(const VectorRecord &from, const VectorRecord &to);

// The first active slot whose name equals `word` as the commands compare
// names (a to z in any case); 0 when no active phasor has that name.
inline int FindActiveVector(const VectorTable &table, std::string_view word)
{
    return table.FindVector(word, VectorTable::Among::ActiveSlots);
}

// Degrees brought into (-180, 180] by whole turns, each turn taken in
// extended precision as the angles and the arcs have always been.
Extended NormalizedDegrees(Extended degrees);

// The markers whose two names are found among the active phasors, in their
// order; the others are left out.
std::vector<ResolvedMarker> ResolveMarkers(const VectorTable &table, const std::vector<AngleMarker> &markers);

// Removes the markers that no longer find both of their phasors.
void DropUnresolvedMarkers(const VectorTable &table, std::vector<AngleMarker> &markers);

// A marker one of whose names no active phasor has: `missing`, the first
// such name.
struct MarkerWithoutPhasor
{
    AngleMarker marker;
    std::string missing;

    bool operator==(const MarkerWithoutPhasor &) const = default;
};

// A link's markers once its log is open: those that do not find both of
// their phasors are taken out of `markers` and returned in their order, for
// the front end to say so (NoteOfMarkersLeftOut).
std::vector<MarkerWithoutPhasor> TakeMarkersWithoutPhasors(const VectorTable &table,
                                                           std::vector<AngleMarker> &markers);

// The words of a power factor's character, "ind." and "poj." in Polish; a
// front end gives them in the language in force (CharacterWordsOf).
struct CharacterWords
{
    std::string inductive{words::kInductive};
    std::string capacitive{words::kCapacitive};

    bool operator==(const CharacterWords &) const = default;
};

// The two words in the catalog's language ("ind." and "cap." in English).
CharacterWords CharacterWordsOf(const Catalog &catalog);

// The character's word, or nothing.
std::string_view PowerCharacterText(PowerCharacter character, const CharacterWords &words);

// The marker's label lines: "φ = −36,87°" and, for a voltage and a current,
// "cos φ = 0,80 (ind.)", with two decimals and the given separator and the
// character's word of `words`.
std::vector<std::string> AngleLabelLines(const AngleValue &value, const std::string &decimalSeparator,
                                         const CharacterWords &words);

} // namespace fazorys
