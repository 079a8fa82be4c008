/*
 * Finds the active phasors whose arrows reach past the margins and turns them, with the last
 * command's note, into the text shown under the panel. FindPhasorsOutside does the geometry and
 * decides whether refitting would help; its result goes to FormStatusLine, which only words it.
 * Nothing is kept between calls, so both must run again after the table or settings change.
 */
#include "view/diagram/status_line.h"

#include "text/core_words.h"
#include "text/errors.h"
#include "text/number_text.h"
#include "view/diagram/fit_scales.h"

#include <optional>

namespace fazorys {

namespace {

// The scale a kind is drawn with, or none when its text does not convert.
std::optional<double> ScaleInForce(const std::string &text, const std::string &separator)
{
    try {
        const double scale = TextToDouble(text, separator);
        return scale != 0 ? std::optional<double>(scale) : std::nullopt;
    } catch (const FazorysError &) {
        // Swallowing the error here lets the other kind still be checked when one scale box is
        // unreadable.
        return std::nullopt;
    }
}

} // namespace

PhasorsOutside FindPhasorsOutside(const VectorTable &table, const DiagramSettings &settings)
{
    PhasorsOutside outside;
    const Extended m = settings.plotMargin;
    const Extended right = settings.width - m, bottom = settings.height - m;
    // The margins themselves count as inside: with width 400 and margin 20, x may run from 20 to
    // 380.
    const auto inside = [&](Extended x, Extended y) { return x >= m && x <= right && y >= m && y <= bottom; };
    bool fits = true;
    for (VectorKind kind : {Voltage, Current}) {
        const std::optional<double> scale =
            ScaleInForce(kind == Voltage ? settings.scaleU : settings.scaleI, settings.decimalSeparator);
        if (!scale)
            continue;
        bool kindOutside = false;
        for (int slot = 1; slot <= MaxVectors; ++slot) {
            const VectorRecord &r = table[slot];
            if (r.active == 0 || r.kind != kind)
                continue;
            const ArrowEnds ends =
                PhasorArrowEnds(r, *scale, settings.gridStep, settings.width / 2, settings.height / 2);
            if (!inside(ends.startX, ends.startY) || !inside(ends.tipX, ends.tipY)) {
                outside.names.push_back(r.name);
                kindOutside = true;
            }
        }
        if (kindOutside) {
            // FitScalePosition gives the largest position even when nothing fits, so FitsInside
            // must confirm it. A phasor too long even at scale 1000 makes fits false, and one such
            // kind is enough to withdraw the offer for both.
            const std::optional<int> position = FitScalePosition(table, kind, settings);
            fits = fits && position && FitsInside(table, kind, ScaleAt(*position), settings);
        }
    }
    // fits starts true and stays so when nothing is outside, hence the test on names.
    outside.fitBringsThemIn = !outside.names.empty() && fits;
    return outside;
}

StatusLine FormStatusLine(const CommandNote &note, const PhasorsOutside &outside, const Catalog &catalog)
{
    StatusLine line;
    line.text = CommandNoteText(note, catalog);
    if (!outside.names.empty()) {
        std::string names;
        for (const std::string &name : outside.names)
            names += (names.empty() ? "" : ", ") + name;
        const bool one = outside.names.size() == 1;
        const std::string sentence = Filled(catalog.Word(one ? words::kOneOutside : words::kManyOutside), {names});
        // The line break goes in only after a note, so the text never starts with an empty line.
        line.text += (line.text.empty() ? "" : "\n") + sentence;
        line.offersFit = outside.fitBringsThemIn;
    }
    return line;
}

std::string FitButtonText(const Catalog &catalog)
{
    return std::string(catalog.Word(words::kFitScales));
}

} // namespace fazorys
