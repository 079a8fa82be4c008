/*
 * Finds, separately for voltages and currents, the first table scale at which the active arrows
 * keep inside the plot margins, trying positions upwards from the lowest. FitDiagramScales runs
 * that search per kind and pairs the position found with its box text. The settings stay as they
 * are until ApplyTo copies the texts into them.
 */
#include "view/diagram/fit_scales.h"

#include "text/number_text.h"

namespace fazorys {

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

std::optional<int> FitScalePosition(const VectorTable &table, VectorKind kind, const DiagramSettings &settings)
{
    bool any = false;
    for (int slot = 1; slot <= MaxVectors; ++slot)
        any = any || (table[slot].active != 0 && table[slot].kind == kind);
    // FitsInside holds when the kind has no active phasor, so going on would return -9 and set
    // that kind's scale to 0.001.
    if (!any)
        return std::nullopt;
    for (int position = kScalePositionMin; position <= kScalePositionMax; ++position) {
        if (FitsInside(table, kind, ScaleAt(position), settings))
            return position;
    }
    // Scale 1000 has been tried and failed as well, so arrows can still cross the margin at this
    // position.
    return kScalePositionMax;
}

void FittedScales::ApplyTo(DiagramSettings &settings) const
{
    if (voltage)
        settings.scaleU = voltage->text;
    if (current)
        settings.scaleI = current->text;
}

FittedScales FitDiagramScales(const VectorTable &table, const DiagramSettings &settings)
{
    FittedScales fitted;
    const auto fit = [&](VectorKind kind) -> std::optional<FittedScale> {
        if (const std::optional<int> position = FitScalePosition(table, kind, settings))
            return FittedScale{*position, ScaleTextAt(*position, settings.decimalSeparator)};
        return std::nullopt;
    };
    fitted.voltage = fit(Voltage);
    fitted.current = fit(Current);
    return fitted;
}

} // namespace fazorys
