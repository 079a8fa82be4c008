#include "view/pdf_canvas.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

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
    ASSERT_EQ(size, 8);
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

TEST(PdfCanvasTest, ThePageIsTheSurfaceAt96DpiAndTheStreamLengthIsExact)
{
    const std::string pdf = SampleDocument();
    EXPECT_NE(pdf.find("/MediaBox [0 0 150 112.5]"), std::string::npos);
    const std::size_t length = std::stoull(Between(pdf, "/Length ", " >>\nstream\n"));
    const std::string stream = Between(pdf, ">>\nstream\n", "endstream");
    EXPECT_EQ(stream.size(), length);
    // Pixels to points with y downwards, then the page's clip.
    EXPECT_EQ(stream.rfind("0.75 0 0 -0.75 0 112.5 cm\n0 0 200 150 re W n\n", 0), 0u) << stream;
}

TEST(PdfCanvasTest, StrokesAndFramesUseThePixelCentresAndPens)
{
    const std::string stream = Between(SampleDocument(), "stream\n", "endstream");
    // The 6-pixel frame: a white inside, then a square-cornered stroke on the edge.
    EXPECT_NE(stream.find("1 1 1 rg 0 0 200 150 re f\n0.501961 0.501961 0.501961 RG 6 w 2 J 0 j\n0 0 200 150 re S\n"),
              std::string::npos)
        << stream;
    // Blue lines from pixel centre to pixel centre, the pen set once.
    EXPECT_NE(stream.find("0 0 1 RG 1 w 1 J 1 j\n10.5 20.5 m 30.5 20.5 l S\n30.5 20.5 m 30.5 40.5 l S\n"),
              std::string::npos)
        << stream;
}

// Names are Windows-1250 bytes in Helvetica-Bold, with the delimiters
// escaped, control characters left out and what the code page lacks as "?";
// the encoding names the Central European glyphs.
TEST(PdfCanvasTest, NamesAreWindows1250TextCentredInTheirBoxes)
{
    const std::string pdf = SampleDocument();
    const std::string text = Between(pdf, "BT ", " ET");
    // I 278, ogonek a 556, ( 333, \ 278, ) 333, euro 556, ? 611: 2945 thousandths of 13 px.
    const double width = 2945 * 13 / 1000.0;
    char expected[200];
    std::snprintf(expected, sizeof expected, "/F1 13 Tf 1 0 0 rg 1 0 0 -1 %g 71.5 Tm (I\\271\\(\\\\\\)\\200?) Tj",
                  60 + (20 - width) / 2);
    EXPECT_EQ(text, expected);
    EXPECT_NE(pdf.find("/BaseFont /Helvetica-Bold /Encoding 6 0 R"), std::string::npos);
    const std::string differences = Between(pdf, "/Differences [128 ", "]");
    EXPECT_NE(differences.find("/Lslash /currency /Aogonek"), std::string::npos);
    EXPECT_NE(differences.find("/lslash /acute /mu /paragraph /periodcentered /cedilla /aogonek"), std::string::npos);
}

} // namespace
} // namespace fazorys
