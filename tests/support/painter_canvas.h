#pragma once

#include "view/canvas.h"

class QPainter;

namespace fazorys {

// A Canvas that strokes through a QPainter: Qt's own drawing of what the
// toolkit-free writers put in their files, which the tests compare them with
// (through Qt's SVG generator).
// Pixel (x, y) is the unit square whose centre is (x + 0.5, y + 0.5); pens are
// solid, aliased and round-ended, and everything is clipped to the surface.
class PainterCanvas final : public Canvas
{
public:
    // Draws on `painter` (which must be active and outlive the canvas) over a
    // width x height surface. The painter's state is restored on destruction.
    PainterCanvas(QPainter *painter, int width, int height);
    ~PainterCanvas() override;

    PainterCanvas(const PainterCanvas &) = delete;
    PainterCanvas &operator=(const PainterCanvas &) = delete;

    void SetPenColor(PenColor color) override;
    void SetPenWidth(int width) override;
    void MoveTo(int x, int y) override;
    // A zero-length line paints nothing, as on the raster canvas.
    void LineTo(int x, int y) override;
    void Rectangle(int x1, int y1, int x2, int y2) override;
    void DrawLabel(int x, int y, int width, int height, std::string_view text, PenColor color) override;

private:
    QPainter *m_painter;
    int m_width;
    int m_height;
    PenColor m_color = 0;
    int m_penWidth = 1;
    int m_curX = 0;
    int m_curY = 0;
};

} // namespace fazorys
