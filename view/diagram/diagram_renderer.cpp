#include "view/diagram/diagram_renderer.h"

#include "extended/extended_math.h"
#include "text/errors.h"
#include "text/number_text.h"
#include "view/clipped_path.h"
#include "view/diagram/angle_arcs.h"
#include "view/scaled_canvas.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace fazorys {

DiagramPainter::DiagramPainter(Canvas &canvas, const DiagramSettings &settings)
    : m_canvas(canvas)
    , m_settings(settings)
    , m_scales(settings)
    , m_turn(settings.phase.shown ? TurnOf(settings.phase.degrees) : PhaseTurn{})
{
    m_geometry.width = settings.width;
    m_geometry.height = settings.height;
    m_geometry.centerX = settings.width / 2;
    m_geometry.centerY = settings.height / 2;
    m_geometry.margin = settings.plotMargin;
    m_geometry.gridStep = settings.gridStep;
    m_arrows.reserve(MaxVectors);
}

void DiagramPainter::SelectDiagramPen(int index)
{
    SelectPen(m_canvas, index);
}

void DiagramPainter::DrawDiagramGrid()
{
    SelectDiagramPen(PenGrid);
    const auto &g = m_geometry;
    // A step below 1 would never advance: no grid then.
    if (g.gridStep < 1)
        return;
    // Lines go out from the centre in pairs; only the increasing one is
    // tested against the margin. 64-bit counters, so no step can wrap.
    const long long s = g.gridStep;
    for (long long a = g.centerX, b = g.centerX; a < g.width - g.margin; a += s, b -= s) {
        m_canvas.MoveTo(static_cast<int>(a), g.margin);
        m_canvas.LineTo(static_cast<int>(a), g.height - g.margin);
        m_canvas.MoveTo(static_cast<int>(b), g.margin);
        m_canvas.LineTo(static_cast<int>(b), g.height - g.margin);
    }
    for (long long c = g.centerY, d = g.centerY; c < g.height - g.margin; c += s, d -= s) {
        m_canvas.MoveTo(g.margin, static_cast<int>(c));
        m_canvas.LineTo(g.width - g.margin, static_cast<int>(c));
        m_canvas.MoveTo(g.margin, static_cast<int>(d));
        m_canvas.LineTo(g.width - g.margin, static_cast<int>(d));
    }
}

void DiagramPainter::DrawDiagramAxes()
{
    SelectDiagramPen(PenAxis);
    const auto &g = m_geometry;
    const int right = g.width - g.margin;
    m_canvas.MoveTo(g.margin, g.centerY);
    m_canvas.LineTo(right, g.centerY);
    m_canvas.LineTo(right - axisArrowLength, g.centerY - axisArrowHalfWidth);
    m_canvas.LineTo(right - axisArrowLength, g.centerY + axisArrowHalfWidth);
    m_canvas.LineTo(right, g.centerY);

    const int top = g.margin;
    m_canvas.MoveTo(g.centerX, g.height - g.margin);
    m_canvas.LineTo(g.centerX, top);
    m_canvas.LineTo(g.centerX - axisArrowHalfWidth, top + axisArrowLength);
    m_canvas.LineTo(g.centerX + axisArrowHalfWidth, top + axisArrowLength);
    m_canvas.LineTo(g.centerX, top);
}

namespace {

// The arrowhead's corners lie at (-a1, b1) and (-a2, b2) from the tip:
// a1 = rint(L c + Hw n), b1 = rint(L n - Hw c), a2 = rint(L c - Hw n) and
// b2 = rint(L n + Hw c) in extended precision, where c and n are cosl and
// sinl of the angle stored as doubles.
struct ArrowheadOffsets
{
    Extended a1, b1, a2, b2;
};

ArrowheadOffsets ExactArrowheadOffsets(Extended radians)
{
    Extended cosine = 0, sine = 0;
    if (Abs(radians) < kTwoTo63)
        SinCosExtended(radians, sine, cosine);
    const double cA = static_cast<double>(cosine);
    const double sA = static_cast<double>(sine);
    const Extended L = arrowLength, Hw = arrowHalfWidth;
    const Extended c = cA, n = sA;
    return {RoundHalfEven(L * c + Hw * n), RoundHalfEven(L * n - Hw * c), RoundHalfEven(L * c - Hw * n),
            RoundHalfEven(L * n + Hw * c)};
}

// The same offsets from the double cosine and sine, which cost a tenth of
// cosl and sinl. Up to 1024 radians these differ from the stored c and n by
// less than (1024 + 3) * 2^-53 < 2^-42, so each sum by less than 2^-37 with its
// roundings; a sum farther than 2^-30 from a half-integer rounds as the exact
// one does, and otherwise the exact path decides.
ArrowheadOffsets FastArrowheadOffsets(Extended radians)
{
    if (!(Abs(radians) <= 1024.0))
        return ExactArrowheadOffsets(radians);
    const double r = static_cast<double>(radians);
    const double c = std::cos(r);
    const double n = std::sin(r);
    const double L = arrowLength, Hw = arrowHalfWidth;
    const double sums[4] = {L * c + Hw * n, L * n - Hw * c, L * c - Hw * n, L * n + Hw * c};
    Extended rounded[4];
    for (int i = 0; i < 4; ++i) {
        const double nearest = static_cast<double>(static_cast<long long>(sums[i] < 0 ? sums[i] - 0.5 : sums[i] + 0.5));
        if (!(std::fabs(sums[i] - nearest) <= 0.5 - 0x1p-30))
            return ExactArrowheadOffsets(radians);
        rounded[i] = nearest;
    }
    return {rounded[0], rounded[1], rounded[2], rounded[3]};
}

} // namespace

