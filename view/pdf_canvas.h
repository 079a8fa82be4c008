#pragma once

#include "view/canvas.h"

#include <string>

namespace fazorys {

// A Canvas that writes a one-page PDF 1.4 document of the drawing, with no
// toolkit: the page's download needs no print dialog. The page is width x
// height pixels at 96 dpi; strokes are vector paths in the content stream
// with the same geometry as the SVG writer's, and names are set in the
// standard Helvetica-Bold, encoded as Windows-1250 so that Polish and other
// Central European letters show.
class PdfCanvas final : public Canvas
{
public:
    PdfCanvas(int width, int height);

    // The finished file; the canvas can go on drawing after it.
    std::string Document() const;

    void SetPenColor(PenColor color) override;
    void SetPenWidth(int width) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void Rectangle(int x1, int y1, int x2, int y2) override;
    void DrawLabel(int x, int y, int width, int height, std::string_view text, PenColor color) override;

private:
    // Sets the stroke's colour, width, cap and join unless already set.
    void UseStroke(int cap, int join);

    int m_width;
    int m_height;
    PenColor m_color = 0;
    int m_penWidth = 1;
    int m_curX = 0;
    int m_curY = 0;
    std::string m_stroke; // the stroke state last set in the content
    std::string m_content;
};

} // namespace fazorys
