/*
 * Writes drawing calls as PDF operators into one content string, and turns that string into a
 * complete one-page file on request. Lines and rectangles pass through the shared geometry
 * helpers, which may leave nothing to draw. Labels also record in m_fonts each character code they
 * use, and Document later builds the embedded font subsets, widths and text maps from those
 * records. The fonts can therefore be written only after the drawing, and the page object only
 * after the fonts, since it refers to them by object number.
 */
#include "view/pdf_canvas.h"

#include "codec/deflate.h"
#include "text/utf8.h"
#include "view/pdf_fonts.h"
#include "view/vector_geometry.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <set>
#include <vector>

namespace fazorys {

namespace {

// The PDF's names of the four fonts of PdfCanvas::m_fonts, and the font
// program each draws from.
constexpr const char *kFontNames[] = {"F1", "F2", "F3", "F4"};
// Indexed by font slot. Slots 2 and 3 draw from the same programs as 0 and 1, which is why the
// code below reaches a program's second slot as program + 2.
constexpr std::size_t kProgramOf[] = {0, 1, 0, 1};

// Whether a code point is drawn: control characters are left out.
bool Drawn(char32_t code)
{
    return code >= 0x20 && !(code >= 0x7F && code < 0xA0);
}

void AppendHex(std::string &out, unsigned value, int digits)
{
    // Highest digit first, padded with zeros: 0x3A9 in four digits is 03A9.
    static constexpr char kDigits[] = "0123456789ABCDEF";
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
        out += kDigits[(value >> shift) & 0xFu];
}

// A character as the UTF-16 of a ToUnicode map, in hexadecimal.
std::string Utf16Hex(char32_t code)
{
    std::string out;
    // Beyond 16 bits a surrogate pair is needed: U+1F600 leaves 0xF600 after the subtraction,
    // which splits into D83D and DE00.
    if (code >= 0x10000) {
        AppendHex(out, 0xD800u + ((code - 0x10000) >> 10), 4);
        AppendHex(out, 0xDC00u + ((code - 0x10000) & 0x3FFu), 4);
    } else {
        AppendHex(out, code, 4);
    }
    return out;
}

// `data` as a zlib stream (RFC 1950), which FlateDecode reads: our own
// deflate, so that the desktop and the page write the same bytes.
std::string ZlibStream(std::string_view data)
{
    std::string out = "\x78\x9C";
    out += Deflate(data);
    // The Adler-32 checksum covers the uncompressed bytes and is stored high byte first. For the
    // single byte "a" both sums are 98, giving 00 62 00 62. Reducing at each step keeps the sums
    // far from overflow.
    std::uint32_t a = 1, b = 0;
    for (const char c : data) {
        a = (a + static_cast<unsigned char>(c)) % 65521u;
        b = (b + a) % 65521u;
    }
    const std::uint32_t adler = (b << 16) | a;
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((adler >> shift) & 0xFFu);
    return out;
}

// A stream object holding `data`, compressed where that makes it shorter.
std::string StreamObject(std::string_view data, const std::string &entries)
{
    const std::string deflated = ZlibStream(data);
    // On a tie the raw bytes are kept, and the filter entry must then be left out, or a reader
    // would try to inflate plain data.
    const bool compress = deflated.size() < data.size();
    const std::string_view body = compress ? std::string_view(deflated) : data;
    return "<< /Length " + std::to_string(body.size()) + (compress ? " /Filter /FlateDecode" : "") + entries +
        " >>\nstream\n" + std::string(body) + "\nendstream";
}

// The six capital letters that name a font subset, from the glyphs it holds.
std::string SubsetTag(std::size_t program, const std::set<std::uint16_t> &glyphs)
{
    // The set iterates in ascending order, so the tag depends on which glyphs are used and not on
    // the order they were drawn in. Mixing in the program gives the two fonts different starting
    // values.
    std::uint32_t hash = 2166136261u ^ static_cast<std::uint32_t>(program);
    for (const std::uint16_t glyph : glyphs) {
        hash = (hash ^ glyph) * 16777619u;
        hash = (hash ^ (glyph >> 8)) * 16777619u;
    }
    std::string tag;
    // Base 26 digits, lowest first: a hash of 27 would give BBAAAA.
    for (int i = 0; i < 6; ++i, hash /= 26)
        tag += static_cast<char>('A' + hash % 26);
    return tag;
}

// "r g b" of a pen colour stored as 0x00BBGGRR, each part from 0 to 1.
std::string ColorComponents(PenColor color)
{
    std::string out;
    // Red sits in the lowest byte, so reading from shift 0 upwards gives the r g b order PDF
    // expects: 0x00FF0000 becomes 0, 0 and 1, which is blue.
    for (int shift : {0, 8, 16}) {
        if (shift != 0)
            out += ' ';
        AppendCoordinate(out, ((color >> shift) & 0xFFu) / 255.0);
    }
    return out;
}

void AppendNumbers(std::string &out, std::initializer_list<double> values)
{
    // Each number is followed by a space, so that an operator can be appended directly; Document
    // turns the last such space into a bracket.
    for (const double value : values) {
        AppendCoordinate(out, value);
        out += ' ';
    }
}

} // namespace

PdfCanvas::PdfCanvas(int width, int height)
    : m_width(std::max(width, 0))
    , m_height(std::max(height, 0))
{
    // Pixels at 96 dpi are three quarters of a point; y runs downwards as on
    // every other surface. Nothing is drawn off the page.
    AppendNumbers(m_content, {0.75, 0, 0, -0.75, 0, m_height * 0.75});
    // The clip is set in pixels, after the matrix. A mitre limit of 2 keeps right-angled corners
    // pointed, as their ratio is about 1.41.
    m_content += "cm\n0 0 " + std::to_string(m_width) + " " + std::to_string(m_height) + " re W n\n2 M\n";
}

// Gives a character the code it is written with, and records it for FontObjects. The glyph number
// itself serves as the code where possible; otherwise the program's second slot hands out a new
// one. A code must stand for a single character, or text copied from the PDF would come back
// wrong.
PdfCanvas::Placed PdfCanvas::CodeOf(char32_t character)
{
    const PdfFontCharacter *found = FindPdfFontCharacter(character);
    const std::size_t program = found ? found->font : 0;
    const std::uint16_t glyph = found ? found->glyph : 0; // else the box of a missing glyph
    if (found) {
        // By glyph number, unless that glyph already stands for another character.
        FontUse &byGlyph = m_fonts[program];
        // An existing entry is left untouched. If two characters share a glyph, the first one
        // drawn keeps the glyph number as its code and the second falls through to a handed-out
        // code.
        const auto [at, added] = byGlyph.codes.try_emplace(glyph, FontUse::Code{glyph, character});
        if (added || at->second.character == character)
            return {program, glyph, glyph};
    }
    // Characters without a glyph also land here, under program 0: they share glyph 0 but get
    // separate codes, so each can still be read back.
    FontUse &handed = m_fonts[program + 2];
    if (const auto at = handed.handedOut.find(character); at != handed.handedOut.end())
        return {program + 2, at->second, handed.codes.at(at->second).glyph};
    if (handed.codes.size() >= 0xFFFF) // never for a drawing's names; the box, read back as nothing
        return {program + 2, 0, 0};
    // Codes start at 1, which leaves 0 for the full case above. That check also keeps this sum
    // from wrapping round to 0.
    const auto code = static_cast<std::uint16_t>(handed.codes.size() + 1);
    handed.codes.emplace(code, FontUse::Code{glyph, character});
    handed.handedOut.emplace(character, code);
    return {program + 2, code, glyph};
}

std::string PdfCanvas::FontObjects(std::vector<std::string> &objects) const
{
    // An object's number is its position counted from 1, so the caller's fixed objects must
    // already be in the list: after five of them the first one added is "6 0 R". An object is
    // added before those that refer to it.
    auto add = [&](std::string object) {
        objects.push_back(std::move(object));
        return std::to_string(objects.size()) + " 0 R";
    };
    // Each font program once, holding the glyphs of both its fonts.
    std::string descriptors[2], baseNames[2];
    for (std::size_t program = 0; program < 2; ++program) {
        std::set<std::uint16_t> glyphs;
        for (const std::size_t use : {program, program + 2})
            for (const auto &[code, entry] : m_fonts[use].codes)
                glyphs.insert(entry.glyph);
        // A program without glyphs leaves its name and descriptor empty; both its slots are then
        // empty too, and the loop below skips them.
        if (glyphs.empty())
            continue;
        const PdfFontProgram &font = kPdfFontPrograms[program];
        const std::string file = PdfFontSubset(font, glyphs);
        // Length1 is the size of the font before compression, while StreamObject's Length is that
        // of the bytes stored.
        const std::string fileObject = add(StreamObject(file, " /Length1 " + std::to_string(file.size())));
        baseNames[program] = SubsetTag(program, glyphs) + "+" + std::string(font.postScriptName);
        const auto &box = font.boundingBox;
        descriptors[program] =
            add("<< /Type /FontDescriptor /FontName /" + baseNames[program] + " /Flags 4 /FontBBox [" +
                std::to_string(box[0]) + " " + std::to_string(box[1]) + " " + std::to_string(box[2]) + " " +
                std::to_string(box[3]) + "] /ItalicAngle 0 /Ascent " + std::to_string(font.ascent) + " /Descent " +
                std::to_string(font.descent) + " /CapHeight " + std::to_string(font.capHeight) +
                " /StemV 120 /FontWeight 700 /FontFile2 " + fileObject + " >>");
    }
    std::string resources;
    for (std::size_t use = 0; use < m_fonts.size(); ++use) {
        const FontUse &fontUse = m_fonts[use];
        if (fontUse.codes.empty())
            continue;
        const std::size_t program = kProgramOf[use];
        const PdfFontProgram &font = kPdfFontPrograms[program];
        std::string widths, map, glyphMap;
        std::size_t entries = 0;
        for (const auto &[code, entry] : fontUse.codes) {
            widths += " " + std::to_string(code) + " [" + std::to_string(font.widths[entry.glyph]) + "]";
            // A bfchar block may hold at most 100 entries, and its count comes first: 250 codes
            // make blocks of 100, 100 and 50. The last block is closed where the map is put into
            // its stream.
            if (entries % 100 == 0)
                map += (entries == 0 ? "" : "endbfchar\n") +
                    std::to_string(std::min<std::size_t>(100, fontUse.codes.size() - entries)) + " beginbfchar\n";
            ++entries;
            map += "<";
            AppendHex(map, code, 4);
            map += "> <" + Utf16Hex(entry.character) + ">\n";
        }
        const std::string toUnicode =
            add(StreamObject("/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                             "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                             "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                             "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n" +
                                 map + "endbfchar\nendcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n",
                             ""));
        std::string cidToGid = "/Identity";
        // In slots 0 and 1 a code is its own glyph number, so the Identity mapping is enough.
        if (use >= 2) {
            // Handed-out codes name their glyphs through a table.
            std::string table(2 * (static_cast<std::size_t>(fontUse.codes.rbegin()->first) + 1), '\0');
            // Two bytes per code, high byte first, up to the highest code used: a highest code of
            // 5 makes 12 bytes. Codes without an entry, such as 0, stay at glyph 0.
            for (const auto &[code, entry] : fontUse.codes) {
                table[2 * code] = static_cast<char>(entry.glyph >> 8);
                table[2 * code + 1] = static_cast<char>(entry.glyph & 0xFFu);
            }
            cidToGid = add(StreamObject(table, ""));
        }
        // The default width is that of glyph 0, which suits code 0: CodeOf can return it without
        // recording an entry for the width list.
        const std::string descendant =
            add("<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + baseNames[program] +
                " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor " +
                descriptors[program] + " /DW " + std::to_string(font.widths[0]) + " /W [" + widths.substr(1) +
                "] /CIDToGIDMap " + cidToGid + " >>");
        const std::string type0 =
            add("<< /Type /Font /Subtype /Type0 /BaseFont /" + baseNames[program] +
                " /Encoding /Identity-H /DescendantFonts [" + descendant + "] /ToUnicode " + toUnicode + " >>");
        resources += std::string(resources.empty() ? "" : " ") + "/" + kFontNames[use] + " " + type0;
    }
    return resources;
}

std::string PdfCanvas::Document() const
{
    std::string mediaBox = "[0 0 ";
    AppendNumbers(mediaBox, {m_width * 0.75, m_height * 0.75});
    mediaBox.back() = ']';

    // The order fixes the numbers: the references to 2 0 R, 3 0 R and 4 0 R, and the trailer's 1 0
    // R and 5 0 R, rely on it. Anything inserted here would shift them.
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "", // the page, once its fonts have numbers
        StreamObject(m_content, ""),
        "<< /Title (Fazorys) /Creator (Fazorys) /Producer (Fazorys) >>",
    };
    const std::string fonts = FontObjects(objects);
    objects[2] = "<< /Type /Page /Parent 2 0 R /MediaBox " + mediaBox +
        " /Contents 4 0 R /Resources << /ProcSet [/PDF /Text]" + (fonts.empty() ? "" : " /Font << " + fonts + " >>") +
        " >> >>";
    // The second line's bytes beyond ASCII mark the file as binary for
    // programs that guess.
    std::string document = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    // Byte positions from the start of the file, as the cross-reference table needs them; nothing
    // may be put in front of the objects afterwards.
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(document.size());
        document += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t xref = document.size();
    document += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const std::size_t offset : offsets) {
        // A cross-reference entry must be exactly 20 bytes, including the space before the
        // newline; the 21st holds the terminating zero.
        char entry[21];
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
        document += entry;
    }
    document += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R /Info 5 0 R >>\nstartxref\n" +
        std::to_string(xref) + "\n%%EOF\n";
    return document;
}