DiagramScales::DiagramScales(const DiagramSettings &settings)
    : m_settings(settings)
{
}

double DiagramScales::ScaleFor(const VectorRecord &record)
{
    // A conversion depends on nothing but the text and the separator, so the
    // value kept is the value every later conversion would give.
    if (record.kind == Voltage) {
        if (!m_haveU) {
            m_u = TextToDouble(m_settings.scaleU, m_settings.decimalSeparator);
            m_haveU = true;
        }
        return m_u;
    }
    if (!m_haveI) {
        m_i = TextToDouble(m_settings.scaleI, m_settings.decimalSeparator);
        m_haveI = true;
    }
    return m_i;
}

namespace {

// The arrow of a start (ox, oy) and a phasor (vx, vy) in value units.
ArrowEnds ArrowEndsOf(Extended originX, Extended originY, Extended re, Extended im, double scale, int gridStep,
                      int centerX, int centerY)
{
    // Each product is formed from the left, in extended precision.
    const Extended k = Extended(1) / scale;
    const Extended s = gridStep;
    const Extended ox = RoundHalfEven(k * originX * s);
    const Extended oy = -RoundHalfEven(k * originY * s);
    const Extended vx = RoundHalfEven(k * re * s);
    const Extended vy = -RoundHalfEven(k * im * s);
    // The tip is the centre plus the sum of the offsets: for offsets within
    // 2^62 that is the same integer as the start plus the phasor, and for
    // offsets far beyond the 32-bit range that cancel, the centre is not lost
    // in a sum with the far start.
    return {centerX + ox, centerY + oy, centerX + (ox + vx), centerY + (oy + vy)};
}

// Dashes and the gaps between them along a rise, in pixels.
constexpr long long kRiseDash = 4;
constexpr long long kRiseGap = 4;

} // namespace

ArrowEnds PhasorArrowEnds(const VectorRecord &record, double scale, int gridStep, int centerX, int centerY)
{
    return ArrowEndsOf(record.originX, record.originY, record.re, record.im, scale, gridStep, centerX, centerY);
}

ArrowEnds PhasorArrowEnds(const VectorRecord &record, double scale, int gridStep, int centerX, int centerY,
                          const PhaseTurn &turn)
{
    Extended ox = 0, oy = 0, re = 0, im = 0;
    TurnPoint(turn, record.originX, record.originY, ox, oy);
    TurnPoint(turn, record.re, record.im, re, im);
    return ArrowEndsOf(ox, oy, re, im, scale, gridStep, centerX, centerY);
}

void DrawRiseDashes(Canvas &canvas, PenColor color, Extended tipX, Extended tipY, int axisX, int width, int height)
{
    // A row off the surface (or no number) shows nothing.
    if (!(tipY >= 0 && tipY <= Extended(height)))
        return;
    const Extended distance = tipX - Extended(axisX);
    if (IsNaN(distance) || distance == 0)
        return;
    const int direction = distance > 0 ? 1 : -1;
    // The dashes are walked from the axis up to the tip or to one pattern
    // beyond the surface's edge, whichever comes first.
    const long long room =
        (direction > 0 ? static_cast<long long>(width) - axisX : static_cast<long long>(axisX)) + kRiseDash + kRiseGap;
    if (room <= 0)
        return;
    const long long reach = Abs(distance) < Extended(room) ? static_cast<long long>(Abs(distance)) : room;
    const int y = static_cast<int>(tipY);
    canvas.SetPenColor(color);
    canvas.SetPenWidth(1);
    for (long long from = 0; from < reach; from += kRiseDash + kRiseGap) {
        const long long to = std::min(from + kRiseDash, reach);
        canvas.MoveTo(static_cast<int>(axisX + direction * from), y);
        canvas.LineTo(static_cast<int>(axisX + direction * to), y);
    }
}

