/*
 * Pins down the exact text the SVG writer produces, from its smallest parts up to a whole
 * document. Two tables feed names to XmlEscaped and numbers to AppendCoordinate. The last test
 * sends one sequence of calls to an SvgCanvas, whose pen and current point carry over between
 * calls, and compares Document() with a literal.
 */
#include "view/svg_canvas.h"
#include "view/vector_geometry.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace fazorys {
namespace {

// A broken sequence costs only its own bytes: the lone lead byte C3 goes, but the parenthesis
// after it stays. ED A0 80 would encode a surrogate, which UTF-8 forbids.
TEST(XmlEscapedTest, EscapesMarkupAndDropsWhatXmlCannotCarry)
{
    const struct
    {
        const char *name;
        // A std::string can take an explicit length; built from a bare literal, the NUL row would
        // end after its first letter.
        std::string text, escaped;
    } cases[] = {
        {"markup", "a<b>&\"c'", "a&lt;b&gt;&amp;&quot;c&apos;"},
        {"Polish letters kept", "Uąę Łź", "Uąę Łź"},
        {"control characters dropped", std::string("U\x1b]0;x\a\t\r\n", 10), "U]0;x\t\r\n"},
        {"NUL dropped", std::string("a\0b", 3), "ab"},
        {"malformed UTF-8 dropped", "a\xC3(\xFF\xED\xA0\x80z", "a(z"},
        {"overlong form dropped", "\xC0\xAFx", "x"},
        {"U+FFFE and U+FFFF dropped, astral kept", "\xEF\xBF\xBE\xEF\xBF\xBF\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        {"truncated sequence at the end", "ok\xE2\x82", "ok"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(XmlEscaped(c.text), c.escaped) << c.name;
}

// Digits count from the first significant one: 135.836387 keeps three decimals, 123456.7 none.
// Tiny values are written out where printf's %g would switch to an exponent.
TEST(AppendCoordinateTest, SixSignificantDigitsWithAFullStop)
{
    const struct
    {
        double value;
        const char *text;
    } cases[] = {{100.5, "100.5"},
                 {-5, "-5"},
                 {0, "0"},
                 {-0.0, "0"},
                 {135.836387, "135.836"},
                 {0.123456789, "0.123457"},
                 {-2.5e-3, "-0.0025"},
                 {123456.7, "123457"},
                 {10002.5, "10002.5"},
                 {-0.0000001, "-0.0000001"}};
    for (const auto &c : cases) {
        // AppendCoordinate adds to its argument, so each row starts from an empty string.
        std::string out;
        AppendCoordinate(out, c.value);
        EXPECT_EQ(out, c.text) << c.value;
    }
}

// The whole document of a small drawing: a frame of an odd and of an even
// width, two lines of one pen in one group, a zero-length line that draws
// nothing, a line cut at the page's edge and an escaped name.
TEST(SvgCanvasTest, WritesTheDrawingExactly)
{
    SvgCanvas canvas(40, 30);
    canvas.SetPenColor(0x00808080u);
    canvas.SetPenWidth(6);
    canvas.Rectangle(0, 0, 40, 30);
    canvas.SetPenWidth(1);
    canvas.SetPenColor(0x00FF0000u); // blue, stored as 0x00BBGGRR
    // The corners come with x reversed, 12 before 2, yet the fill must span 2 to 12. The one-pixel
    // outline sits half a pixel in, at 2.5 and 9 wide.
    canvas.Rectangle(12, 5, 2, 9);
    canvas.MoveTo(10, 20);
    canvas.LineTo(30, 20);
    canvas.LineTo(30, 20);
    canvas.LineTo(30, 5);
    canvas.SetPenColor(0x000000FFu);
    canvas.SetPenWidth(3);
    // Starts at 30,5, where the blue line ended: changing the pen opens a new group but keeps the
    // current point. The cut falls at x 45, far enough past the 40-wide page to hide the round cap
    // of radius 1.5.
    canvas.LineTo(INT_MAX, 5);
    // The text is anchored at the middle of its box, 4 + 20 / 2 = 14.
    canvas.DrawLabel(4, 6, 20, 14, "I<1>", 0x000000FFu);
    EXPECT_EQ(canvas.Document(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
              "<svg width=\"40\" height=\"30\" viewBox=\"0 0 40 30\" xmlns=\"http://www.w3.org/2000/svg\" "
              "version=\"1.2\" baseProfile=\"tiny\">\n"
              "<title>Fazorys</title>\n"
              "<rect x=\"0\" y=\"0\" width=\"40\" height=\"30\" fill=\"#ffffff\" stroke=\"none\"/>\n"
              "<rect x=\"0\" y=\"0\" width=\"40\" height=\"30\" fill=\"none\" stroke=\"#808080\" stroke-width=\"6\" "
              "stroke-linecap=\"square\" stroke-linejoin=\"miter\" stroke-miterlimit=\"2\"/>\n"
              "<rect x=\"2\" y=\"5\" width=\"10\" height=\"4\" fill=\"#ffffff\" stroke=\"none\"/>\n"
              "<rect x=\"2.5\" y=\"5.5\" width=\"9\" height=\"3\" fill=\"none\" stroke=\"#0000ff\" stroke-width=\"1\" "
              "stroke-linecap=\"square\" stroke-linejoin=\"miter\" stroke-miterlimit=\"2\"/>\n"
              "<g fill=\"none\" stroke=\"#0000ff\" stroke-width=\"1\" stroke-linecap=\"round\" "
              "stroke-linejoin=\"round\">\n"
              "<path d=\"M10.5 20.5L30.5 20.5\"/>\n"
              "<path d=\"M30.5 20.5L30.5 5.5\"/>\n"
              "</g>\n"
              "<g fill=\"none\" stroke=\"#ff0000\" stroke-width=\"3\" stroke-linecap=\"round\" "
              "stroke-linejoin=\"round\">\n"
              "<path d=\"M30.5 5.5L45 5.5\"/>\n"
              "</g>\n"
              "<text x=\"14\" y=\"17.5\" fill=\"#ff0000\" stroke=\"none\" xml:space=\"preserve\" "
              "text-anchor=\"middle\" font-family=\"Liberation Sans\" font-size=\"13\" "
              "font-weight=\"700\">I&lt;1&gt;</text>\n"
              "</svg>\n");
}

} // namespace
} // namespace fazorys
