#include "view/diagram/angle_arcs.h"

#include "extended/extended_math.h"
#include "view/clipped_path.h"
#include "view/diagram/pen_table.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace fazorys {

namespace {

// The direction of an arrow as seen on the surface (y grows downwards).
Extended SurfaceDirection(const ArrowOnSurface &arrow, const VectorRecord &record, double turnDegrees)
{
    const Extended dx = arrow.tipX - arrow.startX;
    const Extended dy = arrow.startY - arrow.tipY;
    if (dx == 0 && dy == 0)
        return turnDegrees == 0 ? PhasorDirection(record) : PhasorDirection(record) + turnDegrees;
    return Atan2Extended(dy, dx) * kRadiansToDegrees;
}

constexpr double kArcLabelGap = 4;

} // namespace

std::vector<ArcOnSurface> MarkerArcs(const VectorTable &table, const std::vector<AngleMarker> &markers,
                                     const std::vector<ArrowOnSurface> &arrows, const std::vector<int> &arrowSlots,
                                     const std::string &decimalSeparator, double turnDegrees)
{
    std::vector<ArcOnSurface> arcs;
    if (markers.empty())
        return arcs;
    const auto arrowOf = [&](int slot) -> const ArrowOnSurface * {
        const auto at = std::find(arrowSlots.begin(), arrowSlots.end(), slot);
        return at == arrowSlots.end() ? nullptr : &arrows[static_cast<std::size_t>(at - arrowSlots.begin())];
    };
    // The arcs drawn so far around each start point (ordered as == compares:
    // -0 and +0 are one point).
    std::map<std::pair<Extended, Extended>, int> arcsAround;
    for (const ResolvedMarker &marker : ResolveMarkers(table, markers)) {
        const ArrowOnSurface *from = arrowOf(marker.fromSlot);
        const ArrowOnSurface *to = arrowOf(marker.toSlot);
        if (from == nullptr || to == nullptr)
            continue; // the repaint stopped before one of them
        const Extended start = SurfaceDirection(*from, table[marker.fromSlot], turnDegrees);
        const Extended end = SurfaceDirection(*to, table[marker.toSlot], turnDegrees);
        // Each arc around a start point lies one step outside the one drawn
        // before it there. A centre that is not a number equals none, itself
        // included, so its arcs all take the first radius.
        int sameCenter = 0;
        if (!IsNaN(from->startX) && !IsNaN(from->startY))
            sameCenter = arcsAround[{from->startX, from->startY}]++;
        arcs.push_back({from->startX, from->startY, kArcRadius + kArcRadiusStep * sameCenter, start,
                        NormalizedDegrees(end - start), AngleLabelLines(marker.value, decimalSeparator)});
    }
    return arcs;
}

std::vector<std::pair<Extended, Extended>> ArcPoints(const ArcOnSurface &arc)
{
    const long long steps = arc.sweepDegrees == 0
        ? 0
        : std::max(1LL, static_cast<long long>(std::ceil(static_cast<double>(Abs(arc.sweepDegrees)) / 3)));
    std::vector<std::pair<Extended, Extended>> points;
    const Extended radius = arc.radius;
    for (long long i = 0; i <= steps; ++i) {
        // The last point takes the end direction itself, not a sum of steps.
        const Extended degrees = i == steps ? arc.startDegrees + arc.sweepDegrees
                                            : arc.startDegrees + arc.sweepDegrees * Extended(i) / Extended(steps);
        Extended sine = 0, cosine = 0;
        SinCosExtended(degrees * kDegreesToRadians, sine, cosine);
        points.emplace_back(arc.centerX + RoundHalfEven(radius * cosine), arc.centerY - RoundHalfEven(radius * sine));
    }
    return points;
}

void DrawArcs(Canvas &canvas, const std::vector<ArcOnSurface> &arcs, int width, int height)
{
    if (arcs.empty())
        return;
    SelectPen(canvas, PenAxis);
    ClippedPath path(canvas, width, height);
    for (const ArcOnSurface &arc : arcs) {
        const auto points = ArcPoints(arc);
        if (points.size() < 2)
            continue;
        path.MoveTo(points.front().first, points.front().second);
        for (std::size_t i = 1; i < points.size(); ++i)
            path.LineTo(points[i].first, points[i].second);
    }
}

std::vector<PlacedLabel> PlaceArcLabels(const std::vector<ArcOnSurface> &arcs,
                                        const std::vector<ArrowOnSurface> &arrows,
                                        const std::vector<PlacedLabel> &placed, int width, int height)
{
    std::vector<PlacedLabel> labels;
    if (arcs.empty() || width < 1 || height < 1)
        return labels;
    std::vector<LabelBox> taken;
    for (const PlacedLabel &label : placed)
        taken.push_back({double(label.x), double(label.y), double(label.width), double(label.height)});
    std::vector<SurfaceSegment> lines;
    for (const ArrowOnSurface &a : arrows) {
        if (const auto part = ClipToSurface(a.startX, a.startY, a.tipX, a.tipY, width, height))
            lines.push_back(*part);
    }
    for (const ArcOnSurface &arc : arcs) {
        const auto points = ArcPoints(arc);
        for (std::size_t i = 1; i < points.size(); ++i) {
            if (const auto part = ClipToSurface(points[i - 1].first, points[i - 1].second, points[i].first,
                                                points[i].second, width, height))
                lines.push_back(*part);
        }
    }

    for (const ArcOnSurface &arc : arcs) {
        double w = 0;
        for (const std::string &line : arc.lines)
            w = std::max(w, double(LabelWidth(line)));
        const double h = kLabelHeight * static_cast<double>(arc.lines.size());
        // A centre far off the surface is held at a distance that still
        // puts every candidate at the surface's edge.
        const double limit = 4.0 * (width + height);
        const double cx = static_cast<double>(Clamp(arc.centerX, -limit, limit));
        const double cy = static_cast<double>(Clamp(arc.centerY, -limit, limit));
        const double start = static_cast<double>(arc.startDegrees), sweep = static_cast<double>(arc.sweepDegrees);

        // Beside the middle of the arc first, then towards its ends, then
        // farther out; the box's near side clears the arc by a few pixels.
        std::vector<LabelBox> candidates;
        for (const double extra : {0.0, 12.0, 24.0}) {
            for (const double t : {0.5, 0.35, 0.65, 0.2, 0.8, 0.05, 0.95}) {
                // The shared sine and cosine: the same boxes in every build.
                Extended sine = 0, cosine = 0;
                SinCosExtended(Extended(start + t * sweep) * kDegreesToRadians, sine, cosine);
                const double ux = static_cast<double>(cosine), uy = -static_cast<double>(sine);
                const double reach = arc.radius + kArcLabelGap + extra + std::fabs(ux) * w / 2 + std::fabs(uy) * h / 2;
                candidates.push_back(BoxInside(cx + ux * reach, cy + uy * reach, w, h, width, height));
            }
        }
        const std::optional<LabelBox> free = ChooseLabelBox(candidates, taken, lines);
        const LabelBox chosen = free ? *free : candidates.front();
        taken.push_back(chosen);
        const int x = static_cast<int>(std::lround(chosen.x)), y = static_cast<int>(std::lround(chosen.y));
        for (std::size_t i = 0; i < arc.lines.size(); ++i)
            labels.push_back({x, y + static_cast<int>(i) * kLabelHeight, static_cast<int>(w), kLabelHeight,
                              arc.lines[i], PenTable[PenAxis].color});
    }
    return labels;
}

} // namespace fazorys
