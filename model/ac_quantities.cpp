/*
 * Derives impedance and power from voltage and current phasors joined by angle markers, and
 * formats them as text. Each marker is resolved to one voltage and one current, and a marker
 * between two phasors of the same kind yields nothing. The arithmetic stays in Extended and is
 * narrowed to double only when a result is stored. A result holds table slots, not names, so the
 * text functions need the table it was computed from, with those slots unchanged.
 */
#include "model/ac_quantities.h"

#include "extended/extended_math.h"
#include "text/number_text.h"

#include <cmath>

namespace fazorys {

namespace {

// The cosine and sine of an angle in degrees; exact at the quarter turns,
// where the power is wholly active or wholly reactive.
void CosSinDegrees(Extended degrees, Extended &cosine, Extended &sine)
{
    // The cases compare the size alone, so the sign matters only for the sine at a quarter turn:
    // -90 gives cosine 0 and sine -1. Angles beyond half a turn, such as 270, miss the exact
    // cases, so the caller normalizes first.
    const Extended magnitude = Abs(degrees);
    if (magnitude == 0) {
        cosine = 1, sine = 0;
    } else if (magnitude == 90) {
        cosine = 0, sine = degrees > 0 ? 1 : -1;
    } else if (magnitude == 180) {
        cosine = -1, sine = 0;
    } else {
        SinCosExtended(degrees * kDegreesToRadians, sine, cosine);
    }
}

// "18,40 + j13,80" and "18,40 − j13,80": the imaginary part's sign between
// the two, its magnitude after the j.
std::string ComplexText(double re, double im, const std::string &separator)
{
    const std::string imaginary = FormatFixed2(std::fabs(im), separator);
    // A part that rounds to zero is written with a plus.
    const bool minus = im < 0 && FormatFixed2(im, separator) != imaginary;
    return TypesetFixed2(re, separator) + (minus ? " \u2212 j" : " + j") + imaginary;
}

} // namespace

std::string_view PhasorValuesName(PhasorValues values)
{
    return values == PhasorValues::Rms ? "rms" : "peak";
}

std::optional<PhasorValues> PhasorValuesOfName(std::string_view name)
{
    // The match is exact and case-sensitive; these are the two names PhasorValuesName writes, so a
    // name it gave reads back as the same value.
    if (name == "peak")
        return PhasorValues::Peak;
    if (name == "rms")
        return PhasorValues::Rms;
    return std::nullopt;
}

// The factor from an entered magnitude to its peak: 230 entered as rms peaks at about 325.27,
// while a peak value is already one.
Extended CrestFactor(PhasorValues values)
{
    // The square root is correctly rounded in every build.
    return values == PhasorValues::Rms ? Sqrt(Extended(2)) : Extended(1);
}

Extended PowerScale(PhasorValues values)
{
    // Peak values are each the square root of 2 times their rms, so their product is twice the
    // apparent power: 10 V and 2 A give 20 VA as rms values but 10 VA as peaks.
    return values == PhasorValues::Rms ? Extended(1) : Extended(0.5);
}

std::optional<PairQuantities> QuantitiesOfMarker(const VectorTable &table, const ResolvedMarker &marker,
                                                 PhasorValues values)
{
    const VectorRecord &from = table[marker.fromSlot];
    const VectorRecord &to = table[marker.toSlot];
    PairQuantities pair;
    if (from.kind == Voltage && to.kind == Current) {
        pair.voltageSlot = marker.fromSlot;
        pair.currentSlot = marker.toSlot;
    } else if (from.kind == Current && to.kind == Voltage) {
        pair.voltageSlot = marker.toSlot;
        pair.currentSlot = marker.fromSlot;
    } else {
        return std::nullopt;
    }
    // The marker's own direction is kept beside the voltage and current roles, because the heading
    // of the text follows it.
    pair.fromSlot = marker.fromSlot;
    pair.toSlot = marker.toSlot;
    pair.angle = marker.value;

    const VectorRecord &u = table[pair.voltageSlot];
    const VectorRecord &i = table[pair.currentSlot];
    // The directions as the marker reads them: a negative magnitude turns
    // its phasor by half a turn and counts by its size.
    const Extended voltage = Abs(Extended(u.magnitude));
    const Extended current = Abs(Extended(i.magnitude));
    // Voltage minus current, whichever way the marker runs: a voltage at 30° and a current at -20°
    // give 50°. A lagging current thus makes both the reactance and the reactive power positive.
    const Extended degrees = NormalizedDegrees(PhasorDirection(u) - PhasorDirection(i));
    Extended cosine, sine;
    CosSinDegrees(degrees, cosine, sine);

    // Without a current there is no ratio to form, so the impedance stays empty and the text shows
    // it as infinite; the powers below still come out as zero.
    if (current != 0) {
        const Extended magnitude = voltage / current;
        pair.impedance =
            PairQuantities::Impedance{static_cast<double>(magnitude), static_cast<double>(degrees),
                                      static_cast<double>(magnitude * cosine), static_cast<double>(magnitude * sine)};
    }
    // With rms values of 230 V and 10 A at 60°, S is 2300 VA, P is 1150 W and Q is about 1991.86
    // var; the impedance above is 23 Ω, or 11.5 + j19.92.
    const Extended apparent = PowerScale(values) * voltage * current;
    pair.apparentPower = static_cast<double>(apparent);
    pair.activePower = static_cast<double>(apparent * cosine);
    pair.reactivePower = static_cast<double>(apparent * sine);
    return pair;
}

std::vector<PairQuantities> MarkedPairQuantities(const VectorTable &table, const std::vector<ResolvedMarker> &markers,
                                                 PhasorValues values)
{
    std::vector<PairQuantities> pairs;
    for (const ResolvedMarker &marker : markers) {
        // Pairs keep the order of the markers, and two phasors marked twice appear twice.
        if (auto pair = QuantitiesOfMarker(table, marker, values))
            pairs.push_back(*pair);
    }
    return pairs;
}

std::string PairQuantitiesText(const VectorTable &table, const PairQuantities &pair,
                               const std::string &decimalSeparator, const CharacterWords &words)
{
    const auto number = [&](double value) { return TypesetFixed2(value, decimalSeparator); };
    std::string text = table[pair.fromSlot].name + " \u2013 " + table[pair.toSlot].name + "\n";
    if (pair.impedance) {
        const PairQuantities::Impedance &z = *pair.impedance;
        text += "Z = " + number(z.magnitude) + " \u03a9 \u2220 " + number(z.degrees) +
            "\u00b0 = " + ComplexText(z.re, z.im, decimalSeparator) + " \u03a9\n";
    } else {
        text += "Z = \u221e (I = 0)\n";
    }
    text += "P = " + number(pair.activePower) + " W   Q = " + number(pair.reactivePower) +
        " var   S = " + number(pair.apparentPower) + " VA";
    // The power factor and its character come from the marker's value and are not recomputed from
    // P and S here; without a factor the character is not written either.
    if (pair.angle.powerFactor) {
        text += "   cos \u03c6 = " + number(*pair.angle.powerFactor);
        if (pair.angle.character != PowerCharacter::None)
            text += " (" + std::string(PowerCharacterText(pair.angle.character, words)) + ")";
    }
    return text;
}

std::string QuantitiesText(const VectorTable &table, const std::vector<PairQuantities> &pairs,
                           const std::string &decimalSeparator, const CharacterWords &words)
{
    std::string text;
    for (const PairQuantities &pair : pairs) {
        // A pair's text does not end in a line break, so two of them leave exactly one blank line
        // between pairs. An empty list gives an empty string.
        if (!text.empty())
            text += "\n\n";
        text += PairQuantitiesText(table, pair, decimalSeparator, words);
    }
    return text;
}

} // namespace fazorys
