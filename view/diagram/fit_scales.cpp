#include "view/diagram/fit_scales.h"

#include "extended/extended_math.h"
#include "text/number_text.h"

#include <algorithm>
#include <cmath>

namespace fazorys {

int PinchedScalePosition(int start, double spread)
{
    start = std::clamp(start, kScalePositionMin, kScalePositionMax);
    if (!(spread > 0) || !std::isfinite(spread))
        return start;
    // Compared as ratios in extended precision: the nearest step is the one
    // whose scale differs least from the target by its logarithm, and a tie
    // keeps the step nearer the start.
    const Extended target = Extended(ScaleAt(start)) / Extended(spread);
    int best = start;
    bool found = false;
    Extended bestDistance = Extended(1.0);
    for (int position = kScalePositionMin; position <= kScalePositionMax; ++position) {
        const Extended scale = Extended(ScaleAt(position));
        const Extended ratio = target < scale ? scale / target : target / scale;
        const bool nearer = !found || ratio < bestDistance ||
                            (ratio == bestDistance && std::abs(position - start) < std::abs(best - start));
        if (nearer) {
            found = true;
            best = position;
            bestDistance = ratio;
        }
    }
    return best;
}

std::string ScaleTextAt(int position, const std::string &decimalSeparator)
{
    return FormatGeneral(ScaleAt(position), decimalSeparator);
}

// The margin lines themselves count as inside: a width of 400 with a margin of 20 accepts x from
// 20 to 380.
bool FitsInside(const VectorTable &table, VectorKind kind, double scale, const DiagramSettings &settings)
{
    const Extended m = settings.plotMargin;
    const Extended right = settings.width - m, bottom = settings.height - m;
    const auto inside = [&](Extended x, Extended y) { return x >= m && x <= right && y >= m && y <= bottom; };
    for (int slot = 1; slot <= MaxVectors; ++slot) {
        const VectorRecord &r = table[slot];
        if (r.active == 0 || r.kind != kind)
            continue;
        // The same ends the arrow is drawn with.
        const ArrowEnds ends = PhasorArrowEnds(r, scale, settings.gridStep, settings.width / 2, settings.height / 2);
        if (!inside(ends.startX, ends.startY) || !inside(ends.tipX, ends.tipY))
            return false;
    }
    return true;
}

bool FitsWholeTurn(const VectorTable &table, VectorKind kind, double scale, const DiagramSettings &settings)
{
    // The right and lower margins lie as far from the centre as the left and
    // upper ones, or a pixel farther (an odd size): the nearer one decides.
    const long long room =
        static_cast<long long>(std::min(settings.width / 2, settings.height / 2)) - settings.plotMargin;
    const Extended roomSquared = Extended(room) * Extended(room);
    // The offsets before rounding, each product formed from the left as the
    // arrow's are; a turn changes neither distance.
    const Extended k = Extended(1) / scale;
    const Extended s = settings.gridStep;
    for (int slot = 1; slot <= MaxVectors; ++slot) {
        const VectorRecord &r = table[slot];
        if (r.active == 0 || r.kind != kind)
            continue;
        if (room < 0)
            return false;
        const Extended ox = k * r.originX * s, oy = k * r.originY * s;
        const Extended tx = ox + k * r.re * s, ty = oy + k * r.im * s;
        // Comparisons with no number (an infinite or NaN component) fail.
        if (!(ox * ox + oy * oy <= roomSquared))
            return false;
        const Extended tip = tx * tx + ty * ty;
        const bool fromCentre = ox == 0 && oy == 0;
        if (!(fromCentre ? tip <= roomSquared : tip < roomSquared))
            return false;
    }
    return true;
}

bool CurvesFitInside(const VectorTable &table, VectorKind kind, double scale, const WaveformSettings &waveforms)
{
    // The time axis lies at height div 2: the upper margin is the nearer.
    const long long room = static_cast<long long>(waveforms.height / 2) - waveforms.plotMargin;
    // Pixels per unit as a curve forms them: divided in extended precision,
    // kept as a double (or as the quotient itself beyond the double range).
    const Extended quotient = Extended(SpinValueFromText(waveforms.gridStepText)) / scale;
    const double stored = static_cast<double>(quotient);
    const Extended pixelsPerUnit = std::isinf(stored) ? quotient : Extended(stored);
    for (int slot = 1; slot <= MaxVectors; ++slot) {
        const VectorRecord &r = table[slot];
        if (r.active == 0 || r.kind != kind)
            continue;
        // Every sample is sin times the crest, rounded: within the room when
        // the crest is (the magnitude itself for peak values).
        if (room < 0 ||
            !(Abs(pixelsPerUnit * (Extended(r.magnitude) * CrestFactor(waveforms.values))) <= Extended(room)))
            return false;
    }
    return true;
}

std::optional<int> FitScalePosition(const VectorTable &table, VectorKind kind, const DiagramSettings &settings,
                                    const WaveformSettings *waveformsBeside)
{
    bool any = false;
    for (int slot = 1; slot <= MaxVectors; ++slot)
        any = any || (table[slot].active != 0 && table[slot].kind == kind);
    if (!any)
        return std::nullopt;
    for (int position = kScalePositionMin; position <= kScalePositionMax; ++position) {
        const double scale = ScaleAt(position);
        const bool diagram = settings.phase.shown ? FitsWholeTurn(table, kind, scale, settings)
                                                  : FitsInside(table, kind, scale, settings);
        if (diagram && (waveformsBeside == nullptr || CurvesFitInside(table, kind, scale, *waveformsBeside)))
            return position;
    }
    return kScalePositionMax;
}

void FittedScales::ApplyTo(DiagramSettings &settings) const
{
    if (voltage)
        settings.scaleU = voltage->text;
    if (current)
        settings.scaleI = current->text;
}

FittedScales FitDiagramScales(const VectorTable &table, const DiagramSettings &settings,
                              const WaveformSettings *waveformsBeside)
{
    FittedScales fitted;
    const auto fit = [&](VectorKind kind) -> std::optional<FittedScale> {
        if (const std::optional<int> position = FitScalePosition(table, kind, settings, waveformsBeside))
            return FittedScale{*position, ScaleTextAt(*position, settings.decimalSeparator)};
        return std::nullopt;
    };
    fitted.voltage = fit(Voltage);
    fitted.current = fit(Current);
    return fitted;
}

} // namespace fazorys
