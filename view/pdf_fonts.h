#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

namespace fazorys {

// A TrueType font the PDF writer embeds, as tools/make_pdf_fonts.py cut it
// from Debian's font at build time: the tables a document's own subset is put
// together from, and what the PDF's font dictionaries say of it. Lengths are
// in thousandths of an em, as PDF gives them.
struct PdfFontProgram
{
    std::string_view postScriptName;
    std::string_view head, hhea, maxp, hmtx, glyf, os2, post, name;
    const std::uint32_t *loca;            // glyphCount + 1 offsets into glyf
    const std::uint16_t *widths;          // each glyph's advance
    const std::uint32_t *componentStarts; // glyphCount + 1 offsets into components
    const std::uint16_t *components;      // each glyph's parts, at every depth
    int glyphCount;
    std::array<int, 4> boundingBox;
    int ascent, descent, capHeight;
};

// A character the fonts draw: which font and which of its glyphs.
struct PdfFontCharacter
{
    char32_t code;
    std::uint8_t font;
    std::uint16_t glyph;
};

// Liberation Sans Bold, then DejaVu Sans Bold for what the first lacks.
extern const std::array<PdfFontProgram, 2> kPdfFontPrograms;
// Ordered by code, each character once (in the first font that has it).
extern const PdfFontCharacter kPdfFontCharacters[];
extern const std::size_t kPdfFontCharacterCount;

// The glyph of `code`, or nullptr where neither font has one.
const PdfFontCharacter *FindPdfFontCharacter(char32_t code);

// A TrueType file of `font` in which only the `glyphs` given (with .notdef
// and the parts of composite glyphs) keep their outlines; every glyph keeps
// its number and advance, so a PDF addresses them as the full font's. Ours:
// fontTools cuts the fonts at build time, but a document's glyphs are known
// only when it is written, in the page too, where no subsetter runs; emptying
// outlines needs no renumbering and no other table rewritten.
std::string PdfFontSubset(const PdfFontProgram &font, const std::set<std::uint16_t> &glyphs);

} // namespace fazorys
