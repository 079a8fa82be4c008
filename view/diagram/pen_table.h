#pragma once

#include "view/canvas.h"

#include <array>

namespace fazorys {

// One pen style: a colour 0x00BBGGRR and a width in pixels.
struct PenStyle
{
    PenColor color;
    int width;
};

enum PenIndex : int {
    PenFrame = 0,
    PenAxis = 1,
    PenGrid = 2,
    PenVoltage = 3,
    PenCurrent = 4,
};

// The five pens of both drawing surfaces.
inline constexpr std::array<PenStyle, 5> PenTable = {{
    {0x00808080, 6}, // frame: gray
    {0x00000000, 1}, // axes, arrowheads and ticks: black
    {0x00FFE0E0, 1}, // grid: light blue
    {0x00FF0000, 3}, // voltages: blue
    {0x000000FF, 3}, // currents: red
}};

// Sets the canvas pen's colour, then its width, from a PenTable entry.
inline void SelectPen(Canvas &canvas, int index)
{
    const PenStyle &pen = PenTable.at(static_cast<std::size_t>(index));
    canvas.SetPenColor(pen.color);
    canvas.SetPenWidth(pen.width);
}

// Axis arrowheads on both surfaces.
inline constexpr int axisArrowLength = 12;
inline constexpr int axisArrowHalfWidth = 2;

// The border kept free on the sides of both drawing surfaces.
inline constexpr int kPlotMargin = 20;

} // namespace fazorys
