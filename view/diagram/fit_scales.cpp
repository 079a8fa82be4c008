#include "view/diagram/fit_scales.h"

#include "view/clipped_path.h"

namespace fazorys {

bool FitsInside(const VectorTable &table, VectorKind kind, double scale, const DiagramSettings &settings)
{
    const long double k = 1.0L / scale;
    const long double s = settings.gridStep;
    const long double cx = settings.width / 2, cy = settings.height / 2;
    const long double m = settings.plotMargin;
    const long double right = settings.width - m, bottom = settings.height - m;
    const auto inside = [&](long double x, long double y) { return x >= m && x <= right && y >= m && y <= bottom; };
    for (int slot = 1; slot <= MaxVectors; ++slot) {
        const VectorRecord &r = table[slot];
        if (r.active == 0 || r.kind != kind)
            continue;
        // The same offsets the arrow is drawn with.
        const long double sx = cx + RoundHalfEven(k * r.originX * s);
        const long double sy = cy - RoundHalfEven(k * r.originY * s);
        const long double tx = cx + (RoundHalfEven(k * r.originX * s) + RoundHalfEven(k * r.re * s));
        const long double ty = cy - (RoundHalfEven(k * r.originY * s) + RoundHalfEven(k * r.im * s));
        if (!inside(sx, sy) || !inside(tx, ty))
            return false;
    }
    return true;
}

std::optional<int> FitScalePosition(const VectorTable &table, VectorKind kind, const DiagramSettings &settings)
{
    bool any = false;
    for (int slot = 1; slot <= MaxVectors; ++slot)
        any = any || (table[slot].active != 0 && table[slot].kind == kind);
    if (!any)
        return std::nullopt;
    for (int position = kScalePositionMin; position <= kScalePositionMax; ++position) {
        if (FitsInside(table, kind, ScaleAt(position), settings))
            return position;
    }
    return kScalePositionMax;
}

} // namespace fazorys
