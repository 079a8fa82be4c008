#pragma once

#include "model/command_interpreter.h"
#include "recording_canvas.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <vector>

namespace fazorys::testing_support {

// The pens as renderer tests see them.
inline constexpr PenColor kGray = 0x808080, kBlack = 0, kGridBlue = 0xFFE0E0, kBlue = 0xFF0000, kRed = 0x0000FF;

// A table built by running command lines; C is answered Yes.
template <typename Lines>
VectorTable TableOf(const Lines &lines, const char *separator = ".")
{
    class Host : public CommandHost
    {
        bool ConfirmClear() override { return true; }
        void ClearLog() override {}
    } host;
    VectorTable table;
    for (const char *line : lines)
        ExecuteCommand(table, line, separator, host);
    return table;
}

inline VectorTable TableOf(std::initializer_list<const char *> lines, const char *separator = ".")
{
    return TableOf<std::initializer_list<const char *>>(lines, separator);
}

// The recorded steps drawn with one pen colour.
inline std::vector<RecordingCanvas::Step> StepsWithPen(const std::vector<RecordingCanvas::Step> &steps, PenColor color)
{
    std::vector<RecordingCanvas::Step> out;
    std::copy_if(steps.begin(), steps.end(), std::back_inserter(out), [&](const auto &s) { return s.color == color; });
    return out;
}

} // namespace fazorys::testing_support
