#pragma once

// The core's values as the page's JavaScript takes them.

#include "model/angle_markers.h"
#include "view/raster/label_raster_canvas.h"

#include <emscripten/val.h>

#include <vector>

namespace fazorys {

// The names a canvas's DrawLabel placed, a picture's or an animation
// frame's: [{x, y, width, height, text, color}].
emscripten::val LabelsOf(const std::vector<CanvasLabel> &labels);

// Angle markers as [[from, to], ...], and back.
emscripten::val MarkersToJs(const std::vector<AngleMarker> &markers);
std::vector<AngleMarker> MarkersFromJs(const emscripten::val &list);

} // namespace fazorys
