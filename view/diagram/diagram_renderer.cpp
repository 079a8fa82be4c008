#include "view/diagram/diagram_renderer.h"

#include "text/errors.h"
#include "text/number_text.h"
#include "view/clipped_path.h"

#include <cmath>

namespace fazorys {

DiagramPainter::DiagramPainter(Canvas &canvas, const DiagramSettings &settings)
    : m_canvas(canvas)
    , m_settings(settings)
{
    m_geometry.width = settings.width;
    m_geometry.height = settings.height;
    m_geometry.centerX = settings.width / 2;
    m_geometry.centerY = settings.height / 2;
    m_geometry.margin = settings.plotMargin;
    m_geometry.gridStep = settings.gridStep;
}

void DiagramPainter::SelectDiagramPen(int index)
{
    SelectPen(m_canvas, index);
}

void DiagramPainter::DrawDiagramGrid()
{
    SelectDiagramPen(PenGrid);
    const auto &g = m_geometry;
    // A step below 1 would never advance: no grid then.
    if (g.gridStep < 1)
        return;
    // Lines go out from the centre in pairs; only the increasing one is
    // tested against the margin. 64-bit counters, so no step can wrap.
    const long long s = g.gridStep;
    for (long long a = g.centerX, b = g.centerX; a < g.width - g.margin; a += s, b -= s) {
        m_canvas.MoveTo(static_cast<int>(a), g.margin);
        m_canvas.LineTo(static_cast<int>(a), g.height - g.margin);
        m_canvas.MoveTo(static_cast<int>(b), g.margin);
        m_canvas.LineTo(static_cast<int>(b), g.height - g.margin);
    }
    for (long long c = g.centerY, d = g.centerY; c < g.height - g.margin; c += s, d -= s) {
        m_canvas.MoveTo(g.margin, static_cast<int>(c));
        m_canvas.LineTo(g.width - g.margin, static_cast<int>(c));
        m_canvas.MoveTo(g.margin, static_cast<int>(d));
        m_canvas.LineTo(g.width - g.margin, static_cast<int>(d));
    }
}

void DiagramPainter::DrawDiagramAxes()
{
    SelectDiagramPen(PenAxis);
    const auto &g = m_geometry;
    const int right = g.width - g.margin;
    m_canvas.MoveTo(g.margin, g.centerY);
    m_canvas.LineTo(right, g.centerY);
    m_canvas.LineTo(right - axisArrowLength, g.centerY - axisArrowHalfWidth);
    m_canvas.LineTo(right - axisArrowLength, g.centerY + axisArrowHalfWidth);
    m_canvas.LineTo(right, g.centerY);

    const int top = g.margin;
    m_canvas.MoveTo(g.centerX, g.height - g.margin);
    m_canvas.LineTo(g.centerX, top);
    m_canvas.LineTo(g.centerX - axisArrowHalfWidth, top + axisArrowLength);
    m_canvas.LineTo(g.centerX + axisArrowHalfWidth, top + axisArrowLength);
    m_canvas.LineTo(g.centerX, top);
}

void DiagramPainter::DrawVectorArrow(const VectorRecord &record)
{
    // The arrowhead follows the stored angle, not re and im.
    const long double radians = record.angle * kDegreesToRadians;
    const bool inRange = std::fabs(radians) < 0x1p63L;
    const double cA = inRange ? static_cast<double>(std::cos(radians)) : 0.0;
    const double sA = inRange ? static_cast<double>(std::sin(radians)) : 0.0;

    // The scale of the phasor's kind is read afresh for every phasor; its pen
    // is selected before 1 / scale is formed.
    double scale;
    if (record.kind == Voltage) {
        scale = TextToDouble(m_settings.scaleU, m_settings.decimalSeparator);
        SelectDiagramPen(PenVoltage);
    } else {
        scale = TextToDouble(m_settings.scaleI, m_settings.decimalSeparator);
        SelectDiagramPen(PenCurrent);
    }
    if (scale == 0)
        throw ZeroDivideError();
    const long double k = 1.0L / scale;
    const long double s = m_geometry.gridStep;

    const long double ox = RoundHalfEven(k * record.originX * s);
    const long double oy = -RoundHalfEven(k * record.originY * s);
    const long double vx = RoundHalfEven(k * record.re * s);
    const long double vy = -RoundHalfEven(k * record.im * s);

    const long double sx = m_geometry.centerX + ox;
    const long double sy = m_geometry.centerY + oy;
    const long double tx = sx + vx;
    const long double ty = sy + vy;
    const long double L = arrowLength, Hw = arrowHalfWidth;
    const long double c = cA, n = sA;

    m_arrows.push_back({sx, sy, tx, ty, record.name, record.kind == Voltage ? PenTable[PenVoltage].color
                                                                            : PenTable[PenCurrent].color});
    ClippedPath path(m_canvas, m_geometry.width, m_geometry.height);
    path.MoveTo(sx, sy);
    path.LineTo(tx, ty);
    path.LineTo(tx - RoundHalfEven(L * c + Hw * n), ty + RoundHalfEven(L * n - Hw * c));
    path.LineTo(tx - RoundHalfEven(L * c - Hw * n), ty + RoundHalfEven(L * n + Hw * c));
    path.LineTo(tx, ty);
}

void AppendListingLines(const VectorRecord &record, const std::string &separator, std::vector<std::string> &listing)
{
    listing.push_back(record.name + "=");
    listing.push_back("(" + FormatFixed2(record.re, separator) + "," + FormatFixed2(record.im, separator) + ")");
    listing.push_back(FormatFixed2(record.magnitude, separator) + "* e^j " + FormatFixed2(record.angle, separator));
}

void RedrawDiagram(const VectorTable &table, const DiagramSettings &settings, Canvas &canvas,
                   std::vector<std::string> &listing)
{
    DiagramPainter painter(canvas, settings);
    const DiagramGeometry &g = painter.geometry();
    painter.SelectDiagramPen(PenFrame);
    canvas.Rectangle(0, 0, g.width, g.height);
    if (settings.grid)
        painter.DrawDiagramGrid();
    if (settings.axes)
        painter.DrawDiagramAxes();
    listing.clear();
    // Names go over every arrow drawn, also when the repaint stops early.
    const auto drawLabels = [&] {
        if (!settings.labels)
            return;
        for (const PlacedLabel &label : PlaceLabels(painter.arrows(), g.width, g.height))
            canvas.DrawLabel(label.x, label.y, label.width, label.height, label.text, label.color);
    };
    try {
        for (int slot = 1; slot <= MaxVectors; ++slot) {
            const VectorRecord &record = table[slot];
            if (record.active == 0)
                continue;
            painter.DrawVectorArrow(record);
            AppendListingLines(record, settings.decimalSeparator, listing);
        }
    } catch (...) {
        drawLabels();
        throw;
    }
    drawLabels();
}

} // namespace fazorys