void PdfCanvas::SetPenColor(PenColor color)
{
    // Writes nothing yet: the colour and width reach the content when UseStroke next runs.
    m_color = color;
}

void PdfCanvas::SetPenWidth(int width)
{
    // PDF takes a width of 0 as the thinnest line the device can draw, so it is raised to one
    // pixel.
    m_penWidth = std::max(width, 1);
}

void PdfCanvas::MoveTo(int x, int y)
{
    m_curX = x;
    m_curY = y;
}

void PdfCanvas::UseStroke(int cap, int join)
{
    std::string stroke = ColorComponents(m_color) + " RG " + std::to_string(m_penWidth) + " w " + std::to_string(cap) +
        " J " + std::to_string(join) + " j\n";
    // Stroke settings last until changed, and the content never saves or restores the graphics
    // state, so repeating the same ones can be skipped. Code that adds a restore would have to
    // clear m_stroke as well.
    if (stroke == m_stroke)
        return;
    m_content += stroke;
    m_stroke = std::move(stroke);
}

void PdfCanvas::LineTo(int x, int y)
{
    const std::optional<VectorLine> line = VisibleLine(m_curX, m_curY, x, y, m_penWidth, m_width, m_height);
    // The pen moves even when nothing of the line is visible, so that the next line starts from
    // the right point.
    m_curX = x;
    m_curY = y;
    if (!line)
        return;
    // Must come before the path begins, as PDF allows no state changes between building a path and
    // painting it.
    UseStroke(1, 1); // round caps and joins
    AppendNumbers(m_content, {line->x0, line->y0});
    m_content += "m ";
    AppendNumbers(m_content, {line->x1, line->y1});
    m_content += "l S\n";
}

void PdfCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    const std::optional<VectorFrame> frame = FrameOf(x1, y1, x2, y2, m_penWidth, m_width, m_height);
    if (!frame)
        return;
    // The white fill covers whatever was drawn there before. It sets the fill colour only, so
    // m_stroke stays valid.
    m_content += "1 1 1 rg ";
    AppendNumbers(m_content, {frame->left, frame->top, frame->right - frame->left, frame->bottom - frame->top});
    m_content += "re f\n";
    UseStroke(2, 0); // square caps, mitred corners
    AppendNumbers(m_content,
                  {frame->strokeLeft, frame->strokeTop, frame->strokeRight - frame->strokeLeft,
                   frame->strokeBottom - frame->strokeTop});
    m_content += "re S\n";
}

void PdfCanvas::DrawLabel(int x, int y, int width, int height, std::string_view text, PenColor color)
{
    // Runs of characters in the same font, each code four hex digits.
    std::string runs;
    // One past the last slot, so it matches no font and the first character drawn opens a run.
    std::size_t runFont = m_fonts.size();
    int units = 0;
    while (!text.empty()) {
        char32_t character = 0;
        const std::size_t length = DecodeCharacter(text, character);
        // Drops at least one byte, or a malformed one would keep the loop going forever.
        text.remove_prefix(std::max<std::size_t>(length, 1));
        if (length == 0 || !Drawn(character))
            continue; // malformed bytes and control characters
        const auto [font, code, glyph] = CodeOf(character);
        // Widths are in thousandths of the font size, and belong to the program, not the slot.
        units += kPdfFontPrograms[kProgramOf[font]].widths[glyph];
        // A change of font closes the open hex string and starts another; a missing font at the
        // start would leave nothing to close.
        if (font != runFont) {
            runs += std::string(runs.empty() ? "" : "> Tj ") + "/" + kFontNames[font] + " " +
                std::to_string(kLabelFontPixels) + " Tf <";
            runFont = font;
        }
        AppendHex(runs, code, 4);
    }
    if (runs.empty())
        return;
    // The text matrix turns the page's downward y back up for the glyphs.
    m_content += "BT " + ColorComponents(color) + " rg 1 0 0 -1 ";
    // Centres the text in its box: 20 pixels of text in a width of 28 start 4 pixels in. Wider
    // text gives a negative shift and sticks out equally on both sides.
    AppendNumbers(m_content, {x + (width - units * kLabelFontPixels / 1000.0) / 2.0, LabelBaseline(y, height)});
    m_content += "Tm " + runs + "> Tj ET\n";
}

} // namespace fazorys
