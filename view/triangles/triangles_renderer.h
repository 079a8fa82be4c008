#pragma once

#include "model/ac_quantities.h"
#include "model/vector_table.h"
#include "view/canvas.h"
#include "view/diagram/labels.h"
#include "view/diagram/pen_table.h"

#include <optional>
#include <string>
#include <vector>

namespace fazorys {

// What the triangles' picture reads besides the pair's quantities.
struct TrianglesSettings
{
    int width = 800; // of the surface: the power triangle in its left half, the impedance's in its right
    int height = 400;
    int plotMargin = kPlotMargin;
    std::string decimalSeparator = ".";
    double pixelRatio = 1; // of a raster surface, as DiagramSettings::pixelRatio
};

struct DiagramSettings;

// The triangles drawn with the diagram's panel: its margin, decimal separator
// and pixel ratio, at the default size until the caller sets its own.
TrianglesSettings TrianglesSettingsFrom(const DiagramSettings &panel);

// The pair the triangles show: the first marker that pairs a voltage with a
// current, or nothing when none does.
std::optional<PairQuantities> TrianglesPair(const VectorTable &table, const std::vector<ResolvedMarker> &markers,
                                            PhasorValues values);

// One right triangle as it lies on the surface: the corner at the angle φ
// (origin), the right angle (corner) and the far corner (tip), in pixels,
// with each side's label and the angle's arc.
struct TriangleOnSurface
{
    Extended originX = 0, originY = 0, cornerX = 0, cornerY = 0, tipX = 0, tipY = 0;
    int arcRadius = 0;                   // 0: no arc (an angle of 0 or a side of no length)
    Extended arcStart = 0, arcSweep = 0; // degrees on the surface, counter-clockwise positive
    bool sides = true;                   // false when both legs have no length: the labels alone, one below the other
    std::vector<PlacedLabel> labels;
};

// The power triangle (P along the horizontal, to the left when P < 0; Q up
// when the current lags, down when it leads; S the hypotenuse) and the
// impedance triangle (R, X, |Z|), each to its own scale filling its half of
// the surface; an infinite impedance has no triangle, its half says
// "Z = ∞ (I = 0)".
struct TrianglesPicture
{
    std::optional<TriangleOnSurface> power, impedance;
    std::vector<PlacedLabel> labels; // every side's and angle's label, and the infinite impedance's
};
TrianglesPicture LayOutTriangles(const PairQuantities &pair, const TrianglesSettings &settings);

// The whole picture: the frame, then the two triangles with their arcs, the
// labels painted by the front end (Canvas::DrawLabel).
void RedrawTriangles(const PairQuantities &pair, const TrianglesSettings &settings, Canvas &canvas);

} // namespace fazorys
