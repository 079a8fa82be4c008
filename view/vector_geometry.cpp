#include "view/vector_geometry.h"

#include "view/clipped_path.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace fazorys {

std::optional<VectorLine> VisibleLine(int fromX, int fromY, int toX, int toY, int penWidth, int width, int height)
{
    if (fromX == toX && fromY == toY)
        return std::nullopt;
    // The margin is wide enough that the cut ends and their caps fall off the page.
    const Extended margin = penWidth + 2.0;
    const std::optional<ClippedSegment> visible =
        ClipToBox(fromX + 0.5, fromY + 0.5, toX + 0.5, toY + 0.5, {-margin, -margin, width + margin, height + margin});
    if (!visible)
        return std::nullopt;
    return VectorLine{static_cast<double>(visible->x0), static_cast<double>(visible->y0),
                      static_cast<double>(visible->x1), static_cast<double>(visible->y1)};
}

std::optional<VectorFrame> FrameOf(int x1, int y1, int x2, int y2, int penWidth, int width, int height)
{
    if (x1 == x2 || y1 == y2)
        return std::nullopt;
    // Far-out corners are clamped just beyond the page; the visible result is the same.
    const double margin = penWidth + 2.0;
    auto clampX = [&](int v) { return std::clamp<double>(v, -margin, width + margin); };
    auto clampY = [&](int v) { return std::clamp<double>(v, -margin, height + margin); };
    VectorFrame frame{};
    frame.left = clampX(std::min(x1, x2));
    frame.right = clampX(std::max(x1, x2));
    frame.top = clampY(std::min(y1, y2));
    frame.bottom = clampY(std::max(y1, y2));
    // The raster frame is centred on the outermost pixel rows and columns for
    // odd widths and on the rectangle's edge for even ones; match it.
    const double inset = (penWidth % 2 != 0) ? 0.5 : 0.0;
    frame.strokeLeft = frame.left + inset;
    frame.strokeTop = frame.top + inset;
    frame.strokeRight = frame.right - inset;
    frame.strokeBottom = frame.bottom - inset;
    return frame;
}

void AppendCoordinate(std::string &out, double value)
{
    if (!std::isfinite(value)) {
        out += '0';
        return;
    }
    // Six significant digits, as Qt's SVG generator has always written them:
    // the same numbers draw the same pixels. Coordinates lie within a few pen
    // widths of a page, far inside the 64-bit range used here.
    const double magnitude = std::fabs(value);
    int decimals = 0;
    if (magnitude >= 1.0) {
        for (double limit = 10.0; magnitude >= limit && decimals > -6; limit *= 10.0)
            --decimals;
        decimals = std::max(decimals + 5, 0);
    } else if (magnitude > 0.0) {
        decimals = std::min(5 - static_cast<int>(std::floor(std::log10(magnitude))), 12);
    }
    double scale = 1.0;
    for (int i = 0; i < decimals; ++i)
        scale *= 10.0;
    const long long scaled = std::llround(magnitude * scale);
    const std::uint64_t unit = static_cast<std::uint64_t>(scale);
    std::uint64_t whole = static_cast<std::uint64_t>(scaled) / unit;
    std::uint64_t fraction = static_cast<std::uint64_t>(scaled) % unit;
    if (value < 0 && scaled != 0)
        out += '-';
    out += std::to_string(whole);
    if (fraction == 0)
        return;
    std::string digits(static_cast<std::size_t>(decimals), '0');
    for (int i = decimals - 1; i >= 0; --i, fraction /= 10)
        digits[static_cast<std::size_t>(i)] = static_cast<char>('0' + fraction % 10);
    while (digits.back() == '0')
        digits.pop_back();
    out += '.';
    out += digits;
}

} // namespace fazorys
