/*
 * Builds the document by appending to one string, so the keys come out in a fixed order. Names,
 * log lines and messages go through JsonString, and the phasors' and markers' figures through
 * FormatShortest. The optional sections, the kind of values and the angles, bring their own
 * trailing comma, so leaving one out keeps the JSON valid. Nothing passed in is changed.
 */
#include "model/state_json.h"

#include "model/json_dump.h"
#include "text/number_text.h"

namespace fazorys {

std::string JsonString(std::string_view text)
{
    return JsonDump(std::string(text));
}

namespace {

// The items as a JSON array on one line, each escaped by JsonString; an empty list gives "[]".
std::string StringArray(const std::vector<std::string> &items)
{
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            out += ", ";
        out += JsonString(items[i]);
    }
    return out + "]";
}

} // namespace

std::string StateJson(const VectorTable &table, const CommandLog &log, const std::vector<std::string> &listing,
                      const std::optional<ReplayFailure> &failure, const std::vector<ResolvedMarker> *angles,
                      PhasorValues values)
{
    std::string out = "{\n  \"slots\": [\n";
    // Inactive slots are written too, so a slot's entry sits at index slot - 1 of the array.
    for (int slot = 1; slot <= MaxVectors; ++slot) {
        const VectorRecord &r = table[slot];
        out += "    {\"slot\": " + std::to_string(slot);
        out += ", \"active\": " + std::string(r.active ? "true" : "false");
        out += ", \"kind\": " + std::to_string(r.kind);
        out += ", \"name\": " + JsonString(r.name);
        out += ", \"magnitude\": " + FormatShortest(r.magnitude);
        out += ", \"angle\": " + FormatShortest(r.angle);
        out += ", \"re\": " + FormatShortest(r.re);
        out += ", \"im\": " + FormatShortest(r.im);
        out += ", \"originX\": " + FormatShortest(r.originX);
        out += ", \"originY\": " + FormatShortest(r.originY);
        // JSON allows no comma after the last element, so slot 20 closes without one.
        out += slot < MaxVectors ? "},\n" : "}\n";
    }
    out += "  ],\n";
    out += "  \"log\": " + StringArray(log.Lines()) + ",\n";
    out += "  \"listing\": " + StringArray(listing) + ",\n";
    if (values != PhasorValues::Peak)
        out += "  \"values\": " + JsonString(PhasorValuesName(values)) + ",\n";
    if (angles) {
        out += "  \"angles\": [";
        const CharacterWords polish; // the JSON's words are the same in every language
        for (std::size_t i = 0; i < angles->size(); ++i) {
            const ResolvedMarker &m = (*angles)[i];
            const std::string_view character = PowerCharacterText(m.value.character, polish);
            out += i > 0 ? ",\n    " : "\n    ";
            // A marker holds slot numbers, not names, so it must have been resolved against this
            // same table.
            out += "{\"from\": " + JsonString(table[m.fromSlot].name);
            out += ", \"to\": " + JsonString(table[m.toSlot].name);
            out += ", \"degrees\": " + FormatShortest(m.value.degrees);
            // The test is for presence, not for the value: a power factor of 0 is written as a
            // number, and null means there is none.
            out += ", \"powerFactor\": " + (m.value.powerFactor ? FormatShortest(*m.value.powerFactor) : "null");
            out += ", \"character\": " + (character.empty() ? std::string("null") : JsonString(character));
            // A marker without quantities gets neither key, which differs from one whose impedance
            // alone is null.
            if (const auto pair = QuantitiesOfMarker(table, m, values)) {
                out += ", \"impedance\": ";
                if (const auto &z = pair->impedance)
                    out += "{\"re\": " + FormatShortest(z->re) + ", \"im\": " + FormatShortest(z->im) +
                        ", \"magnitude\": " + FormatShortest(z->magnitude) +
                        ", \"angle\": " + FormatShortest(z->degrees) + "}";
                else
                    out += "null";
                out += ", \"power\": {\"P\": " + FormatShortest(pair->activePower) +
                    ", \"Q\": " + FormatShortest(pair->reactivePower) +
                    ", \"S\": " + FormatShortest(pair->apparentPower) + "}";
            }
            out += "}";
        }
        // An empty list closes on its own line as "[]"; otherwise the bracket goes below the last
        // marker.
        out += angles->empty() ? "],\n" : "\n  ],\n";
    }
    // The error is written in every case and comes last, so each section above can end in a comma.
    out += "  \"error\": ";
    if (failure)
        out += "{\"line\": " + std::to_string(failure->line) + ", \"message\": " + JsonString(failure->message) + "}";
    else
        out += "null";
    return out + "\n}\n";
}

} // namespace fazorys
