#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace fazorys {

// A pen colour as the program stores it: 0x00BBGGRR (red in the low byte).
using PenColor = std::uint32_t;

// A point of a polyline, in pixels.
struct CanvasPoint
{
    int x;
    int y;
};

// The small drawing surface both renderers draw through. Coordinates are
// pixels, x to the right and y downwards from the top-left corner.
//
// Contract shared by every implementation:
//  - pens are solid and overwrite what lies beneath (no blending, no
//    anti-aliasing);
//  - LineTo with a 1-pixel pen paints every pixel of the line except its end
//    point; wider pens are centred on the path;
//  - Rectangle outlines (x1, y1)-(x2, y2) with the current pen, centred on the
//    outline, and fills its inside with solid white;
//  - everything is clipped to the surface.
class Canvas
{
public:
    virtual ~Canvas() = default;

    virtual void SetPenColor(PenColor color) = 0;
    virtual void SetPenWidth(int width) = 0;
    virtual void MoveTo(int x, int y) = 0;
    virtual void LineTo(int x, int y) = 0;
    virtual void Rectangle(int x1, int y1, int x2, int y2) = 0;

    // LineTo each of `count` points in turn. A surface may draw the joined
    // segments in one go, with exactly the pixels of those LineTo calls.
    virtual void PolylineTo(const CanvasPoint *points, std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i)
            LineTo(points[i].x, points[i].y);
    }

    // A short text whose box of width x height pixels has its top-left corner
    // at (x, y), in `color`. Surfaces without fonts draw nothing.
    virtual void DrawLabel(int x, int y, int width, int height, std::string_view text, PenColor color)
    {
        (void)x, (void)y, (void)width, (void)height, (void)text, (void)color;
    }
};

} // namespace fazorys

namespace fazorys {

// A canvas that draws nothing: a repaint whose pixels nobody will see still
// has its other effects (the listing, the errors).
class NullCanvas final : public Canvas
{
public:
    void SetPenColor(PenColor) override { }
    void SetPenWidth(int) override { }
    void MoveTo(int, int) override { }
    void LineTo(int, int) override { }
    void Rectangle(int, int, int, int) override { }
    void PolylineTo(const CanvasPoint *, std::size_t) override { }
};

} // namespace fazorys
