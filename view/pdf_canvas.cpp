#include "view/pdf_canvas.h"

#include "text/utf8.h"
#include "view/vector_geometry.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

namespace fazorys {

namespace {

// Advance widths of Helvetica-Bold (and of the metric-compatible Liberation
// Sans Bold the desktop draws names in), in thousandths of an em, for the
// Windows-1250 bytes 32 to 255; 0 where the code page has no character.
constexpr std::array<unsigned short, 224> kHelveticaBoldWidths = {
    278, 333, 474, 556, 556, 889,  722, 238,  333, 333,  389, 584, 278, 333, 278, 278, //
    556, 556, 556, 556, 556, 556,  556, 556,  556, 556,  333, 333, 584, 584, 584, 611, //
    975, 722, 722, 722, 722, 667,  611, 778,  722, 278,  556, 722, 611, 833, 722, 778, //
    667, 778, 722, 667, 611, 722,  667, 944,  667, 667,  611, 333, 278, 333, 584, 556, //
    333, 556, 611, 556, 611, 556,  333, 611,  611, 278,  278, 556, 278, 889, 611, 611, //
    611, 611, 389, 556, 333, 611,  556, 778,  556, 556,  500, 389, 280, 389, 584, 0,   //
    556, 0,   278, 0,   500, 1000, 556, 556,  0,   1000, 667, 333, 667, 611, 611, 611, //
    0,   278, 278, 500, 500, 350,  556, 1000, 0,   1000, 556, 333, 556, 479, 500, 500, //
    278, 333, 333, 611, 556, 722,  280, 556,  333, 737,  667, 556, 584, 333, 737, 611, //
    400, 549, 333, 278, 333, 576,  556, 278,  333, 556,  556, 556, 611, 333, 385, 500, //
    722, 722, 722, 722, 722, 611,  722, 722,  722, 667,  667, 667, 667, 278, 278, 722, //
    722, 722, 722, 778, 778, 778,  778, 584,  722, 722,  722, 722, 722, 667, 611, 611, //
    389, 556, 556, 556, 556, 278,  556, 556,  556, 556,  556, 556, 556, 278, 278, 719, //
    611, 611, 611, 611, 611, 611,  611, 549,  389, 611,  611, 611, 611, 556, 333, 333, //
};

// The glyph names of the Windows-1250 bytes 128 to 255, which differ from
// the standard Windows encoding the font starts from.
constexpr const char *kWindows1250Glyphs =
    "/Euro /.notdef /quotesinglbase /.notdef /quotedblbase /ellipsis /dagger /daggerdbl /.notdef /perthousand "
    "/Scaron /guilsinglleft /Sacute /Tcaron /Zcaron /Zacute /.notdef /quoteleft /quoteright /quotedblleft "
    "/quotedblright /bullet /endash /emdash /.notdef /trademark /scaron /guilsinglright /sacute /tcaron /zcaron "
    "/zacute /space /caron /breve /Lslash /currency /Aogonek /brokenbar /section /dieresis /copyright "
    "/Scedilla /guillemotleft /logicalnot /hyphen /registered /Zdotaccent /degree /plusminus /ogonek /lslash "
    "/acute /mu /paragraph /periodcentered /cedilla /aogonek /scedilla /guillemotright /Lcaron /hungarumlaut "
    "/lcaron /zdotaccent /Racute /Aacute /Acircumflex /Abreve /Adieresis /Lacute /Cacute /Ccedilla /Ccaron "
    "/Eacute /Eogonek /Edieresis /Ecaron /Iacute /Icircumflex /Dcaron /Dcroat /Nacute /Ncaron /Oacute "
    "/Ocircumflex /Ohungarumlaut /Odieresis /multiply /Rcaron /Uring /Uacute /Uhungarumlaut /Udieresis "
    "/Yacute /Tcommaaccent /germandbls /racute /aacute /acircumflex /abreve /adieresis /lacute /cacute "
    "/ccedilla /ccaron /eacute /eogonek /edieresis /ecaron /iacute /icircumflex /dcaron /dcroat /nacute "
    "/ncaron /oacute /ocircumflex /ohungarumlaut /odieresis /divide /rcaron /uring /uacute /uhungarumlaut "
    "/udieresis /yacute /tcommaaccent /dotaccent";

// A name as Windows-1250 bytes: control characters and malformed bytes left
// out, characters the code page lacks shown as "?".
std::string Windows1250Text(std::string_view text)
{
    std::string bytes;
    while (!text.empty()) {
        char32_t code = 0;
        const std::size_t length = DecodeCharacter(text, code);
        text.remove_prefix(std::max<std::size_t>(length, 1));
        if (length == 0 || code < 0x20 || (code >= 0x7F && code < 0xA0))
            continue;
        const unsigned char byte = Windows1250Byte(code);
        bytes += byte != 0 ? static_cast<char>(byte) : '?';
    }
    return bytes;
}

double BytesWidth(std::string_view bytes, double pixels)
{
    int units = 0;
    for (const char c : bytes)
        units += kHelveticaBoldWidths[static_cast<unsigned char>(c) - 32];
    return units * pixels / 1000.0;
}

// A PDF string of bytes: the delimiters escaped, bytes beyond ASCII in octal
// so the content stays seven-bit text.
std::string PdfString(std::string_view bytes)
{
    std::string out = "(";
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '(' || c == ')' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte >= 0x80) {
            char octal[5];
            std::snprintf(octal, sizeof octal, "\\%03o", byte);
            out += octal;
        } else {
            out += c;
        }
    }
    return out + ")";
}

