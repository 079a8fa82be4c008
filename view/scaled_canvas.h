#pragma once

#include "view/canvas.h"
#include "view/diagram/labels.h"
#include "view/vector_geometry.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace fazorys {

// The pixel ratios a raster picture may be drawn at: device pixels per
// logical pixel.
inline constexpr double kMinPixelRatio = 1;
inline constexpr double kMaxPixelRatio = 4;

// A ratio a screen reports, brought into that range (a ratio that is no
// number gives 1).
inline double ClampedPixelRatio(double ratio)
{
    return ratio >= kMaxPixelRatio ? kMaxPixelRatio : ratio >= kMinPixelRatio ? ratio : kMinPixelRatio;
}

// A logical coordinate or length in device pixels at `ratio`: the product
// rounded half up. One IEEE product and one floor, so the window, the command
// line and the page give the same integer; at ratio 1 the value itself.
inline int ScaledPixels(int logical, double ratio)
{
    if (ratio == 1)
        return logical;
    const double device = std::floor(static_cast<double>(logical) * ratio + 0.5);
    return static_cast<int>(std::clamp(device, -2147483648.0, 2147483647.0));
}

// A pen width in device pixels: the nearest whole number, at least 1.
inline int ScaledPenWidth(int logical, double ratio)
{
    return std::max(1, ScaledPixels(logical, ratio));
}

// The type size of a name in a box `boxHeight` device pixels high: the
// 13-pixel type of a 14-pixel box, scaled with the box.
inline int LabelFontPixelsFor(int boxHeight)
{
    if (boxHeight == kLabelHeight)
        return kLabelFontPixels;
    return std::max(1, static_cast<int>(std::floor(double(kLabelFontPixels) * boxHeight / kLabelHeight + 0.5)));
}

// A canvas that takes logical coordinates and draws them on `target`, a
// surface ScaledPixels(width) x ScaledPixels(height) device pixels big: every
// position and length times the ratio, pen widths the nearest whole number of
// pixels, names' boxes scaled with them (their text grows with the box).
class ScaledCanvas final : public Canvas
{
public:
    ScaledCanvas(Canvas &target, double ratio)
        : m_target(target)
        , m_ratio(ratio)
    {
    }

    void SetPenColor(PenColor color) override { m_target.SetPenColor(color); }
    void SetPenWidth(int width) override { m_target.SetPenWidth(ScaledPenWidth(width, m_ratio)); }
    void MoveTo(int x, int y) override { m_target.MoveTo(S(x), S(y)); }
    void LineTo(int x, int y) override { m_target.LineTo(S(x), S(y)); }
    void Rectangle(int x1, int y1, int x2, int y2) override { m_target.Rectangle(S(x1), S(y1), S(x2), S(y2)); }
    void PolylineTo(const CanvasPoint *points, std::size_t count) override
    {
        m_points.resize(count);
        for (std::size_t i = 0; i < count; ++i)
            m_points[i] = {S(points[i].x), S(points[i].y)};
        m_target.PolylineTo(m_points.data(), count);
    }
    void DrawLabel(int x, int y, int width, int height, std::string_view text, PenColor color) override
    {
        m_target.DrawLabel(S(x), S(y), S(width), S(height), text, color);
    }

private:
    int S(int v) const { return ScaledPixels(v, m_ratio); }

    Canvas &m_target;
    double m_ratio;
    std::vector<CanvasPoint> m_points;
};

// The canvas a picture at `ratio` draws on: the surface itself at 1, else a
// ScaledCanvas over it, the picture formed in logical pixels and scaled.
class CanvasAtRatio
{
public:
    CanvasAtRatio(Canvas &surface, double ratio)
        : m_surface(surface)
    {
        if (ratio != 1)
            m_scaled.emplace(surface, ratio);
    }

    Canvas &canvas() { return m_scaled ? static_cast<Canvas &>(*m_scaled) : m_surface; }

private:
    Canvas &m_surface;
    std::optional<ScaledCanvas> m_scaled;
};

} // namespace fazorys
