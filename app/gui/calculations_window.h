#pragma once

#include "app/gui/picture_export.h"
#include "model/ac_quantities.h"
#include "model/vector_table.h"
#include "view/diagram/diagram_renderer.h"
#include "view/qt/image_canvas.h"
#include "view/triangles/triangles_renderer.h"

#include <QWidget>

#include <functional>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QScreen;

namespace fazorys {

class DiagramView;

// "Obliczenia": a tool window with the quantities' text of every marked
// voltage–current pair and, below it, the power and impedance triangles of
// the pair chosen in its list (the first at first). It shows the table and
// settings of the diagram's last repaint, each time ShowDiagramState is
// called while it is shown, and draws the triangles again at every resize.
class CalculationsWindow : public QWidget
{
    Q_OBJECT

public:
    explicit CalculationsWindow(QWidget *parent = nullptr);

    QPlainTextEdit *quantitiesText = nullptr;
    QComboBox *pairList = nullptr;
    QLabel *noPairLabel = nullptr; // shown in place of the rest while no pair is marked
    DiagramView *trianglesView = nullptr;
    QAction *exportAction = nullptr; // "Eksportuj obraz…" on the triangles
    void setExportChooser(std::function<ExportChoice()> choose) { m_chooseExport = std::move(choose); }

    // Places the window inside `screen` before it opens the first time.
    void PlaceOnFirstShow(QScreen *screen);

    // Takes the diagram's table and settings (the markers, peak or RMS values,
    // the separator, the words) and shows what follows from them.
    void ShowDiagramState(const VectorTable &table, const DiagramSettings &settings);

    // The pairs shown, in the markers' order, and the triangles' settings of
    // the picture shown.
    const std::vector<PairQuantities> &pairs() const { return m_pairs; }
    const TrianglesSettings &paintedSettings() const { return m_paintedSettings; }

    void ExportTriangles();

protected:
    void changeEvent(QEvent *event) override;

private:
    void Retranslate();
    // Draws the chosen pair's triangles at the picture's size.
    void RedrawPicture();

    VectorTable m_table; // the table the pairs' names are read from
    DiagramSettings m_settings;
    std::vector<PairQuantities> m_pairs;
    ImageCanvas m_canvas{0, 0};
    TrianglesSettings m_paintedSettings;
    std::function<ExportChoice()> m_chooseExport;
    bool m_placed = false;
};

} // namespace fazorys
