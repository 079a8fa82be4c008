/*
 * Turns canvas calls into SVG markup, appended in call order to one body string, so later shapes
 * paint over earlier ones. Visible lines share a group that carries the pen's colour and width; it
 * opens at the first line that needs it and closes when the pen changes or a frame or name is
 * written. Frames and names carry their own paint attributes and stand outside such groups.
 * Document wraps the body gathered so far in the page header and closing tag.
 */
#include "view/svg_canvas.h"

#include "text/utf8.h"
#include "view/vector_geometry.h"

#include <algorithm>
#include <cstdint>

namespace fazorys {

namespace {

// "#rrggbb" of a pen colour stored as 0x00BBGGRR.
std::string HexColor(PenColor color)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text = "#";
    // Red sits in the lowest byte, so it is written first: 0x000000FF gives "#ff0000".
    for (int shift : {0, 8, 16}) {
        const unsigned byte = (color >> shift) & 0xFFu;
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0xFu];
    }
    return text;
}

bool AllowedInXml(char32_t code)
{
    return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
        (code >= 0xE000 && code <= 0xFFFD) || code >= 0x10000;
}

} // namespace

std::string XmlEscaped(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        char32_t code = 0;
        const std::size_t length = DecodeCharacter(text, code);
        // Length 0 means no character could be decoded: dropping a single byte lets decoding
        // resume at the next one and keeps the loop advancing.
        if (length == 0) {
            text.remove_prefix(1);
            continue;
        }
        if (AllowedInXml(code)) {
            switch (code) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                out.append(text.substr(0, length));
            }
        }
        text.remove_prefix(length);
    }
    return out;
}

SvgCanvas::SvgCanvas(int width, int height)
    : m_width(std::max(width, 0))
    , m_height(std::max(height, 0))
{
}

std::string SvgCanvas::Document() const
{
    const std::string width = std::to_string(m_width);
    const std::string height = std::to_string(m_height);
    std::string document = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
                           "<svg width=\"" +
        width + "\" height=\"" + height + "\" viewBox=\"0 0 " + width + " " + height +
        "\" xmlns=\"http://www.w3.org/2000/svg\" version=\"1.2\" baseProfile=\"tiny\">\n"
        "<title>Fazorys</title>\n";
    document += m_body;
    // Closes an open group in the returned copy only; the body and the flag stay as they are, so
    // later lines still join that group.
    if (m_strokesOpen)
        document += "</g>\n";
    document += "</svg>\n";
    return document;
}

void SvgCanvas::SetPenColor(PenColor color)
{
    // The open group already states the old colour, so it must end before the colour changes.
    // Setting the same colour again keeps the group.
    if (color != m_color)
        EndStrokes();
    m_color = color;
}

void SvgCanvas::SetPenWidth(int width)
{
    // Clamped before the comparison, so asking for width 0 while the pen is 1 does not split the
    // group.
    width = std::max(width, 1);
    if (width != m_penWidth)
        EndStrokes();
    m_penWidth = width;
}

void SvgCanvas::MoveTo(int x, int y)
{
    m_curX = x;
    m_curY = y;
}

void SvgCanvas::BeginStrokes()
{
    if (m_strokesOpen)
        return;
    m_body += "<g fill=\"none\" stroke=\"" + HexColor(m_color) + "\" stroke-width=\"" + std::to_string(m_penWidth) +
        "\" stroke-linecap=\"round\" stroke-linejoin=\"round\">\n";
    m_strokesOpen = true;
}

void SvgCanvas::EndStrokes()
{
    if (!m_strokesOpen)
        return;
    m_body += "</g>\n";
    m_strokesOpen = false;
}

void SvgCanvas::LineTo(int x, int y)
{
    const std::optional<VectorLine> line = VisibleLine(m_curX, m_curY, x, y, m_penWidth, m_width, m_height);
    // The position moves even when nothing is visible, so the next segment starts at the right
    // point.
    m_curX = x;
    m_curY = y;
    if (!line)
        return;
    // Each segment is a path of its own, as the painter strokes each line on
    // its own: joined, anti-aliased edges would blend differently.
    BeginStrokes();
    m_body += "<path d=\"M";
    AppendCoordinate(m_body, line->x0);
    m_body += ' ';
    AppendCoordinate(m_body, line->y0);
    m_body += 'L';
    AppendCoordinate(m_body, line->x1);
    m_body += ' ';
    AppendCoordinate(m_body, line->y1);
    m_body += "\"/>\n";
}

void SvgCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    const std::optional<VectorFrame> frame = FrameOf(x1, y1, x2, y2, m_penWidth, m_width, m_height);
    if (!frame)
        return;
    EndStrokes();
    // Leaves the tag unfinished; each caller appends its own fill and stroke and closes it.
    const auto rect = [this](double left, double top, double right, double bottom) {
        m_body += "<rect x=\"";
        AppendCoordinate(m_body, left);
        m_body += "\" y=\"";
        AppendCoordinate(m_body, top);
        m_body += "\" width=\"";
        AppendCoordinate(m_body, right - left);
        m_body += "\" height=\"";
        AppendCoordinate(m_body, bottom - top);
        m_body += '"';
    };
    rect(frame->left, frame->top, frame->right, frame->bottom);
    m_body += " fill=\"#ffffff\" stroke=\"none\"/>\n";
    // The stroke goes over the white fill. With pen width 1, a rectangle (0, 0)-(100, 50) within
    // the page fills 100 x 50 and strokes a path from (0.5, 0.5), 99 x 49.
    rect(frame->strokeLeft, frame->strokeTop, frame->strokeRight, frame->strokeBottom);
    m_body += " fill=\"none\" stroke=\"" + HexColor(m_color) + "\" stroke-width=\"" + std::to_string(m_penWidth) +
        "\" stroke-linecap=\"square\" stroke-linejoin=\"miter\" stroke-miterlimit=\"2\"/>\n";
}

void SvgCanvas::DrawLabel(int x, int y, int width, int height, std::string_view text, PenColor color)
{
    EndStrokes();
    m_body += "<text x=\"";
    // The anchor is the middle of the text, hence the box's centre; dividing by 2.0 keeps the half
    // pixel of an odd width: x 10, width 25 gives 22.5.
    AppendCoordinate(m_body, x + width / 2.0);
    m_body += "\" y=\"";
    AppendCoordinate(m_body, LabelBaseline(y, height));
    m_body += "\" fill=\"" + HexColor(color) + "\" stroke=\"none\" xml:space=\"preserve\" text-anchor=\"middle\"" +
        " font-family=\"Liberation Sans\" font-size=\"" + std::to_string(kLabelFontPixels) + "\" font-weight=\"700\">" +
        XmlEscaped(text) + "</text>\n";
}

} // namespace fazorys
