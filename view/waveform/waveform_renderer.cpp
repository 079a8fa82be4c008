#include "view/waveform/waveform_renderer.h"

#include "extended/extended_math.h"
#include "text/errors.h"
#include "text/number_text.h"
#include "view/clipped_path.h"
#include "view/diagram/diagram_renderer.h"
#include "view/scaled_canvas.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace fazorys {

namespace {

// Ticks and vertical grid lines stand every 30 degrees of the period.
constexpr int kTickDegrees = 30;
constexpr int kTickHalfLength = 5;
// However small the grid step, at most this many pairs of horizontal lines.
constexpr int kMaxGridPairs = 100;

// The fast lane of a curve: amplitudes and phases for which every sample
// lies well inside the clip box, so the paths pass each point to the canvas
// unchanged.
constexpr Extended kFastPhase = 1024.0;     // radians
constexpr Extended kFastAmplitude = 0x1p22; // pixels
constexpr long long kResyncSamples = 64;

// The room between a curve's peak and its name: clear of the 3-pixel pen.
constexpr double kPeakGap = 6;

// Draws one period as the clipped path would, for a curve in the fast lane:
// MoveTo the sample at the phase, then LineTo every sample k = 0..length (as
// polylines of up to 64 points).
// The exact sample is y0 - rint(sinl(r) * ppu * magnitude), with rint ties to
// even; sinl costs far more than the rest of a sample, so a sine formed in
// double gives v ~ sin * amplitude, and v decides the row whenever it lies
// farther than `tolerance` from a half-integer. Every 64 samples cos and sin
// of the exact argument are taken in double; sample j after that one is
// sin(r + j d) = s0 cos(j d) + c0 sin(j d), with cos(j d) and sin(j d) formed
// once by rotation. The error of v against the exact product is below
// |amplitude| * 2^-40 (the rotation ~2^-49 per step over at most 63 steps,
// the argument rounded to double at |r| <= 1024 ~2^-43, the step d against
// the exact arguments ~2^-44, the products' roundings ~2^-51), far inside the
// tolerance of |amplitude| * 2^-29; a sample any closer to a tie takes the
// exact path, so every row is the exact one.
template <typename ExactSample>
void DrawSampledCurve(Canvas &canvas, int x0, int y0, long long length, Extended phase, Extended amplitude,
                      const ExactSample &exactSample)
{
    const Extended period = Extended(length);
    const auto radiansAt = [&](long long k) {
        const Extended degrees = Extended(k * 360) / period;
        return degrees * kDegreesToRadians + phase;
    };
    const double a = static_cast<double>(amplitude);
    const double tolerance = std::fabs(a) * 0x1p-29 + 0x1p-40;
    const double stepRadians = static_cast<double>(Extended(360) / period * kDegreesToRadians);
    double cosSteps[kResyncSamples];
    double sinSteps[kResyncSamples];
    cosSteps[0] = 1;
    sinSteps[0] = 0;
    const double cosStep = std::cos(stepRadians);
    const double sinStep = std::sin(stepRadians);
    for (int j = 1; j < kResyncSamples; ++j) {
        cosSteps[j] = cosSteps[j - 1] * cosStep - sinSteps[j - 1] * sinStep;
        sinSteps[j] = sinSteps[j - 1] * cosStep + cosSteps[j - 1] * sinStep;
    }

    // A block of samples from one resynchronisation: first their rows (or
    // kExact where v lies too near a tie), then the canvas calls.
    constexpr int kExact = std::numeric_limits<int>::min();
    int rows[kResyncSamples];
    CanvasPoint points[kResyncSamples];
    for (long long first = 0; first <= length; first += kResyncSamples) {
        const int count = static_cast<int>(std::min<long long>(kResyncSamples, length + 1 - first));
        const double r = static_cast<double>(radiansAt(first));
        const double c0 = std::cos(r);
        const double s0 = std::sin(r);
        for (int j = 0; j < kResyncSamples; ++j) {
            const double v = (s0 * cosSteps[j] + c0 * sinSteps[j]) * a;
            const int nearest = static_cast<int>(v + std::copysign(0.5, v));
            rows[j] = std::fabs(v - nearest) <= 0.5 - tolerance ? y0 - nearest : kExact;
        }
        for (int j = 0; j < count; ++j) {
            const long long k = first + j;
            points[j] = {x0 + static_cast<int>(k),
                         rows[j] != kExact ? rows[j] : static_cast<int>(exactSample(radiansAt(k)))};
        }
        // The curve starts at the sample of the phase, which is sample 0
        // (its argument is 0 + phase).
        if (first == 0)
            canvas.MoveTo(x0, points[0].y);
        canvas.PolylineTo(points, static_cast<std::size_t>(count));
    }
}

void Segment(ClippedPath &path, Extended x1, Extended y1, Extended x2, Extended y2)
{
    path.MoveTo(x1, y1);
    path.LineTo(x2, y2);
}

} // namespace

