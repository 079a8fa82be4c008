#pragma once

#include "view/canvas.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace fazorys {

// A Canvas that writes a one-page PDF 1.4 document of the drawing, with no
// toolkit: the page's download needs no print dialog. The page is width x
// height pixels at 96 dpi; strokes are vector paths in the content stream
// with the same geometry as the SVG writer's. Names are set in Liberation
// Sans Bold, and DejaVu Sans Bold for what it lacks, embedded as CID fonts
// holding only the glyphs the page uses, with a map back to the characters:
// every character reads back as itself, also one neither font has (drawn as
// the box of a missing glyph). The one PDF writer of the desktop and the page.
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
    // One of the document's fonts: a font program whose codes are either its
    // glyph numbers, or numbers handed out in turn for characters whose glyph
    // already stands for another character (or for none, when the glyph is
    // the box of a missing one).
    struct FontUse
    {
        struct Code
        {
            std::uint16_t glyph;
            char32_t character;
        };
        std::map<std::uint16_t, Code> codes;
        std::map<char32_t, std::uint16_t> handedOut; // only where codes are handed out
    };

    // The font, code and glyph `character` is set in, noting it for the document.
    struct Placed
    {
        std::size_t font;
        std::uint16_t code, glyph;
    };
    Placed CodeOf(char32_t character);
    std::string FontObjects(std::vector<std::string> &objects) const;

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
    // Liberation, DejaVu by glyph number; then each with codes handed out.
    std::array<FontUse, 4> m_fonts;
};

} // namespace fazorys
