/*
 * Stores canvas calls as plain values that a test can compare with expected ones. The pen setters
 * only change the current colour and width; each later primitive copies them into its step. Move
 * and Line build expected steps, and the stream operator makes mismatches readable.
 */
#pragma once

#include "view/canvas.h"

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace fazorys::testing_support {

// Logs every primitive, with the pen in force, so renderer tests can assert
// exact coordinates without an image.
class RecordingCanvas : public Canvas
{
public:
    enum class Op { Move, Line, Rect };
    struct Step
    {
        Op op;
        // Unused coordinates are stored as zero, here and in the helpers below, so the defaulted
        // comparison works for them too.
        int x1, y1, x2, y2; // Move/Line use x1, y1 only
        PenColor color;
        int width;
        bool operator==(const Step &) const = default;
    };

    void SetPenColor(PenColor color) override { m_color = color; }
    void SetPenWidth(int width) override { m_width = width; }
    void MoveTo(int x, int y) override { steps.push_back({Op::Move, x, y, 0, 0, m_color, m_width}); }
    void LineTo(int x, int y) override { steps.push_back({Op::Line, x, y, 0, 0, m_color, m_width}); }
    void Rectangle(int x1, int y1, int x2, int y2) override
    {
        steps.push_back({Op::Rect, x1, y1, x2, y2, m_color, m_width});
    }

    void DrawLabel(int x, int y, int width, int height, std::string_view text, PenColor color) override
    {
        // The text is copied because a view may not outlive the call. Labels have their own list,
        // so their order relative to steps is not recorded.
        labels.push_back({x, y, width, height, std::string(text), color});
    }

    struct Label
    {
        int x, y, width, height;
        std::string text;
        PenColor color;
    };

    std::vector<Step> steps;
    std::vector<Label> labels;

private:
    // Unlikely start values expose drawing done before a pen was set.
    PenColor m_color = 0xDEADBEEF;
    int m_width = -1;
};

inline RecordingCanvas::Step Move(int x, int y, PenColor c, int w)
{
    return {RecordingCanvas::Op::Move, x, y, 0, 0, c, w};
}
inline RecordingCanvas::Step Line(int x, int y, PenColor c, int w)
{
    return {RecordingCanvas::Op::Line, x, y, 0, 0, c, w};
}

inline std::ostream &operator<<(std::ostream &os, const RecordingCanvas::Step &s)
{
    // Indexed by Op, so the order must follow the enum.
    static const char *names[] = {"Move", "Line", "Rect"};
    os << names[static_cast<int>(s.op)] << "(" << s.x1 << "," << s.y1;
    if (s.op == RecordingCanvas::Op::Rect)
        os << "," << s.x2 << "," << s.y2;
    return os << ") pen " << std::hex << s.color << std::dec << "/" << s.width;
}

} // namespace fazorys::testing_support
