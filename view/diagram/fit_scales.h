#pragma once

#include "model/vector_table.h"
#include "view/diagram/diagram_renderer.h"

#include <optional>
#include <string>

namespace fazorys {

// The scale values the up-downs select, for positions -9 to 9.
inline constexpr double ScaleTable[19] = {0.001, 0.002, 0.005, 0.01, 0.02, 0.05, 0.1, 0.2, 0.5, 1,
                                          2,     5,     10,    20,   50,   100,  200, 500, 1000};
inline constexpr int kScalePositionMin = -9;
inline constexpr int kScalePositionMax = 9;

inline double ScaleAt(int position)
{
    return ScaleTable[position - kScalePositionMin];
}

// The text an up-down at `position` writes into its scale box: the scale's
// shortest general form with the locale's separator.
std::string ScaleTextAt(int position, const std::string &decimalSeparator);

// Whether every active phasor of `kind`, start and tip, lies inside the
// margins when drawn with `scale`, as the diagram rounds them.
bool FitsInside(const VectorTable &table, VectorKind kind, double scale, const DiagramSettings &settings);

// The up-down position of the smallest scale at which FitsInside holds; the
// largest when none does; nullopt when no phasor of that kind is active.
std::optional<int> FitScalePosition(const VectorTable &table, VectorKind kind, const DiagramSettings &settings);

// One kind's fitted scale: the up-down's new position and the text it writes
// into the scale box.
struct FittedScale
{
    int position;
    std::string text;
};

// What fitting the scales to the view sets, for each kind that has an active
// phasor: voltage for UpDown1 and skalau, current for UpDown2 and skalai.
struct FittedScales
{
    std::optional<FittedScale> voltage;
    std::optional<FittedScale> current;

    // Writes the fitted texts into the settings' scale boxes; a kind without
    // a fit keeps its text.
    void ApplyTo(DiagramSettings &settings) const;
};

// Fits both scales to the diagram `settings` describes (its size, margin and
// grid step), the texts formed with its decimal separator.
FittedScales FitDiagramScales(const VectorTable &table, const DiagramSettings &settings);

} // namespace fazorys