WaveformPainter::WaveformPainter(Canvas &canvas, const WaveformSettings &settings)
    : m_canvas(canvas)
    , m_settings(settings)
{
    m_geometry.width = settings.width;
    m_geometry.height = settings.height;
    m_geometry.margin = settings.plotMargin;
    m_geometry.axisX = 2 * settings.plotMargin;
    m_geometry.axisY = settings.height / 2;
    m_geometry.periodLength = static_cast<long long>(settings.width) - 4LL * settings.plotMargin;
}

void WaveformPainter::SelectWaveformPen(int index)
{
    SelectPen(m_canvas, index);
}

void WaveformPainter::DrawWaveformGrid()
{
    const auto &g = m_geometry;
    // Every coordinate goes through the clipped path: a huge grid step puts
    // lines far beyond the 32-bit range, and those must vanish, not wrap.
    ClippedPath path(m_canvas, g.width, g.height);
    const Extended left = g.margin, right = Extended(g.width) - g.margin;
    const Extended top = g.margin, bottom = Extended(g.height) - g.margin;
    const Extended x0 = g.axisX, y0 = g.axisY;

    SelectWaveformPen(PenGrid);
    // The step box is read here, not once per repaint. The pair is drawn
    // before the test, so there is always at least one; a step of 0 or below
    // never passes the edge and draws all the pairs.
    const long long step = SpinValueFromText(m_settings.gridStepText);
    for (long long k = 1; k <= kMaxGridPairs; ++k) {
        const long long d = k * step;
        Segment(path, left, y0 - d, right, y0 - d);
        Segment(path, left, y0 + d, right, y0 + d);
        if (2 * d > g.height)
            break;
    }

    // The offset of the k-th 30-degree mark: the fraction of the period first,
    // then times the length, in extended precision. The order matters at
    // ties: 7/12 of 54 px comes out just below 31.5 and gives 31, not 32.
    const Extended period = Extended(g.periodLength);
    const auto offset = [&](int k) { return RoundHalfEven(Extended(k * kTickDegrees) / 360 * period); };
    for (int k = 1; k <= 360 / kTickDegrees; ++k)
        Segment(path, x0 + offset(k), top, x0 + offset(k), bottom);

    // The cursor of the instant lies over the grid and under the axes.
    if (m_settings.phase.shown) {
        m_canvas.SetPenColor(kInstantCursorColor);
        m_canvas.SetPenWidth(1);
        Segment(path, InstantX(), top, InstantX(), bottom);
    }

    SelectWaveformPen(PenAxis);
    path.MoveTo(left, y0);
    path.LineTo(right, y0);
    path.LineTo(right - axisArrowLength, y0 - axisArrowHalfWidth);
    path.LineTo(right - axisArrowLength, y0 + axisArrowHalfWidth);
    path.LineTo(right, y0);

    for (int k = 0; k <= 360 / kTickDegrees; ++k)
        Segment(path, x0 + offset(k), y0 + kTickHalfLength, x0 + offset(k), y0 - kTickHalfLength);

    path.MoveTo(x0, bottom);
    path.LineTo(x0, top);
    path.LineTo(x0 - axisArrowHalfWidth, top + axisArrowLength);
    path.LineTo(x0 + axisArrowHalfWidth, top + axisArrowLength);
    path.LineTo(x0, top);
}

