// The angle markers the diagram's menu adds and clears.
#include "app/gui/main_window.h"

#include "app/gui/qt_text.h"

#include <QStringList>

namespace fazorys {

// Adds one angle marker, chosen from the names of the active vectors, or clears them all. Each
// change runs as an unmerged undo step and redraws the diagram; cancelling the choice records
// nothing.
void TForm1::MarkAngle()
{
    QStringList names;
    const VectorTable &table = m_session.table();
    for (int slot = 1; slot <= MaxVectors; ++slot) {
        if (table[slot].active != 0)
            names << FromUtf8(table[slot].name);
    }
    if (names.isEmpty())
        return;
    const std::optional<AngleMarker> marker = m_chooseAngle(names);
    if (!marker)
        return;
    Guarded([&] {
        RecordStep(UndoHistory::kNoMerge, [&] {
            if (AddAngleMarker(m_angleMarkers, *marker))
                RedrawDiagram();
        });
    });
}

void TForm1::ClearAngleMarkers()
{
    // Checked before RecordStep, so clearing an empty list leaves no undo step.
    if (m_angleMarkers.empty())
        return;
    Guarded([this] {
        RecordStep(UndoHistory::kNoMerge, [this] {
            m_angleMarkers.clear();
            RedrawDiagram();
        });
    });
}

} // namespace fazorys
