#include "view/pdf_canvas.h"

#include "codec/deflate.h"
#include "view/pdf_fonts.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fazorys {
namespace {

std::string Between(const std::string &text, const std::string &from, const std::string &to)
{
    const std::size_t start = text.find(from);
    if (start == std::string::npos)
        return {};
    const std::size_t end = text.find(to, start + from.size());
    return end == std::string::npos ? std::string() : text.substr(start + from.size(), end - start - from.size());
}

// The page's content stream: the bytes of object 4 as /Length gives them,
// inflated when compressed (a zlib header, raw deflate, a 4-byte check).
std::string Content(const std::string &pdf)
{
    const std::string object = pdf.substr(pdf.find("\n4 0 obj\n") + 9);
    const std::size_t length = std::stoull(Between(object, "/Length ", " "));
    const std::string body = object.substr(object.find(">>\nstream\n") + 10, length);
    if (object.compare(object.find(">>\nstream\n") + 10 + length, 10, "\nendstream") != 0)
        return "the stream's length is wrong";
    if (Between(object, "<<", ">>").find("/Filter /FlateDecode") == std::string::npos)
        return body;
    const InflateResult inflated = Inflate(std::string_view(body).substr(2, body.size() - 6), 1 << 24);
    return inflated.status == InflateStatus::Done ? inflated.data : "malformed";
}

// A frame, a line and a Polish name: the drawing every test below reads.
std::string SampleDocument()
{
    PdfCanvas canvas(200, 150);
    canvas.SetPenColor(0x00808080u);
    canvas.SetPenWidth(6);
    canvas.Rectangle(0, 0, 200, 150);
    canvas.SetPenColor(0x00FF0000u);
    canvas.SetPenWidth(1);
    canvas.MoveTo(10, 20);
    canvas.LineTo(30, 20);
    canvas.LineTo(30, 40);
    canvas.DrawLabel(60, 60, 20, 14, "Ią(\\)\x1b\xE2\x82\xAC\xE4\xB8\xAD", 0x000000FFu);
    return canvas.Document();
}

// Every object's offset in the cross-reference table is where the object
// starts, and startxref points at the table: readers find objects by them.
TEST(PdfCanvasTest, CrossReferenceOffsetsPointAtTheObjects)
{
    const std::string pdf = SampleDocument();
    ASSERT_EQ(pdf.rfind("%PDF-1.4\n", 0), 0u);
    const std::size_t xref = std::strtoull(Between(pdf, "startxref\n", "\n%%EOF").c_str(), nullptr, 10);
    ASSERT_EQ(pdf.compare(xref, 5, "xref\n"), 0) << "startxref " << xref;
    const int size = std::stoi(Between(pdf, "/Size ", " "));
    // The catalog, the pages, the page, its content and the information;
    // Liberation's file and descriptor; its font by glyph number (the map
    // back to characters, the CID font, the font) and the one with codes
    // handed out for the missing ideograph (also a code-to-glyph table).
    ASSERT_EQ(size, 15);
    // Each entry is 20 bytes: a 10-digit offset, a 5-digit generation, n or f.
    const std::size_t entries = pdf.find('\n', xref + 5) + 1;
    ASSERT_EQ(pdf.substr(xref + 5, entries - xref - 5), "0 " + std::to_string(size) + "\n");
    EXPECT_EQ(pdf.substr(entries, 20), "0000000000 65535 f \n");
    for (int object = 1; object < size; ++object) {
        const std::string entry = pdf.substr(entries + 20 * static_cast<std::size_t>(object), 20);
        ASSERT_EQ(entry.substr(10), " 00000 n \n") << "entry " << object;
        const std::size_t offset = std::stoull(entry.substr(0, 10));
        const std::string header = std::to_string(object) + " 0 obj\n";
        EXPECT_EQ(pdf.compare(offset, header.size(), header), 0) << "object " << object << " at " << offset;
    }
    EXPECT_EQ(pdf.compare(entries + 20 * static_cast<std::size_t>(size), 8, "trailer\n"), 0);
}

TEST(PdfCanvasTest, ThePageIsTheSurfaceAt96DpiAndTheContentIsCompressed)
{
    const std::string pdf = SampleDocument();
    EXPECT_NE(pdf.find("/MediaBox [0 0 150 112.5]"), std::string::npos);
    const std::string stream = Content(pdf);
    EXPECT_NE(Between(pdf, "\n4 0 obj\n", "stream").find("/Filter /FlateDecode"), std::string::npos);
    // Pixels to points with y downwards, then the page's clip.
    EXPECT_EQ(stream.rfind("0.75 0 0 -0.75 0 112.5 cm\n0 0 200 150 re W n\n", 0), 0u) << stream;
}

TEST(PdfCanvasTest, StrokesAndFramesUseThePixelCentresAndPens)
{
    const std::string stream = Content(SampleDocument());
    // The 6-pixel frame: a white inside, then a square-cornered stroke on the edge.
    EXPECT_NE(stream.find("1 1 1 rg 0 0 200 150 re f\n0.501961 0.501961 0.501961 RG 6 w 2 J 0 j\n0 0 200 150 re S\n"),
              std::string::npos)
        << stream;
    // Blue lines from pixel centre to pixel centre, the pen set once.
    EXPECT_NE(stream.find("0 0 1 RG 1 w 1 J 1 j\n10.5 20.5 m 30.5 20.5 l S\n30.5 20.5 m 30.5 40.5 l S\n"),
              std::string::npos)
        << stream;
}

// Names are runs of two-byte codes in the embedded fonts, control
// characters left out, centred in their boxes by the fonts' own advances
// (Liberation Sans Bold's, the same as Helvetica-Bold's for these).
TEST(PdfCanvasTest, NamesAreCodesCentredInTheirBoxes)
{
    const std::string pdf = SampleDocument();
    const std::string text = Between(Content(pdf), "BT ", " ET");
    // I 278, a ogonek 556, ( 333, \ 278, ) 333, euro 556, and the box of the
    // ideograph neither font has, 365: 2699 thousandths of 13 px.
    const double width = 2699 * 13 / 1000.0;
    char start[100];
    std::snprintf(start, sizeof start, "1 0 0 rg 1 0 0 -1 %g 71.5 Tm /F1 13 Tf <", 60 + (20 - width) / 2);
    EXPECT_EQ(text.rfind(start, 0), 0u) << text;
    // Seven codes: six in Liberation by glyph number, then the first code
    // handed out in the font of missing glyphs.
    EXPECT_EQ(text.size() - std::string(start).size(), 6 * 4 + std::string("> Tj /F3 13 Tf <0001> Tj").size()) << text;
    EXPECT_NE(text.find("> Tj /F3 13 Tf <0001> Tj"), std::string::npos) << text;
    EXPECT_NE(pdf.find("/Subtype /Type0"), std::string::npos);
    EXPECT_NE(pdf.find("+LiberationSans-Bold /Encoding /Identity-H"), std::string::npos);
    EXPECT_EQ(pdf.find("DejaVuSans"), std::string::npos) << "a font with none of the page's glyphs is left out";
    EXPECT_NE(pdf.find("/Subtype /CIDFontType2"), std::string::npos);
    EXPECT_NE(pdf.find("/Filter /FlateDecode /Length1 "), std::string::npos);
}

// A drawing with no names carries no fonts.
TEST(PdfCanvasTest, APageWithoutNamesHasNoFonts)
{
    PdfCanvas canvas(40, 30);
    canvas.Rectangle(0, 0, 40, 30);
    canvas.DrawLabel(1, 1, 20, 14, "\x01\x7F\xC2\x85", 0);
    const std::string pdf = canvas.Document();
    EXPECT_EQ(pdf.find("/Font"), std::string::npos);
    EXPECT_EQ(Content(pdf).find("BT "), std::string::npos);
}

class TemporaryFolder
{
public:
    TemporaryFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "fazorys-pdf-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr)
            m_path = pattern;
    }
    ~TemporaryFolder()
    {
        if (!m_path.empty())
            std::filesystem::remove_all(m_path);
    }
    std::filesystem::path Path(const std::string &name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

// What a command prints on standard output, with standard error appended
// after a line "stderr:" when it prints any.
std::string Output(const std::string &command, const TemporaryFolder &folder)
{
    const std::string errors = folder.Path("stderr").string();
    std::string out;
    if (FILE *pipe = popen((command + " 2>'" + errors + "'").c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            out.append(buffer, n);
        pclose(pipe);
    }
    std::ifstream stream(errors, std::ios::binary);
    const std::string printed((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    return printed.empty() ? out : out + "stderr:" + printed;
}

void WriteFile(const std::filesystem::path &path, const std::string &bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Each name on a line of its own, in a box as wide as the placement gives it.
std::string NamesDocument(const std::vector<std::string> &names)
{
    PdfCanvas canvas(400, 40 * static_cast<int>(names.size()) + 20);
    int y = 10;
    for (const std::string &name : names) {
        canvas.DrawLabel(20, y, 300, 14, name, 0x00000000u);
        y += 40;
    }
    return canvas.Document();
}

// Poppler's text of the names reads back every character as it was drawn:
// the program's own signs, Polish, Greek, Cyrillic, the Latin extensions, a
// character whose glyph also stands for another (the Greek question mark is
// the semicolon's), and characters neither font has, drawn as boxes.
TEST(PdfCanvasTest, PopplerReadsEveryNameBackAsItWasDrawn)
{
    const std::vector<std::string> names = {
        "U1 = 230.00\u22200.00\u00b0",
        "\u03c6 = \u221230.00\u00b0",
        "I\u0105\u0119",
        "\u0104\u0106\u0118\u0141\u0143\u00d3\u015a\u0179\u017b \u0107\u0142\u0144\u00f3\u015b\u017a\u017c",
        "\u0422\u043e\u043a",
        "\u0394\u03a9\u03bb\u03c9",
        "\u01c4\u0219\u021b\u0250 \u00e6\u00df\u0110",
        "a;b\u037e",
        "\u4e2d\u6587 \u4e2d",
        "x\U0001F600y",
    };
    TemporaryFolder folder;
    WriteFile(folder.Path("names.pdf"), NamesDocument(names));
    // One line each (poppler ends the page with an empty line).
    std::string expected;
    for (const std::string &name : names)
        expected += name + "\n";
    expected += "\n";
    EXPECT_EQ(Output("pdftotext -enc UTF-8 -nopgbrk '" + folder.Path("names.pdf").string() + "' -", folder), expected);
}

// The glyph poppler draws for one character alone, as a PGM of its pixels.
std::string Rendered(const std::string &name, const TemporaryFolder &folder)
{
    const std::filesystem::path pdf = folder.Path("one.pdf");
    PdfCanvas canvas(40, 24);
    canvas.DrawLabel(0, 5, 40, 14, name, 0x00000000u);
    WriteFile(pdf, canvas.Document());
    return Output("pdftoppm -gray -r 192 -singlefile '" + pdf.string() + "'", folder);
}

// The embedded fonts carry the outlines of the characters they cover (each
// drawn as itself, none as the box of a missing glyph), and poppler reads
// them without a complaint.
TEST(PdfCanvasTest, CoveredCharactersDrawTheirOwnGlyphs)
{
    TemporaryFolder folder;
    const std::string box = Rendered("\u4e2d", folder);
    const std::string blank = Rendered(" ", folder);
    ASSERT_EQ(box.find("stderr:"), std::string::npos) << box;
    ASSERT_NE(box, blank) << "the box of a missing glyph is drawn";
    std::vector<std::string> seen;
    for (const char *character :
         {"A", "\u0105", "\u00b0", "\u03c6", "\u2212", "\u0416", "\u2220", "\u01c4", ";", "\u037e"}) {
        SCOPED_TRACE(character);
        const std::string image = Rendered(character, folder);
        EXPECT_EQ(image.find("stderr:"), std::string::npos) << image;
        EXPECT_NE(image, box);
        EXPECT_NE(image, blank);
        seen.push_back(image);
    }
    // Distinct characters draw distinct glyphs; the Greek question mark is
    // the semicolon's glyph.
    for (std::size_t i = 0; i + 2 < seen.size(); ++i)
        for (std::size_t j = i + 1; j + 1 < seen.size(); ++j)
            EXPECT_NE(seen[i], seen[j]) << i << " and " << j;
    EXPECT_EQ(seen[seen.size() - 2], seen.back());
}

// A subset keeps every glyph's number and advance, and only the outlines
// asked for (with .notdef and the parts of composite glyphs).
TEST(PdfFontsTest, ASubsetKeepsTheNumbersAndOnlyTheOutlinesAskedFor)
{
    const PdfFontProgram &font = kPdfFontPrograms[0];
    const PdfFontCharacter *aogonek = FindPdfFontCharacter(U'\u0105');
    ASSERT_NE(aogonek, nullptr);
    ASSERT_EQ(aogonek->font, 0);
    ASSERT_EQ(FindPdfFontCharacter(U'\u2220')->font, 1) << "the angle comes from DejaVu";
    EXPECT_EQ(FindPdfFontCharacter(U'\u4e2d'), nullptr);
    const std::string whole = PdfFontSubset(font, {});
    const std::string some = PdfFontSubset(font, {aogonek->glyph});
    // The tables besides the outlines: a small fraction of the font.
    EXPECT_LT(whole.size(), font.glyf.size() / 4);
    EXPECT_GT(some.size(), whole.size());
    EXPECT_LT(some.size(), whole.size() + 400) << "more than one letter and its parts";
    // Nine tables (search range 128, selector 3, shift 16), and the whole
    // file sums to B1B0AFBA.
    ASSERT_EQ(some.compare(0, 12, std::string("\0\1\0\0\0\x09\0\x80\0\3\0\x10", 12)), 0);
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < some.size(); i += 4) {
        std::uint32_t word = 0;
        for (std::size_t k = 0; k < 4; ++k)
            word = (word << 8) | (i + k < some.size() ? static_cast<unsigned char>(some[i + k]) : 0u);
        sum += word;
    }
    EXPECT_EQ(sum, 0xB1B0AFBAu);
}

} // namespace
} // namespace fazorys