void WaveformPainter::DrawWaveform(const VectorRecord &record)
{
    // Only the phasor's own kind's scale is read, afresh for every phasor, so
    // a bad voltage scale does not stop a picture of currents alone.
    double scale;
    if (record.kind == Voltage) {
        scale = TextToDouble(m_settings.scaleU, m_settings.decimalSeparator);
        SelectWaveformPen(PenVoltage);
    } else {
        scale = TextToDouble(m_settings.scaleI, m_settings.decimalSeparator);
        SelectWaveformPen(PenCurrent);
    }
    const int step = SpinValueFromText(m_settings.gridStepText);
    if (scale == 0) {
        if (step == 0)
            throw InvalidOperationError(); // 0 / 0
        throw ZeroDivideError();
    }
    // Pixels per unit, formed in extended precision and kept as a double. A
    // quotient beyond the double range keeps its extended value instead of
    // becoming infinite: the curve then lies far off the surface and is
    // clipped, where an infinity would turn a zero sample into NaN.
    const Extended quotient = Extended(step) / scale;
    const double stored = static_cast<double>(quotient);
    const Extended pixelsPerUnit = std::isinf(stored) ? quotient : stored;
    // The crest: the magnitude itself for peak values.
    const Extended magnitude = m_settings.values == PhasorValues::Peak
        ? Extended(record.magnitude)
        : Extended(record.magnitude) * CrestFactor(m_settings.values);
    const Extended phase = record.angle.degrees() * kDegreesToRadians;

    const auto &g = m_geometry;
    const Extended x0 = g.axisX, y0 = g.axisY;
    const auto sample = [&](Extended radians) {
        return y0 - RoundHalfEven(SinExtended(radians) * pixelsPerUnit * magnitude);
    };
    const long long length = g.periodLength;
    if (m_settings.labels && !record.name.empty()) {
        // The first sample at which the curve peaks: where the phase reaches
        // 90 degrees, or 270 for a negative magnitude.
        Extended degrees = Extended(record.magnitude < 0 ? 270 : 90) - Extended(std::fmod(record.angle, 360.0));
        while (degrees < 0)
            degrees += 360;
        while (degrees >= 360)
            degrees -= 360;
        const long long k = length < 1 ? 0 : static_cast<long long>(RoundHalfEven(degrees / 360 * Extended(length)));
        const Extended at = length < 1 ? phase : Extended(k * 360) / Extended(length) * kDegreesToRadians + phase;
        m_peaks.push_back({x0 + Extended(k), sample(at), record.name,
                           PenTable[record.kind == Voltage ? PenVoltage : PenCurrent].color});
    }
    if (m_settings.phase.shown) {
        // The value at the instant, as a sample is formed, at θ itself.
        const Extended at = Extended(DegreesInTurn(m_settings.phase.degrees)) * kDegreesToRadians + phase;
        m_instants.push_back(
            {InstantX(), sample(at), PenTable[record.kind == Voltage ? PenVoltage : PenCurrent].color});
    }
    const Extended amplitude = pixelsPerUnit * magnitude;
    const Extended reach = ClippedPath::kReach;
    if (length >= 1 && Abs(phase) <= kFastPhase && Abs(amplitude) <= kFastAmplitude && x0 >= -reach &&
        x0 + Extended(length) <= g.width + reach && y0 - (kFastAmplitude + 1) >= -reach &&
        y0 + (kFastAmplitude + 1) <= g.height + reach) {
        DrawSampledCurve(m_canvas, g.axisX, g.axisY, length, phase, amplitude, sample);
        return;
    }
    // Samples may lie as far as 1e640 pixels off the surface; the clipped
    // path keeps what is visible of every step.
    ClippedPath path(m_canvas, g.width, g.height);
    path.MoveTo(x0, sample(phase));

    // A period of no pixels draws nothing (and divides by nothing).
    if (length < 1)
        return;
    const Extended period = Extended(length);
    for (long long k = 0; k <= length; ++k) {
        const Extended degrees = Extended(k * 360) / period;
        path.LineTo(x0 + Extended(k), sample(degrees * kDegreesToRadians + phase));
    }
}

Extended WaveformPainter::InstantX() const
{
    // The fraction of the period first, then times its length, as the ticks'
    // offsets are formed.
    const Extended fraction = Extended(DegreesInTurn(m_settings.phase.degrees)) / 360;
    return Extended(m_geometry.axisX) + RoundHalfEven(fraction * Extended(m_geometry.periodLength));
}

void WaveformPainter::DrawInstantDiscs()
{
    // A disc of radius 3 as rows of pixels, widest across the middle: the
    // same spans on every surface, no primitive beyond lines.
    static constexpr int kHalfWidths[2 * kInstantDiscRadius + 1] = {1, 2, 3, 3, 3, 2, 1};
    if (m_instants.empty())
        return;
    ClippedPath path(m_canvas, m_geometry.width, m_geometry.height);
    m_canvas.SetPenWidth(1);
    for (const WaveformInstant &instant : m_instants) {
        m_canvas.SetPenColor(instant.color);
        for (int row = -kInstantDiscRadius; row <= kInstantDiscRadius; ++row) {
            const int half = kHalfWidths[row + kInstantDiscRadius];
            path.MoveTo(instant.x - half, instant.y + row);
            path.LineTo(instant.x + (half + 1), instant.y + row);
        }
    }
}

