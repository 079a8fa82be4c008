#pragma once

#include "text/extended.h"
#include "view/canvas.h"

#include <string>
#include <vector>

namespace fazorys {

// A drawn phasor arrow in surface pixels, as label placement sees it.
struct ArrowOnSurface
{
    Extended startX, startY, tipX, tipY;
    std::string name;
    PenColor color;
};

// A name placed beside its arrow: its box on the surface.
struct PlacedLabel
{
    int x, y, width, height;
    std::string text;
    PenColor color;
};

// The box a label of `text` takes, in pixels.
int LabelWidth(const std::string &text);
inline constexpr int kLabelHeight = 14;

// Places each arrow's name beside the visible part of its shaft, on the side
// away from the other arrows where it can be, keeping names off each other
// and off the shafts when a free place exists, and inside the surface.
// Arrows with no visible part and empty names get no label.
std::vector<PlacedLabel> PlaceLabels(const std::vector<ArrowOnSurface> &arrows, int width, int height);

} // namespace fazorys
