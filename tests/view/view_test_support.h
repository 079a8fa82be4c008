#pragma once

#include "model/command_interpreter.h"
#include "recording_canvas.h"
#include "view/raster/raster_canvas.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <vector>

namespace fazorys::testing_support {

// The pens as renderer tests see them.
inline constexpr PenColor kGray = 0x808080, kBlack = 0, kGridBlue = 0xFFE0E0, kBlue = 0xFF0000, kRed = 0x0000FF;

// A table built by running command lines; C is answered Yes.
template <typename Lines> VectorTable TableOf(const Lines &lines, const char *separator = ".")
{
    class Host : public CommandHost
    {
        bool ConfirmClear() override { return true; }
        void ClearLog() override { }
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

// A raster surface of exactly width x height pixels between two runs of
// guard pixels: a repaint that writes outside its surface changes a guard.
class GuardedSurface
{
public:
    GuardedSurface(int width, int height)
        : m_pixels(2 * kGuard + static_cast<std::size_t>(width) * static_cast<std::size_t>(height), kGuardValue)
        , m_canvas(m_pixels.data() + kGuard, width, height, width)
    {
    }
    RasterCanvas &canvas() { return m_canvas; }
    bool GuardsIntact() const
    {
        const auto intact = [](auto begin, auto end) {
            return std::all_of(begin, end, [](std::uint32_t p) { return p == kGuardValue; });
        };
        return intact(m_pixels.begin(), m_pixels.begin() + kGuard) && intact(m_pixels.end() - kGuard, m_pixels.end());
    }

private:
    static constexpr std::size_t kGuard = 4096;
    static constexpr std::uint32_t kGuardValue = 0x12345678;
    std::vector<std::uint32_t> m_pixels;
    RasterCanvas m_canvas;
};

} // namespace fazorys::testing_support
