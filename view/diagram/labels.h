#pragma once

#include "extended/extended.h"
#include "view/canvas.h"

#include <optional>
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

// A label's box on the surface while it is being placed.
struct LabelBox
{
    double x, y, w, h;
    bool Overlaps(const LabelBox &o, double gap) const
    {
        return x < o.x + o.w + gap && o.x < x + w + gap && y < o.y + o.h + gap && o.y < y + h + gap;
    }
};

// A drawn line's part inside the surface, which a label keeps off.
struct SurfaceSegment
{
    double ax, ay, bx, by;
};

// The part of a segment inside the rectangle [0, W] x [0, H], if any. Its
// ends lie on the surface, however far out the segment's ends do.
std::optional<SurfaceSegment> ClipToSurface(Extended ax, Extended ay, Extended bx, Extended by, int W, int H);

// Whether a segment passes through a box or within a pixel of it.
bool SegmentHitsBox(const SurfaceSegment &s, const LabelBox &b);

// The first of the candidate boxes (in order of preference, at least one)
// that keeps off the boxes `taken` and the `lines`; failing that, the first
// that keeps off `taken`; nothing when each of them meets a box taken.
std::optional<LabelBox> ChooseLabelBox(const std::vector<LabelBox> &candidates, const std::vector<LabelBox> &taken,
                                       const std::vector<SurfaceSegment> &lines);

// A box of w x h pixels centred on (cx, cy), moved inside the surface.
LabelBox BoxInside(double cx, double cy, double w, double h, int width, int height);

// Places each arrow's name beside the visible part of its shaft, on the side
// away from the other arrows where it can be, keeping names off each other
// and off the shafts when a free place exists, and inside the surface.
// Arrows with no visible part and empty names get no label.
std::vector<PlacedLabel> PlaceLabels(const std::vector<ArrowOnSurface> &arrows, int width, int height);

} // namespace fazorys
