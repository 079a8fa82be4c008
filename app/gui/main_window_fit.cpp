// The scales fitted to the phasors, from the diagram's menu.
#include "app/gui/main_window.h"

#include "app/gui/qt_text.h"
#include "app/gui/up_down.h"
#include "view/diagram/fit_scales.h"

#include <QLineEdit>

namespace fazorys {

// Fits the voltage and current scales to the session's phasors and redraws, all within one undo
// step.
void TForm1::FitScales()
{
    Guarded([this] {
        RecordStep(UndoHistory::kNoMerge, [this] {
            m_session.ClearNote();
            const FittedScales fitted = FitDiagramScales(m_session.table(), CurrentSettings());
            // A scale with no fitted value is left as it was; otherwise the up-down and the text
            // box are set together so that they agree.
            if (fitted.voltage) {
                UpDown1->setPosition(fitted.voltage->position);
                skalau->setText(FromUtf8(fitted.voltage->text));
            }
            if (fitted.current) {
                UpDown2->setPosition(fitted.current->position);
                skalai->setText(FromUtf8(fitted.current->text));
            }
            RedrawDiagram();
        });
    });
}

} // namespace fazorys
