#include "view/diagram/angle_arcs.h"

#include "extended/extended_math.h"
#include "view/clipped_path.h"
#include "view/diagram/pen_table.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <utility>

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
                                     const std::string &decimalSeparator, const CharacterWords &words, double turnDegrees)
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
                        NormalizedDegrees(end - start), AngleLabelLines(marker.value, decimalSeparator, words)});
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

namespace {

// The pixels a label of an arc keeps between its box and a line: a 3-pixel
// shaft reaches a pixel and a half from its middle.
constexpr double kArcLabelClearance = 3;

// Whether a segment meets a box: Liang and Barsky's clip, in double
// arithmetic alone (the same in every build).
bool SegmentMeetsBox(const SurfaceSegment &s, double left, double top, double right, double bottom)
{
    const double dx = s.bx - s.ax, dy = s.by - s.ay;
    double t0 = 0, t1 = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {s.ax - left, right - s.ax, s.ay - top, bottom - s.ay};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    return true;
}

// The lines on the surface by the cells of a coarse grid they may cross, so
// that a box asks only about the lines near it.
class LineCells
{
public:
    LineCells(const std::vector<SurfaceSegment> &lines, int width, int height)
        : m_lines(lines)
        , m_columns(width / kCell + 1)
        , m_rows(height / kCell + 1)
        , m_cells(static_cast<std::size_t>(m_columns) * static_cast<std::size_t>(m_rows))
    {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const SurfaceSegment &l = lines[i];
            const Range r = Cells(std::min(l.ax, l.bx) - kArcLabelClearance, std::min(l.ay, l.by) - kArcLabelClearance,
                                  std::max(l.ax, l.bx) + kArcLabelClearance, std::max(l.ay, l.by) + kArcLabelClearance);
            for (int row = r.row0; row <= r.row1; ++row) {
                for (int column = r.column0; column <= r.column1; ++column)
                    m_cells[Index(column, row)].push_back(i);
            }
        }
    }

    // Whether a line passes through the box or within the clearance of it.
    bool Meet(const LabelBox &b) const
    {
        const double left = b.x - kArcLabelClearance, top = b.y - kArcLabelClearance;
        const double right = b.x + b.w + kArcLabelClearance, bottom = b.y + b.h + kArcLabelClearance;
        const Range r = Cells(left, top, right, bottom);
        for (int row = r.row0; row <= r.row1; ++row) {
            for (int column = r.column0; column <= r.column1; ++column) {
                for (const std::size_t i : m_cells[Index(column, row)]) {
                    if (SegmentMeetsBox(m_lines[i], left, top, right, bottom))
                        return true;
                }
            }
        }
        return false;
    }

private:
    static constexpr int kCell = 32;

    struct Range
    {
        int column0, column1, row0, row1;
    };

    Range Cells(double left, double top, double right, double bottom) const
    {
        const auto cell = [](double v, int count) {
            return std::clamp(static_cast<int>(std::clamp(std::floor(v / kCell), -1.0, double(count))), 0, count - 1);
        };
        return {cell(left, m_columns), cell(right, m_columns), cell(top, m_rows), cell(bottom, m_rows)};
    }

    std::size_t Index(int column, int row) const
    {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(m_columns) + static_cast<std::size_t>(column);
    }

    const std::vector<SurfaceSegment> &m_lines;
    int m_columns, m_rows;
    std::vector<std::vector<std::size_t>> m_cells;
};

// The spacing of the places tried on the whole surface when none beside the
// arc is free.
constexpr int kScanStep = 8;

} // namespace

std::vector<PlacedLabel> PlaceArcLabels(const std::vector<ArcOnSurface> &arcs,
                                        const std::vector<ArrowOnSurface> &arrows,
                                        const std::vector<PlacedLabel> &placed, int width, int height,
                                        const ArcLabelObstacles &obstacles)
{
    std::vector<PlacedLabel> labels;
    if (arcs.empty() || width < 1 || height < 1)
        return labels;
    std::vector<LabelBox> taken = obstacles.boxes;
    for (const PlacedLabel &label : placed)
        taken.push_back({double(label.x), double(label.y), double(label.width), double(label.height)});
    std::vector<SurfaceSegment> lines = obstacles.lines;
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
    const LineCells cells(lines, width, height);
    const auto boxFree = [&](const LabelBox &box) {
        return std::none_of(taken.begin(), taken.end(), [&](const LabelBox &o) { return box.Overlaps(o, 2); });
    };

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
        std::optional<LabelBox> chosen, fallback;
        const auto consider = [&](const LabelBox &box) {
            if (!boxFree(box))
                return false;
            if (!fallback)
                fallback = box;
            if (cells.Meet(box))
                return false;
            chosen = box;
            return true;
        };
        for (const LabelBox &box : candidates) {
            if (consider(box))
                break;
        }
        if (!chosen) {
            // The places on the whole surface, kScanStep apart, in square
            // rings around the first candidate, nearest first: the first
            // free one is the nearest free place to the arc's middle.
            const LabelBox &near = candidates.front();
            const double maxX = std::max(0.0, width - w), maxY = std::max(0.0, height - h);
            const int reach = (std::max(width, height) + kScanStep - 1) / kScanStep;
            for (int ring = 1; ring <= reach && !chosen; ++ring) {
                for (int j = -ring; j <= ring && !chosen; ++j) {
                    const int step = j == -ring || j == ring ? 1 : 2 * ring;
                    for (int i = -ring; i <= ring && !chosen; i += step) {
                        const double x = near.x + i * kScanStep, y = near.y + j * kScanStep;
                        // Places beyond the surface's edge are the edge's own.
                        if (x < -kScanStep || x > maxX + kScanStep || y < -kScanStep || y > maxY + kScanStep)
                            continue;
                        consider({std::clamp(x, 0.0, maxX), std::clamp(y, 0.0, maxY), w, h});
                    }
                }
            }
        }
        const LabelBox box = chosen ? *chosen : fallback ? *fallback : candidates.front();
        taken.push_back(box);
        const int x = static_cast<int>(std::lround(box.x)), y = static_cast<int>(std::lround(box.y));
        for (std::size_t i = 0; i < arc.lines.size(); ++i)
            labels.push_back({x, y + static_cast<int>(i) * kLabelHeight, static_cast<int>(w), kLabelHeight,
                              arc.lines[i], PenTable[PenAxis].color});
    }
    return labels;
}

} // namespace fazorys