void DiagramPainter::DrawVectorArrow(const VectorRecord &record)
{
    // The arrowhead follows the stored angle, not re and im (turned with the
    // arrow at an instant).
    const bool turned = m_settings.phase.shown;
    const ArrowheadOffsets head = turned
        ? FastArrowheadOffsets((Extended(record.angle.degrees()) + m_turn.degrees) * kDegreesToRadians)
        : FastArrowheadOffsets(record.angle.degrees() * kDegreesToRadians);

    // The scale of the phasor's kind is read for every phasor (converted once
    // per repaint); its pen is selected before 1 / scale is formed.
    const double scale = m_scales.ScaleFor(record);
    const int pen = record.kind == Voltage ? PenVoltage : PenCurrent;
    SelectDiagramPen(pen);
    if (scale == 0)
        throw ZeroDivideError();
    const auto [sx, sy, tx, ty] = turned
        ? PhasorArrowEnds(record, scale, m_geometry.gridStep, m_geometry.centerX, m_geometry.centerY, m_turn)
        : PhasorArrowEnds(record, scale, m_geometry.gridStep, m_geometry.centerX, m_geometry.centerY);

    m_arrows.push_back({sx, sy, tx, ty,
                        m_settings.labelValues ? ValueLabel(record, m_settings.decimalSeparator) : record.name,
                        PenTable[pen].color});
    // At an instant, the rise of a phasor from the centre is carried across
    // to the vertical axis, under its own arrow.
    const bool rises = turned && sx == m_geometry.centerX && sy == m_geometry.centerY;
    if (rises) {
        DrawRiseDashes(m_canvas, PenTable[pen].color, tx, ty, m_geometry.centerX, m_geometry.width, m_geometry.height);
        SelectDiagramPen(pen);
    }
    if (!m_settings.angleMarkers.empty()) {
        const auto mark = [&](Extended ax, Extended ay, Extended bx, Extended by) {
            if (const auto part = ClipToSurface(ax, ay, bx, by, m_geometry.width, m_geometry.height))
                m_marks.push_back(*part);
        };
        mark(tx, ty, tx - head.a1, ty + head.b1);
        mark(tx - head.a1, ty + head.b1, tx - head.a2, ty + head.b2);
        mark(tx - head.a2, ty + head.b2, tx, ty);
        if (rises)
            mark(Extended(m_geometry.centerX), ty, tx, ty);
    }
    ClippedPath path(m_canvas, m_geometry.width, m_geometry.height);
    path.MoveTo(sx, sy);
    path.LineTo(tx, ty);
    path.LineTo(tx - head.a1, ty + head.b1);
    path.LineTo(tx - head.a2, ty + head.b2);
    path.LineTo(tx, ty);
}

void DiagramPainter::DrawPhaseText()
{
    if (!m_settings.phase.shown)
        return;
    const std::string text = PhaseCornerText(m_settings.phase.degrees, m_settings.decimalSeparator);
    m_canvas.DrawLabel(kPhaseTextX, kPhaseTextY, LabelWidth(text), kLabelHeight, text, PenTable[PenAxis].color);
}

std::optional<LabelBox> DiagramPainter::PhaseTextBox() const
{
    if (!m_settings.phase.shown)
        return std::nullopt;
    const std::string text = PhaseCornerText(m_settings.phase.degrees, m_settings.decimalSeparator);
    return LabelBox{double(kPhaseTextX), double(kPhaseTextY), double(LabelWidth(text)), double(kLabelHeight)};
}

std::string ValueLabel(const VectorRecord &record, const std::string &separator)
{
    if (record.name.empty())
        return {};
    return record.name + " = " + FormatFixed2(record.magnitude, separator) + "\u2220" +
        FormatFixed2(record.angle, separator) + "\u00b0";
}

void AppendListingLines(const VectorRecord &record, const std::string &separator, std::vector<std::string> &listing)
{
    // Each line formed in place, without temporaries.
    std::string name;
    name.reserve(record.name.size() + 1);
    name += record.name;
    name += '=';
    listing.push_back(std::move(name));
    std::string cartesian = "(";
    cartesian += FormatFixed2(record.re, separator);
    cartesian += ',';
    cartesian += FormatFixed2(record.im, separator);
    cartesian += ')';
    listing.push_back(std::move(cartesian));
    std::string polar = FormatFixed2(record.magnitude, separator);
    polar += "* e^j ";
    polar += FormatFixed2(record.angle, separator);
    listing.push_back(std::move(polar));
}

