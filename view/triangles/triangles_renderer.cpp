#include "view/triangles/triangles_renderer.h"

#include "extended/extended_math.h"
#include "text/number_text.h"
#include "view/clipped_path.h"
#include "view/diagram/angle_arcs.h"
#include "view/diagram/diagram_renderer.h"
#include "view/scaled_canvas.h"

#include <algorithm>
#include <cmath>

namespace fazorys {

namespace {

// The room between a side and its label, and around the picture's halves.
constexpr int kLabelGap = 6;
constexpr int kMinArcRadius = 8;

PenColor PowerColor()
{
    return PenTable[PenVoltage].color;
}

PenColor ImpedanceColor()
{
    return PenTable[PenCurrent].color;
}

PenColor AngleColor()
{
    return PenTable[PenAxis].color;
}

// A label's box centred at (x, y), kept inside the surface.
PlacedLabel LabelAt(Extended x, Extended y, const std::string &text, PenColor color, int width, int height)
{
    const int w = LabelWidth(text), h = kLabelHeight;
    const Extended left = RoundHalfEven(x - Extended(w) / 2), top = RoundHalfEven(y - Extended(h) / 2);
    const int boxX = static_cast<int>(Clamp(left, 0, std::max(0, width - w)));
    const int boxY = static_cast<int>(Clamp(top, 0, std::max(0, height - h)));
    return {boxX, boxY, w, h, text, color};
}

// The texts of one triangle: the horizontal side, the vertical side, the
// hypotenuse and the angle.
struct SideTexts
{
    std::string horizontal, vertical, hypotenuse, angle;
};

// A right triangle of legs `across` (horizontal, to the right when
// positive) and `up`, laid out in the box from `left` to `right` of a
// surface `height` high, as large as fits with room for its labels.
std::optional<TriangleOnSurface> LayOutTriangle(Extended across, Extended up, const SideTexts &texts, PenColor color,
                                                int left, int right, const TrianglesSettings &settings,
                                                bool angleInside);

// The triangle with its angle's label inside the angle, beyond the arc,
// where it fits there; else with the label outside the angle's corner.
TriangleOnSurface LayOutTriangle(Extended across, Extended up, const SideTexts &texts, PenColor color, int left,
                                 int right, const TrianglesSettings &settings)
{
    if (auto inside = LayOutTriangle(across, up, texts, color, left, right, settings, true))
        return *inside;
    return *LayOutTriangle(across, up, texts, color, left, right, settings, false);
}

// Nothing when the angle's label is to go inside and finds no room there.
std::optional<TriangleOnSurface> LayOutTriangle(Extended across, Extended up, const SideTexts &texts, PenColor color,
                                                int left, int right, const TrianglesSettings &settings,
                                                bool angleInside)
{
    TriangleOnSurface triangle;
    // The angle's label stands outside the angle's corner unless it fits
    // inside, the vertical side's outside that side: each takes its room on
    // its own side.
    const int originRoom = angleInside ? kLabelGap : LabelWidth(texts.angle) + 2 * kLabelGap;
    const int cornerRoom = LabelWidth(texts.vertical) + 2 * kLabelGap;
    const Extended boxLeft = left + settings.plotMargin + (across < 0 ? cornerRoom : originRoom);
    const Extended boxRight = right - settings.plotMargin - (across < 0 ? originRoom : cornerRoom);
    const Extended boxTop = settings.plotMargin + kLabelHeight + kLabelGap;
    const Extended boxBottom = Extended(settings.height) - settings.plotMargin - kLabelHeight - kLabelGap;
    const Extended boxWidth = std::max<Extended>(0, boxRight - boxLeft);
    const Extended boxHeight = std::max<Extended>(0, boxBottom - boxTop);

    // Pixels per unit: the longer leg fills its side of the box.
    Extended scale = -1;
    if (across != 0)
        scale = boxWidth / Abs(across);
    if (up != 0)
        scale = scale < 0 ? boxHeight / Abs(up) : std::min(scale, boxHeight / Abs(up));
    // A side beyond the double range has no shape to draw: its values alone.
    const bool finite = std::isfinite(static_cast<double>(across)) && std::isfinite(static_cast<double>(up));
    if (scale < 0 || !finite || !std::isfinite(static_cast<double>(scale)))
        scale = 0;
    if (!finite)
        across = up = 0;
    const Extended width = RoundHalfEven(Abs(across) * scale), height = RoundHalfEven(Abs(up) * scale);
    const Extended shapeLeft = RoundHalfEven(boxLeft + (boxWidth - width) / 2);
    const Extended shapeTop = RoundHalfEven(boxTop + (boxHeight - height) / 2);
    triangle.originX = across < 0 ? shapeLeft + width : shapeLeft;
    triangle.originY = up < 0 ? shapeTop : shapeTop + height;
    triangle.cornerX = across < 0 ? shapeLeft : shapeLeft + width;
    triangle.cornerY = triangle.originY;
    triangle.tipX = triangle.cornerX;
    triangle.tipY = up < 0 ? shapeTop + height : shapeTop;

    // The arc of the angle, from the horizontal side to the hypotenuse.
    const Extended hypotenuseX = triangle.tipX - triangle.originX, hypotenuseY = triangle.originY - triangle.tipY;
    if (width > 0 && height > 0) {
        triangle.arcStart = across < 0 ? 180 : 0;
        triangle.arcSweep =
            NormalizedDegrees(Atan2Extended(hypotenuseY, hypotenuseX) * kRadiansToDegrees - triangle.arcStart);
        const Extended room = std::min(width, height) / 2;
        triangle.arcRadius = static_cast<int>(Clamp(RoundHalfEven(room), kMinArcRadius, kArcRadius));
    } else if (width == 0 && height > 0) {
        // A quarter turn: the arc from the horizontal to the vertical side.
        triangle.arcStart = 0;
        triangle.arcSweep = up < 0 ? -90 : 90;
        triangle.arcRadius = static_cast<int>(Clamp(RoundHalfEven(height / 2), kMinArcRadius, kArcRadius));
    }

    const int w = settings.width, h = settings.height;
    const Extended halfHeight = Extended(kLabelHeight) / 2;
    if (angleInside && (width == 0 || height == 0))
        return std::nullopt; // no angle to hold it
    if (width == 0 && height == 0) {
        // No triangle to draw: the three values one below the other.
        triangle.sides = false;
        const Extended centreX = Extended(left + right) / 2, centreY = Extended(h) / 2;
        const Extended line = kLabelHeight + kLabelGap / 2;
        triangle.labels.push_back(LabelAt(centreX, centreY - line, texts.horizontal, color, w, h));
        triangle.labels.push_back(LabelAt(centreX, centreY, texts.vertical, color, w, h));
        triangle.labels.push_back(LabelAt(centreX, centreY + line, texts.hypotenuse, color, w, h));
        return triangle;
    }
    // The horizontal side's label on its outside, away from the tip.
    const Extended belowOrAbove = up < 0 ? -(kLabelGap + halfHeight) : kLabelGap + halfHeight;
    triangle.labels.push_back(LabelAt((triangle.originX + triangle.cornerX) / 2, triangle.originY + belowOrAbove,
                                      texts.horizontal, color, w, h));
    // The vertical side's beside it, away from the angle.
    const Extended sideways = Extended(LabelWidth(texts.vertical)) / 2 + kLabelGap;
    triangle.labels.push_back(LabelAt(triangle.cornerX + (across < 0 ? -sideways : sideways),
                                      (triangle.cornerY + triangle.tipY) / 2, texts.vertical, color, w, h));
    // The hypotenuse's on the side away from the right angle.
    const Extended middleX = (triangle.originX + triangle.tipX) / 2, middleY = (triangle.originY + triangle.tipY) / 2;
    const Extended hypotenuseHalf = Extended(LabelWidth(texts.hypotenuse)) / 2 + kLabelGap;
    triangle.labels.push_back(LabelAt(middleX + (across < 0 ? hypotenuseHalf : -hypotenuseHalf),
                                      middleY + (up < 0 ? halfHeight + kLabelGap : -(halfHeight + kLabelGap)),
                                      texts.hypotenuse, color, w, h));
    const Extended angleHalf = Extended(LabelWidth(texts.angle)) / 2 + kLabelGap;
    if (angleInside) {
        // Inside the angle, a gap above (or below) the horizontal side, as
        // near the angle's corner as the hypotenuse and the arc let it be:
        // u0 pixels along the side from that corner, where the hypotenuse
        // stands the label's height and two gaps (one across the slant) off
        // the side, rounded up to a whole pixel.
        const int labelWidth = LabelWidth(texts.angle);
        const Extended hypotenuse = Sqrt(width * width + height * height);
        const Extended slanted = (Extended(kLabelHeight) + kLabelGap + kLabelGap * hypotenuse / width) * width / height;
        const Extended u0 =
            std::max<Extended>(std::ceil(static_cast<double>(slanted)), Extended(triangle.arcRadius) + kLabelGap);
        if (!(u0 + labelWidth <= width - kLabelGap))
            return std::nullopt;
        const Extended boxX = across < 0 ? triangle.originX - u0 - labelWidth : triangle.originX + u0;
        const Extended boxY = up < 0 ? triangle.originY + kLabelGap : triangle.originY - kLabelGap - kLabelHeight;
        triangle.labels.push_back(
            {static_cast<int>(boxX), static_cast<int>(boxY), labelWidth, kLabelHeight, texts.angle, AngleColor()});
    } else {
        // Outside the corner it stands at.
        triangle.labels.push_back(LabelAt(triangle.originX + (across < 0 ? angleHalf : -angleHalf), triangle.originY,
                                          texts.angle, AngleColor(), w, h));
    }
    return triangle;
}

} // namespace

TrianglesSettings TrianglesSettingsFrom(const DiagramSettings &panel)
{
    TrianglesSettings settings;
    settings.plotMargin = panel.plotMargin;
    settings.decimalSeparator = panel.decimalSeparator;
    settings.pixelRatio = panel.pixelRatio;
    return settings;
}

std::optional<PairQuantities> TrianglesPair(const VectorTable &table, const std::vector<ResolvedMarker> &markers,
                                            PhasorValues values)
{
    for (const ResolvedMarker &marker : markers) {
        if (auto pair = QuantitiesOfMarker(table, marker, values))
            return pair;
    }
    return std::nullopt;
}

TrianglesPicture LayOutTriangles(const PairQuantities &pair, const TrianglesSettings &settings)
{
    TrianglesPicture picture;
    const std::string &separator = settings.decimalSeparator;
    const auto number = [&](double value) { return TypesetFixed2(value, separator); };
    const int half = settings.width / 2;
    const std::string angle = "\u03c6 = " + number(pair.impedance ? pair.impedance->degrees : 0) + "\u00b0";

    picture.power =
        LayOutTriangle(pair.activePower, pair.reactivePower,
                       {"P = " + number(pair.activePower) + " W", "Q = " + number(pair.reactivePower) + " var",
                        "S = " + number(pair.apparentPower) + " VA", angle},
                       PowerColor(), 0, half, settings);
    if (pair.impedance) {
        const PairQuantities::Impedance &z = *pair.impedance;
        picture.impedance = LayOutTriangle(z.re, z.im,
                                           {"R = " + number(z.re) + " \u03a9", "X = " + number(z.im) + " \u03a9",
                                            "|Z| = " + number(z.magnitude) + " \u03a9", angle},
                                           ImpedanceColor(), half, settings.width, settings);
    }
    for (const auto *triangle : {&picture.power, &picture.impedance}) {
        if (*triangle)
            picture.labels.insert(picture.labels.end(), (*triangle)->labels.begin(), (*triangle)->labels.end());
    }
    if (!pair.impedance)
        picture.labels.push_back(LabelAt(Extended(half) + Extended(settings.width - half) / 2,
                                         Extended(settings.height) / 2, "Z = \u221e (I = 0)", ImpedanceColor(),
                                         settings.width, settings.height));
    return picture;
}

void RedrawTriangles(const PairQuantities &pair, const TrianglesSettings &settings, Canvas &surface)
{
    CanvasAtRatio atRatio(surface, settings.pixelRatio);
    Canvas &canvas = atRatio.canvas();
    SelectPen(canvas, PenFrame);
    canvas.Rectangle(0, 0, settings.width, settings.height);

    const TrianglesPicture picture = LayOutTriangles(pair, settings);
    ClippedPath path(canvas, settings.width, settings.height);
    std::vector<ArcOnSurface> arcs;
    const auto draw = [&](const std::optional<TriangleOnSurface> &triangle, int pen) {
        if (!triangle || !triangle->sides)
            return;
        SelectPen(canvas, pen);
        path.MoveTo(triangle->originX, triangle->originY);
        path.LineTo(triangle->cornerX, triangle->cornerY);
        path.LineTo(triangle->tipX, triangle->tipY);
        path.LineTo(triangle->originX, triangle->originY);
        if (triangle->arcRadius > 0)
            arcs.push_back({triangle->originX,
                            triangle->originY,
                            triangle->arcRadius,
                            triangle->arcStart,
                            triangle->arcSweep,
                            {}});
    };
    draw(picture.power, PenVoltage);
    draw(picture.impedance, PenCurrent);
    DrawArcs(canvas, arcs, settings.width, settings.height);
    for (const PlacedLabel &label : picture.labels)
        canvas.DrawLabel(label.x, label.y, label.width, label.height, label.text, label.color);
}

} // namespace fazorys