// "r g b" of a pen colour stored as 0x00BBGGRR, each part from 0 to 1.
std::string ColorComponents(PenColor color)
{
    std::string out;
    for (int shift : {0, 8, 16}) {
        if (shift != 0)
            out += ' ';
        AppendCoordinate(out, ((color >> shift) & 0xFFu) / 255.0);
    }
    return out;
}

void AppendNumbers(std::string &out, std::initializer_list<double> values)
{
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
    m_content += "cm\n0 0 " + std::to_string(m_width) + " " + std::to_string(m_height) + " re W n\n2 M\n";
}

std::string PdfCanvas::Document() const
{
    std::string widths;
    for (std::size_t i = 0; i < kHelveticaBoldWidths.size(); ++i)
        widths += (i % 16 == 0 ? "\n" : " ") + std::to_string(kHelveticaBoldWidths[i]);
    std::string mediaBox = "[0 0 ";
    AppendNumbers(mediaBox, {m_width * 0.75, m_height * 0.75});
    mediaBox.back() = ']';

    const std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox " + mediaBox +
            " /Contents 4 0 R /Resources << /ProcSet [/PDF /Text] /Font << /F1 5 0 R >> >> >>",
        "<< /Length " + std::to_string(m_content.size()) + " >>\nstream\n" + m_content + "endstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding 6 0 R /FirstChar 32 /LastChar 255 "
        "/Widths [" +
            widths + "] >>",
        std::string("<< /Type /Encoding /BaseEncoding /WinAnsiEncoding /Differences [128 ") + kWindows1250Glyphs +
            "] >>",
        "<< /Title (Fazorys) /Creator (Fazorys) /Producer (Fazorys) >>",
    };
    // The second line's bytes beyond ASCII mark the file as binary for
    // programs that guess.
    std::string document = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(document.size());
        document += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t xref = document.size();
    document += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const std::size_t offset : offsets) {
        char entry[21];
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
        document += entry;
    }
    document += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R /Info 7 0 R >>\nstartxref\n" +
        std::to_string(xref) + "\n%%EOF\n";
    return document;
}

void PdfCanvas::SetPenColor(PenColor color)
{
    m_color = color;
}

void PdfCanvas::SetPenWidth(int width)
{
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
    if (stroke == m_stroke)
        return;
    m_content += stroke;
    m_stroke = std::move(stroke);
}

void PdfCanvas::LineTo(int x, int y)
{
    const std::optional<VectorLine> line = VisibleLine(m_curX, m_curY, x, y, m_penWidth, m_width, m_height);
    m_curX = x;
    m_curY = y;
    if (!line)
        return;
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
    const std::string bytes = Windows1250Text(text);
    if (bytes.empty())
        return;
    // The text matrix turns the page's downward y back up for the glyphs.
    m_content += "BT /F1 " + std::to_string(kLabelFontPixels) + " Tf " + ColorComponents(color) + " rg 1 0 0 -1 ";
    AppendNumbers(m_content, {x + (width - BytesWidth(bytes, kLabelFontPixels)) / 2.0, LabelBaseline(y, height)});
    m_content += "Tm " + PdfString(bytes) + " Tj ET\n";
}

} // namespace fazorys
