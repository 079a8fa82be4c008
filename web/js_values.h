#pragma once

// The core's values as the page's JavaScript takes them.

#include "model/angle_markers.h"
#include "view/animation/animated_gif.h"
#include "web/web_surface.h"

#include <emscripten/val.h>

#include <vector>

namespace fazorys {

// The names a surface's DrawLabel placed: [{x, y, width, height, text, color}].
emscripten::val LabelsOf(const WebSurface &surface);
// The same list for the names of an animation's frame.
emscripten::val LabelsOf(const std::vector<FrameLabel> &labels);

// Angle markers as [[from, to], ...], and back.
emscripten::val MarkersToJs(const std::vector<AngleMarker> &markers);
std::vector<AngleMarker> MarkersFromJs(const emscripten::val &list);

} // namespace fazorys
