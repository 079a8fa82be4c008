// The AC lesson's items of the diagram's menu: peak or RMS values,
// "Obliczenia" (the calculations' window) and "Układ trójfazowy…".
#include "app/gui/main_window.h"

#include "app/gui/calculations_window.h"
#include "app/gui/diagram_view.h"
#include "app/gui/three_phase_dialog.h"
#include "model/three_phase.h"
#include "text/errors.h"

#include <QAction>
#include <QActionGroup>

namespace fazorys {

void TForm1::BuildCalculationActions()
{
    m_chooseThreePhase = [this](const std::string &separator) { return AskThreePhaseSet(this, separator); };
    auto *separator = new QAction(this);
    separator->setSeparator(true);
    auto *group = new QActionGroup(this);
    group->setExclusive(true);
    // Their texts are put in by Retranslate.
    peakAction = new QAction(group);
    rmsAction = new QAction(group);
    for (QAction *action : {peakAction, rmsAction})
        action->setCheckable(true);
    peakAction->setChecked(true);
    calculationsAction = new QAction(this);
    threePhaseAction = new QAction(this);
    for (QAction *action : {separator, peakAction, rmsAction, calculationsAction, threePhaseAction})
        w->addAction(action);
    connect(peakAction, &QAction::triggered, this, [this] { ChooseValues(PhasorValues::Peak); });
    connect(rmsAction, &QAction::triggered, this, [this] { ChooseValues(PhasorValues::Rms); });
    connect(calculationsAction, &QAction::triggered, this, [this] { ShowCalculations(); });
    connect(threePhaseAction, &QAction::triggered, this, [this] { AddThreePhaseSet(); });

    // A tool window of its own, as the waveforms' (see TForm3).
    Form4 = new CalculationsWindow();
}

PhasorValues TForm1::values() const
{
    return m_values;
}

void TForm1::SetValues(PhasorValues values)
{
    m_values = values;
    (values == PhasorValues::Rms ? rmsAction : peakAction)->setChecked(true);
}

void TForm1::ChooseValues(PhasorValues values)
{
    Guarded([this, values] {
        RecordStep(UndoHistory::kNoMerge, [this, values] {
            SetValues(values);
            RedrawDiagram();
        });
    });
}

void TForm1::ShowCalculations()
{
    Form4->PlaceOnFirstShow(screen());
    Form4->show();
    Form4->ShowDiagramState(m_paintedTable.table(), m_paintedSettings);
    Form4->raise();
    Form4->activateWindow();
}

void TForm1::AddThreePhaseSet()
{
    Guarded([this] {
        const std::optional<ThreePhaseSet> set = m_chooseThreePhase(m_separator);
        if (!set)
            return;
        const std::vector<std::string> lines = ThreePhaseLines(*set, m_separator);
        RecordStep(UndoHistory::kNoMerge, [&] {
            // As if typed, one line after another; an error stops at its line,
            // and the diagram shows the lines before it.
            try {
                for (const std::string &line : lines)
                    m_session.RunTypedLine(line);
            } catch (const FazorysError &) {
                ShowLog();
                RedrawDiagram();
                throw;
            }
            ShowLog();
            RedrawDiagram();
        });
    });
}

} // namespace fazorys
