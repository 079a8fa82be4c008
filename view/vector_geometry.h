#pragma once

#include <optional>
#include <string>

namespace fazorys {

// What a vector surface (SVG, PDF) strokes for the canvas's primitives, in
// surface units where pixel (x, y) is the unit square centred on
// (x + 0.5, y + 0.5). Shared by every vector writer so that they all put the
// same geometry on the page.

// A line from one pixel centre to another.
struct VectorLine
{
    double x0, y0, x1, y1;
};

// The line from pixel (fromX, fromY) to pixel (toX, toY) with a pen of
// `penWidth`, cut to just beyond a width x height page so that files never
// carry coordinates billions of pixels off it; nullopt for a zero-length line
// (which paints nothing, as on the raster canvas) or one wholly off the page.
std::optional<VectorLine> VisibleLine(int fromX, int fromY, int toX, int toY, int penWidth, int width, int height);

// A rectangle's white inside and the path its frame is stroked along.
struct VectorFrame
{
    double left, top, right, bottom;                         // the white fill
    double strokeLeft, strokeTop, strokeRight, strokeBottom; // the frame's centre line
};

// The rectangle (x1, y1)-(x2, y2) framed with a pen of `penWidth` on a
// width x height page; nullopt when it has no inside.
std::optional<VectorFrame> FrameOf(int x1, int y1, int x2, int y2, int penWidth, int width, int height);

// Names are set in 13-pixel bold type: Liberation Sans (named by the SVG,
// embedded in the PDF with DejaVu Sans for the characters it lacks).
inline constexpr int kLabelFontPixels = 13;

// The baseline of a name centred vertically in a box of `height` pixels whose
// top is `y`: where Qt puts it for 13-pixel bold Liberation Sans, whose
// ascent and descent it rounds up to 12 and 3 pixels.
inline double LabelBaseline(int y, int height)
{
    return y + (height - 15) / 2.0 + 12.0;
}

// Appends `value` rounded to six significant digits, trailing zeros dropped
// ("100.5", "-3", "135.836"), with a full stop whatever the locale, so that
// both builds and every locale write the same file.
void AppendCoordinate(std::string &out, double value);

} // namespace fazorys