std::vector<PlacedLabel> PlaceWaveformLabels(const std::vector<WaveformPeak> &peaks, int width, int height)
{
    std::vector<PlacedLabel> placed;
    if (width < 1 || height < 1)
        return placed;
    std::vector<LabelBox> taken;
    const double limit = 4.0 * (width + height); // far off the surface is at its edge
    // The top of each curve, a label wide either side of its peak: a name
    // pushed against the surface's edge there goes below the peak instead.
    std::vector<SurfaceSegment> tops;
    for (const WaveformPeak &peak : peaks) {
        const double w = LabelWidth(peak.name);
        if (const auto top = ClipToSurface(peak.x - w, peak.y, peak.x + w, peak.y, width, height))
            tops.push_back(*top);
    }
    for (const WaveformPeak &peak : peaks) {
        const double w = LabelWidth(peak.name), h = kLabelHeight;
        const double x = static_cast<double>(Clamp(peak.x, -limit, limit));
        const double y = static_cast<double>(Clamp(peak.y, -limit, limit));
        std::vector<LabelBox> candidates;
        for (const double shift : {0.0, 1.0, -1.0, 2.0, -2.0, 3.0, -3.0}) {
            for (const double side : {-1.0, 1.0})
                candidates.push_back(
                    BoxInside(x + shift * (w + 4), y + side * (kPeakGap + h / 2), w, h, width, height));
        }
        const std::optional<LabelBox> free = ChooseLabelBox(candidates, taken, tops);
        const LabelBox chosen = free ? *free : candidates.front();
        taken.push_back(chosen);
        placed.push_back({static_cast<int>(std::lround(chosen.x)), static_cast<int>(std::lround(chosen.y)),
                          static_cast<int>(w), kLabelHeight, peak.name, peak.color});
    }
    return placed;
}

std::optional<PlacedLabel> ValuesCornerLabel(PhasorValues values, int width)
{
    if (values == PhasorValues::Peak)
        return std::nullopt;
    const std::string text(kRmsCornerText);
    const int labelWidth = LabelWidth(text);
    return PlacedLabel{width - kRmsCornerX - labelWidth, kRmsCornerY, labelWidth, kLabelHeight, text,
                       PenTable[PenAxis].color};
}

WaveformSettings WaveformSettingsFrom(const DiagramSettings &panel, std::string gridStepText)
{
    WaveformSettings settings;
    settings.gridStepText = std::move(gridStepText);
    settings.plotMargin = panel.plotMargin;
    settings.scaleU = panel.scaleU;
    settings.scaleI = panel.scaleI;
    settings.decimalSeparator = panel.decimalSeparator;
    settings.labels = panel.labels;
    settings.pixelRatio = panel.pixelRatio;
    settings.phase = panel.phase;
    settings.values = panel.values;
    return settings;
}

void RedrawWaveforms(const VectorTable &table, const WaveformSettings &settings, Canvas &surface)
{
    CanvasAtRatio atRatio(surface, settings.pixelRatio);
    Canvas &canvas = atRatio.canvas();
    WaveformPainter painter(canvas, settings);
    const WaveformGeometry &g = painter.geometry();
    painter.SelectWaveformPen(PenFrame);
    canvas.Rectangle(0, 0, g.width, g.height);
    painter.DrawWaveformGrid();
    // The discs and the names go over every curve drawn, also when the
    // repaint stops early.
    const auto drawLabels = [&] {
        painter.DrawInstantDiscs();
        for (const PlacedLabel &label : PlaceWaveformLabels(painter.peaks(), g.width, g.height))
            canvas.DrawLabel(label.x, label.y, label.width, label.height, label.text, label.color);
        if (const auto corner = ValuesCornerLabel(settings.values, g.width))
            canvas.DrawLabel(corner->x, corner->y, corner->width, corner->height, corner->text, corner->color);
    };
    try {
        for (int slot = 1; slot <= MaxVectors; ++slot) {
            const VectorRecord &record = table[slot];
            if (record.active != 0)
                painter.DrawWaveform(record);
        }
    } catch (...) {
        drawLabels();
        throw;
    }
    drawLabels();
}

} // namespace fazorys
