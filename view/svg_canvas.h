#pragma once

#include "view/canvas.h"

#include <string>

namespace fazorys {

// A Canvas that writes an SVG document of the drawing, with no toolkit: the
// desktop and the page save the same file. Pixel (x, y) is the unit square
// centred on (x + 0.5, y + 0.5); lines are round-ended and round-joined,
// frames square-cornered, and the page's edge clips everything. Names are
// set in 13-pixel bold Liberation Sans, centred in their boxes.
class SvgCanvas final : public Canvas
{
public:
    // A width x height page (96 pixels to the inch), titled "Fazorys".
    SvgCanvas(int width, int height);

    // The finished document; the canvas can go on drawing after it.
    std::string Document() const;

    void SetPenColor(PenColor color) override;
    void SetPenWidth(int width) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void Rectangle(int x1, int y1, int x2, int y2) override;
    void DrawLabel(int x, int y, int width, int height, std::string_view text, PenColor color) override;

private:
    // Opens a group stroked with the current pen unless one is open.
    void BeginStrokes();
    void EndStrokes();

    int m_width;
    int m_height;
    PenColor m_color = 0;
    int m_penWidth = 1;
    int m_curX = 0;
    int m_curY = 0;
    bool m_strokesOpen = false;
    std::string m_body;
};

// `text` as XML character data or an attribute value: & < > " ' escaped,
// characters XML cannot carry (most control characters, malformed UTF-8,
// U+FFFE and U+FFFF) left out.
std::string XmlEscaped(std::string_view text);

} // namespace fazorys
