/*
 * Keeps lists of angle markers free of repeated pairs, looks their names up among the active
 * phasors and turns each pair found into an angle, a power factor and label text. Markers hold
 * names, not slots, so each resolving searches the table as it stands at that moment. Angles are
 * reduced and compared in extended precision and narrowed to double only when stored in an
 * AngleValue, which the label code then formats.
 */
#include "model/angle_markers.h"

#include "extended/extended_math.h"
#include "text/core_words.h"
#include "text/number_text.h"
#include "text/utf8.h"

#include <cmath>

namespace fazorys {

namespace {

// The pair a marker names, its names as the name look-up compares them.
std::pair<std::string, std::string> MarkerPair(const AngleMarker &marker)
{
    // The order counts: U1 to I1 and I1 to U1 give different keys, while u1 to i1 gives the same
    // key as U1 to I1.
    return {UpperAsciiLetters(marker.from), UpperAsciiLetters(marker.to)};
}

} // namespace

TooManyAngleMarkersError::TooManyAngleMarkersError()
    : FazorysError(std::string(words::kTooManyAngleMarkers))
{
}

bool DistinctMarkers::Add(const AngleMarker &marker)
{
    auto pair = MarkerPair(marker);
    // Tested before the limit, so a repeated pair still succeeds when the list is full.
    if (m_pairs.count(pair) != 0)
        return true;
    if (m_markers.size() >= MaxAngleMarkers)
        return false;
    // The set holds the upper-case key and the list the marker as first spelled; both grow
    // together, so that later repeats are recognised.
    m_pairs.insert(std::move(pair));
    m_markers.push_back(marker);
    return true;
}

std::optional<std::vector<AngleMarker>> WithoutRepeatedPairs(const std::vector<AngleMarker> &markers)
{
    DistinctMarkers distinct;
    for (const AngleMarker &marker : markers) {
        // Only a new pair past the limit is refused; what was gathered until then is discarded.
        if (!distinct.Add(marker))
            return std::nullopt;
    }
    return distinct.Take();
}

bool AddAngleMarker(std::vector<AngleMarker> &markers, const AngleMarker &marker)
{
    const auto pair = MarkerPair(marker);
    for (const AngleMarker &marked : markers) {
        // A repeat returns false even when the list is full, because the limit is tested only
        // after this loop.
        if (MarkerPair(marked) == pair)
            return false;
    }
    if (markers.size() >= MaxAngleMarkers)
        throw TooManyAngleMarkersError();
    markers.push_back(marker);
    return true;
}

// The bounds are uneven so that a half turn has one form: -180 becomes 180, and 180 stays. 270
// becomes -90. Each pass takes one turn, so callers should pass angles already reduced to a few
// turns.
Extended NormalizedDegrees(Extended degrees)
{
    while (degrees > 180)
        degrees -= 360;
    while (degrees <= -180)
        degrees += 360;
    return degrees;
}

Extended PhasorDirection(const VectorRecord &record)
{
    // fmod is exact, so every build reduces a typed angle of any size alike.
    Extended direction = std::fmod(record.angle, 360.0);
    // fmod keeps the sign of the angle, so the sum stays below 540 but is not normalised:
    // magnitude -1 at 350 degrees gives 530.
    if (record.magnitude < 0)
        direction += 180;
    return direction;
}

AngleValue AngleBetween(const VectorRecord &from, const VectorRecord &to)
{
    // Both directions lie in (-360, 540): two turns at most bring the
    // difference into (-180, 180].
    const Extended degrees = NormalizedDegrees(PhasorDirection(to) - PhasorDirection(from));

    AngleValue value;
    value.degrees = static_cast<double>(degrees);
    // Without one voltage and one current there is no power factor, and the value goes back with
    // its angle alone.
    if (from.kind == to.kind || (from.kind != Voltage && from.kind != Current) ||
        (to.kind != Voltage && to.kind != Current))
        return value;

    // The angle by which the voltage leads the current: positive when the
    // current lags.
    const Extended lead = from.kind == Voltage ? -degrees : degrees;
    const Extended magnitude = Abs(degrees);
    // The quarter and half turns get their cosines by hand, since 90 degrees has no exact value in
    // radians and its computed cosine could miss 0.
    if (magnitude == 0)
        value.powerFactor = 1;
    else if (magnitude == 90)
        value.powerFactor = 0;
    else if (magnitude == 180)
        value.powerFactor = -1;
    else
        value.powerFactor = static_cast<double>(CosExtended(degrees * kDegreesToRadians));
    // The sign of the lead decides, not the size of the angle: a voltage at 0 and a current at
    // -120 degrees give a lead of 120, a factor of -0.5 and Inductive.
    if (magnitude != 0 && magnitude != 90 && magnitude != 180)
        value.character = lead > 0 ? PowerCharacter::Inductive : PowerCharacter::Capacitive;
    return value;
}

std::vector<ResolvedMarker> ResolveMarkers(const VectorTable &table, const std::vector<AngleMarker> &markers)
{
    std::vector<ResolvedMarker> resolved;
    for (const AngleMarker &marker : markers) {
        const int from = FindActiveVector(table, marker.from);
        const int to = FindActiveVector(table, marker.to);
        // Slot 0 means not found, so both are tested before the table is indexed.
        if (from != 0 && to != 0)
            resolved.push_back({from, to, AngleBetween(table[from], table[to])});
    }
    return resolved;
}

void DropUnresolvedMarkers(const VectorTable &table, std::vector<AngleMarker> &markers)
{
    std::erase_if(markers, [&](const AngleMarker &marker) {
        return FindActiveVector(table, marker.from) == 0 || FindActiveVector(table, marker.to) == 0;
    });
}

std::vector<MarkerWithoutPhasor> TakeMarkersWithoutPhasors(const VectorTable &table,
                                                           std::vector<AngleMarker> &markers)
{
    std::vector<MarkerWithoutPhasor> left;
    std::erase_if(markers, [&](const AngleMarker &marker) {
        for (const std::string *name : {&marker.from, &marker.to}) {
            // `from` is looked up first and the search stops at the first failure, so a marker
            // with both names missing gives one entry, naming `from`.
            if (FindActiveVector(table, *name) == 0) {
                left.push_back({marker, *name});
                return true;
            }
        }
        return false;
    });
    return left;
}

CharacterWords CharacterWordsOf(const Catalog &catalog)
{
    return {std::string(catalog.Word(words::kInductive)), std::string(catalog.Word(words::kCapacitive))};
}

// The view points into `words`, which must outlive it.
std::string_view PowerCharacterText(PowerCharacter character, const CharacterWords &words)
{
    switch (character) {
    case PowerCharacter::Inductive:
        return words.inductive;
    case PowerCharacter::Capacitive:
        return words.capacitive;
    case PowerCharacter::None:
        break;
    }
    return {};
}

std::vector<std::string> AngleLabelLines(const AngleValue &value, const std::string &decimalSeparator,
                                         const CharacterWords &words)
{
    std::vector<std::string> lines{"\u03c6 = " + TypesetFixed2(value.degrees, decimalSeparator) + "\u00b0"};
    if (value.powerFactor) {
        std::string line = "cos \u03c6 = " + TypesetFixed2(*value.powerFactor, decimalSeparator);
        if (value.character != PowerCharacter::None)
            line += " (" + std::string(PowerCharacterText(value.character, words)) + ")";
        lines.push_back(std::move(line));
    }
    return lines;
}

} // namespace fazorys
