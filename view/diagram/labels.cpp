/*
 * Puts name boxes beside arrows by trying a fixed list of spots along each shaft. PlaceLabels
 * first clips the arrows to the surface, then goes through them in order, builds candidate boxes
 * and lets ChooseLabelBox pick one against the boxes already taken and the visible shafts. Earlier
 * arrows therefore get first choice, and reordering the input can move the labels.
 */
#include "view/diagram/labels.h"

#include "extended/extended_math.h"
#include "text/utf8.h"
#include "view/clipped_path.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace fazorys {

std::optional<SurfaceSegment> ClipToSurface(Extended ax, Extended ay, Extended bx, Extended by, int W, int H)
{
    const std::optional<ClippedSegment> part = ClipToBox(ax, ay, bx, by, {0, 0, Extended(W), Extended(H)});
    if (!part)
        return std::nullopt;
    // The clip leaves the ends on the surface, up to its rounding: clamp
    // them there, so that no later step meets a point far out (or a NaN).
    const Extended ends[4] = {part->x0, part->y0, part->x1, part->y1};
    double clamped[4];
    for (int i = 0; i < 4; ++i) {
        if (IsNaN(ends[i]))
            return std::nullopt;
        // Even indexes are x values, bounded by W; odd ones are y values, bounded by H.
        clamped[i] = static_cast<double>(Clamp(ends[i], 0, i % 2 == 0 ? W : H));
    }
    return SurfaceSegment{clamped[0], clamped[1], clamped[2], clamped[3]};
}

bool SegmentHitsBox(const SurfaceSegment &s, const LabelBox &b)
{
    // Sample the segment finely enough for boxes of a few pixels.
    const double length = HypotExtended(s.bx - s.ax, s.by - s.ay);
    if (!std::isfinite(length))
        return false; // never for ends on the surface; no infinity is ever made an int
    // A length of 100 gives 50 steps, so samples 2 pixels apart. At least one step keeps the
    // division below valid for a segment that is a single point.
    const int steps = std::max(1, static_cast<int>(length / 2));
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        const double x = s.ax + t * (s.bx - s.ax), y = s.ay + t * (s.by - s.ay);
        if (x >= b.x - 1 && x <= b.x + b.w + 1 && y >= b.y - 1 && y <= b.y + b.h + 1)
            return true;
    }
    return false;
}

std::optional<LabelBox> ChooseLabelBox(const std::vector<LabelBox> &candidates, const std::vector<LabelBox> &taken,
                                       const std::vector<SurfaceSegment> &lines)
{
    std::optional<LabelBox> fallback;
    for (const LabelBox &box : candidates) {
        if (std::any_of(taken.begin(), taken.end(), [&](const LabelBox &o) { return box.Overlaps(o, 2); }))
            continue;
        if (!fallback)
            fallback = box;
        if (std::none_of(lines.begin(), lines.end(), [&](const SurfaceSegment &l) { return SegmentHitsBox(l, box); }))
            return box;
    }
    return fallback;
}

LabelBox BoxInside(double cx, double cy, double w, double h, int width, int height)
{
    // The inner max keeps the upper bound from falling below 0, which std::clamp requires; a box
    // wider than the surface then starts at 0 and runs over the far edge.
    return {std::clamp(cx - w / 2, 0.0, std::max(0.0, width - w)),
            std::clamp(cy - h / 2, 0.0, std::max(0.0, height - h)), w, h};
}

int LabelWidth(const std::string &text)
{
    return 8 * static_cast<int>(CharacterCount(text)) + 4;
}

std::vector<PlacedLabel> PlaceLabels(const std::vector<ArrowOnSurface> &arrows, int width, int height)
{
    std::vector<PlacedLabel> placed;
    if (width < 1 || height < 1)
        return placed;
    // Keeps an entry for hidden arrows too, so that its indexes match those of the arrows; shafts
    // drops them, but holds the shafts of unnamed arrows.
    std::vector<std::optional<SurfaceSegment>> visible;
    for (const auto &a : arrows)
        visible.push_back(ClipToSurface(a.startX, a.startY, a.tipX, a.tipY, width, height));

    std::vector<SurfaceSegment> shafts;
    for (const auto &segment : visible) {
        if (segment)
            shafts.push_back(*segment);
    }
    std::vector<LabelBox> taken;
    for (std::size_t i = 0; i < arrows.size(); ++i) {
        if (!visible[i] || arrows[i].name.empty())
            continue;
        const SurfaceSegment &s = *visible[i];
        double dx = s.bx - s.ax, dy = s.by - s.ay;
        const double length = HypotExtended(dx, dy);
        // Too short to have a direction: take a horizontal one rather than divide by zero.
        if (length < 1e-9) {
            dx = 1;
            dy = 0;
        } else {
            dx /= length;
            dy /= length;
        }
        const double nx = -dy, ny = dx; // a normal of the shaft
        const double midX = (s.ax + s.bx) / 2, midY = (s.ay + s.by) / 2;

        // The side away from the other arrows: opposite their middles' mean.
        double cx = 0, cy = 0;
        int others = 0;
        for (std::size_t j = 0; j < arrows.size(); ++j) {
            if (j == i || !visible[j])
                continue;
            cx += (visible[j]->ax + visible[j]->bx) / 2;
            cy += (visible[j]->ay + visible[j]->by) / 2;
            ++others;
        }
        // With y running down, a rightward arrow has the normal (0, 1), which points below it, so
        // side -1 is the one above.
        double preferred = ny <= 0 ? 1 : -1; // alone: above the shaft
        if (others > 0) {
            // Positive when the normal points away from the others' mean. With that mean at (100,
            // 100), this middle at (100, 60) and the normal (0, 1), it is -40, so the label goes
            // above.
            const double dot = nx * (midX - cx / others) + ny * (midY - cy / others);
            if (std::fabs(dot) > 1e-9)
                preferred = dot > 0 ? 1 : -1;
        }

        const double w = LabelWidth(arrows[i].name), h = kLabelHeight;
        // Half the box's extent along the normal plus 5 pixels, so that its nearest corner clears
        // the shaft by 5 whatever the slant: a horizontal shaft gives 5 + 7 = 12.
        const double offset = 5 + std::fabs(nx) * w / 2 + std::fabs(ny) * h / 2;
        std::vector<LabelBox> candidates;
        // From the middle outwards, both sides at each spot: the less preferred side at the middle
        // comes before the preferred side further along.
        for (const double t : {0.5, 0.62, 0.38, 0.74, 0.26, 0.86, 0.14}) {
            for (const double side : {preferred, -preferred}) {
                const double px = s.ax + t * (s.bx - s.ax) + side * nx * offset;
                const double py = s.ay + t * (s.by - s.ay) + side * ny * offset;
                candidates.push_back(BoxInside(px, py, w, h, width, height));
            }
        }
        const std::optional<LabelBox> free = ChooseLabelBox(candidates, taken, shafts);
        // With no free candidate the name goes over its own shaft's middle, where it may cover
        // other names.
        const LabelBox chosen = free ? *free : BoxInside(midX, midY, w, h, width, height);
        taken.push_back(chosen);
        placed.push_back({static_cast<int>(std::lround(chosen.x)), static_cast<int>(std::lround(chosen.y)),
                          static_cast<int>(w), kLabelHeight, arrows[i].name, arrows[i].color});
    }
    return placed;
}

} // namespace fazorys
