#pragma once

#include "model/command_note.h"
#include "model/vector_table.h"
#include "view/diagram/diagram_renderer.h"

#include <string>
#include <vector>

namespace fazorys {

// The active phasors whose arrow leaves the picture at the scales in force:
// the fit's own test, a start or a tip beyond the margins. A kind whose
// scale text does not convert, or is zero, is not looked at (the repaint
// reports it).
struct PhasorsOutside
{
    std::vector<std::string> names; // in slot order
    bool fitBringsThemIn = false;   // "Dopasuj skale" puts every arrow inside

    bool operator==(const PhasorsOutside &) const = default;
};

PhasorsOutside FindPhasorsOutside(const VectorTable &table, const DiagramSettings &settings);

// The status line under the panel: what the last command did where the
// program is otherwise silent, and the phasors outside the picture, with
// "Dopasuj skale" offered when it helps. Empty when there is nothing to say.
struct StatusLine
{
    std::string text; // one sentence a line
    bool offersFit = false;

    bool operator==(const StatusLine &) const = default;
};

StatusLine FormStatusLine(const CommandNote &note, const PhasorsOutside &outside, const Catalog &catalog);

// The words of the button the status line offers.
std::string FitButtonText(const Catalog &catalog);

} // namespace fazorys
