#pragma once

#include "model/angle_markers.h"
#include "view/canvas.h"
#include "view/diagram/labels.h"

#include <string>
#include <vector>

namespace fazorys {

// An angle marker on the surface: an arc around the start of the first arrow
// from its direction to the second's, and the label that names the angle.
struct ArcOnSurface
{
    Extended centerX, centerY;
    int radius;
    // Directions as seen on the surface, counter-clockwise positive; the
    // sweep lies in (-180, 180].
    Extended startDegrees, sweepDegrees;
    std::vector<std::string> lines;
};

// The radius of the first arc around a start point; each next arc around
// the same point lies one step farther out.
inline constexpr int kArcRadius = 30;
inline constexpr int kArcRadiusStep = 10;

// The arcs of the markers whose two phasors were drawn: `arrows[i]` is the
// arrow of slot `arrowSlots[i]`. An arrow of no length points along its
// phasor's direction, turned by `turnDegrees` (the instant shown, in
// [0, 360)) as the arrows are. The labels' numbers take `decimalSeparator`,
// their words `language`.
std::vector<ArcOnSurface> MarkerArcs(const VectorTable &table, const std::vector<AngleMarker> &markers,
                                     const std::vector<ArrowOnSurface> &arrows, const std::vector<int> &arrowSlots,
                                     const std::string &decimalSeparator, const CharacterWords &words, double turnDegrees = 0);

// An arc's polyline: its two ends exactly on the two directions and a point
// at least every 3 degrees between; a single point for an arc of no sweep.
std::vector<std::pair<Extended, Extended>> ArcPoints(const ArcOnSurface &arc);

// The arcs in black, 1 pixel wide.
void DrawArcs(Canvas &canvas, const std::vector<ArcOnSurface> &arcs, int width, int height);

// What else a label of an arc keeps off besides the arrows' shafts, the
// arcs and the names: lines drawn over the diagram (the arrowheads, the
// rises of an instant) and boxes of other text (the instant's corner text).
struct ArcLabelObstacles
{
    std::vector<SurfaceSegment> lines;
    std::vector<LabelBox> boxes;
};

// Each arc's label inside the surface, kept off the labels already `placed`,
// the obstacles' boxes and each other, and, where a free place exists, a few
// pixels clear of the arrows, the arcs and the obstacles' lines: beside the
// middle of its arc and outside it where such a place is free, else the free
// place nearest to that. One label per line.
std::vector<PlacedLabel> PlaceArcLabels(const std::vector<ArcOnSurface> &arcs,
                                        const std::vector<ArrowOnSurface> &arrows,
                                        const std::vector<PlacedLabel> &placed, int width, int height,
                                        const ArcLabelObstacles &obstacles = {});

} // namespace fazorys
