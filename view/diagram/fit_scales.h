#pragma once

#include "model/vector_table.h"
#include "view/diagram/diagram_renderer.h"

#include <optional>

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

// Whether every active phasor of `kind`, start and tip, lies inside the
// margins when drawn with `scale`, as the diagram rounds them.
bool FitsInside(const VectorTable &table, VectorKind kind, double scale, const DiagramSettings &settings);

// The up-down position of the smallest scale at which FitsInside holds; the
// largest when none does; nullopt when no phasor of that kind is active.
std::optional<int> FitScalePosition(const VectorTable &table, VectorKind kind, const DiagramSettings &settings);

} // namespace fazorys
