#pragma once

#include "extended/extended.h"
#include "model/angle_markers.h"
#include "model/vector_table.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fazorys {

// What a phasor's magnitude stands for: the crest of its sinusoid (peak, as
// the program has always taken it) or its root-mean-square value.
enum class PhasorValues {
    Peak,
    Rms,
};

// "peak" and "rms", the names the command line, --json and links use.
std::string_view PhasorValuesName(PhasorValues values);
std::optional<PhasorValues> PhasorValuesOfName(std::string_view name);

// The crest of a waveform per unit of its phasor's magnitude: 1 for peak
// values, the square root of 2 for RMS values (the same bits in every build).
Extended CrestFactor(PhasorValues values);

// The factor k of the complex power S = k U I*: 1/2 for peak values, 1 for
// RMS values.
Extended PowerScale(PhasorValues values);

// The quantities of a voltage and a current an angle marker pairs: the
// impedance Z = U / I and the complex power S = k U I*, the current's
// conjugate taken.
struct PairQuantities
{
    int fromSlot = 0, toSlot = 0; // as the marker names them
    int voltageSlot = 0, currentSlot = 0;
    AngleValue angle; // the marker's own value: its power factor and character
    // Nothing when the current is zero: the impedance is infinite.
    struct Impedance
    {
        double magnitude = 0, degrees = 0; // |Z| and φU − φI in (-180, 180]
        double re = 0, im = 0;             // R and X, in ohms
    };
    std::optional<Impedance> impedance;
    double activePower = 0;   // P in W, negative when the pair gives power back
    double reactivePower = 0; // Q in var, positive when the current lags
    double apparentPower = 0; // S in VA
};

// The quantities of one resolved marker, or nothing when it does not pair a
// voltage with a current. A value beyond the double range is infinite.
std::optional<PairQuantities> QuantitiesOfMarker(const VectorTable &table, const ResolvedMarker &marker,
                                                 PhasorValues values);

// The quantities of every marker that pairs a voltage with a current, in the
// markers' order (both orders of a pair marked give two entries).
std::vector<PairQuantities> MarkedPairQuantities(const VectorTable &table, const std::vector<ResolvedMarker> &markers,
                                                 PhasorValues values);

// One pair's text, three lines without a final line break:
//   U1 – I1
//   Z = 23,00 Ω ∠ 36,87° = 18,40 + j13,80 Ω
//   P = 920,00 W   Q = 690,00 var   S = 1150,00 VA   cos φ = 0,80 (ind.)
// with two decimals and `decimalSeparator`, the character's word of `words`,
// and "Z = ∞ (I = 0)" for a zero current.
std::string PairQuantitiesText(const VectorTable &table, const PairQuantities &pair,
                               const std::string &decimalSeparator, const CharacterWords &words);

// Every pair's text, one block each, a blank line between two blocks; empty
// when there is no pair.
std::string QuantitiesText(const VectorTable &table, const std::vector<PairQuantities> &pairs,
                           const std::string &decimalSeparator, const CharacterWords &words);

} // namespace fazorys