void RedrawDiagram(const VectorTable &table, const DiagramSettings &settings, Canvas &surface,
                   std::vector<std::string> &listing)
{
    CanvasAtRatio atRatio(surface, settings.pixelRatio);
    Canvas &canvas = atRatio.canvas();
    DiagramPainter painter(canvas, settings);
    const DiagramGeometry &g = painter.geometry();
    painter.SelectDiagramPen(PenFrame);
    canvas.Rectangle(0, 0, g.width, g.height);
    if (settings.grid)
        painter.DrawDiagramGrid();
    if (settings.axes)
        painter.DrawDiagramAxes();
    listing.clear();
    // Angle markers and names go over every arrow drawn, also when the
    // repaint stops early.
    std::vector<int> drawnSlots;
    const auto drawOverlays = [&] {
        const std::vector<ArcOnSurface> arcs =
            MarkerArcs(table, settings.angleMarkers, painter.arrows(), drawnSlots, settings.decimalSeparator,
                       settings.characterWords, settings.phase.shown ? DegreesInTurn(settings.phase.degrees) : 0);
        DrawArcs(canvas, arcs, g.width, g.height);
        std::vector<PlacedLabel> placed;
        if (settings.labels || settings.labelValues)
            placed = PlaceLabels(painter.arrows(), g.width, g.height);
        for (const PlacedLabel &label : placed)
            canvas.DrawLabel(label.x, label.y, label.width, label.height, label.text, label.color);
        ArcLabelObstacles obstacles;
        if (!arcs.empty()) {
            obstacles.lines = painter.marks();
            if (const std::optional<LabelBox> corner = painter.PhaseTextBox())
                obstacles.boxes.push_back(*corner);
        }
        for (const PlacedLabel &label : PlaceArcLabels(arcs, painter.arrows(), placed, g.width, g.height, obstacles))
            canvas.DrawLabel(label.x, label.y, label.width, label.height, label.text, label.color);
        painter.DrawPhaseText();
    };
    try {
        for (int slot = 1; slot <= MaxVectors; ++slot) {
            const VectorRecord &record = table[slot];
            if (record.active == 0)
                continue;
            painter.DrawVectorArrow(record);
            drawnSlots.push_back(slot);
            AppendListingLines(record, settings.decimalSeparator, listing);
        }
    } catch (...) {
        drawOverlays();
        throw;
    }
    drawOverlays();
}

void CheckDiagramScales(const VectorTable &table, const DiagramSettings &settings)
{
    // The first active phasor of each kind decides: every later one of the
    // same kind reads the same value.
    DiagramScales scales(settings);
    bool voltageSeen = false, currentSeen = false;
    for (int slot = 1; slot <= MaxVectors && !(voltageSeen && currentSeen); ++slot) {
        const VectorRecord &record = table[slot];
        if (record.active == 0)
            continue;
        bool &seen = record.kind == Voltage ? voltageSeen : currentSeen;
        if (seen)
            continue;
        if (scales.ScaleFor(record) == 0)
            throw ZeroDivideError();
        seen = true;
    }
}

DeferredDiagram::DeferredDiagram(const DiagramSettings &settings)
    : m_settings(settings)
{
}

void DeferredDiagram::Repaint(const VectorTable &table)
{
    m_painted.Update(table);
    CheckDiagramScales(m_painted.table(), m_settings);
}

std::vector<std::string> DeferredDiagram::Listing() const
{
    NullCanvas nowhere;
    std::vector<std::string> listing;
    try {
        RedrawDiagram(m_painted.table(), m_settings, nowhere, listing);
    } catch (const FazorysError &) {
        // The lines of the phasors before the one that stopped the repaint.
    }
    return listing;
}

void DeferredDiagram::Draw(Canvas &canvas) const
{
    std::vector<std::string> unused;
    try {
        RedrawDiagram(m_painted.table(), m_settings, canvas, unused);
    } catch (const FazorysError &) {
        // The picture of a repaint that stopped.
    }
}

void DeferredDiagram::Draw(Canvas &canvas, double pixelRatio, std::vector<std::string> *listing) const
{
    DiagramSettings settings = m_settings;
    settings.pixelRatio = pixelRatio;
    // The listing does not depend on the ratio: the lines of this pass are
    // the ones Listing() forms.
    std::vector<std::string> unused;
    std::vector<std::string> &lines = listing != nullptr ? *listing : unused;
    try {
        RedrawDiagram(m_painted.table(), settings, canvas, lines);
    } catch (const FazorysError &) {
        // The picture of a repaint that stopped, and the lines before it.
    }
}

std::string DiagramDescription(const std::vector<std::string> &listing)
{
    // A phasor's lines start with the one that ends in "=".
    std::string text;
    for (const std::string &line : listing) {
        if (!text.empty())
            text += !line.empty() && line.back() == '=' ? "; " : " ";
        text += line;
    }
    return text;
}

} // namespace fazorys
