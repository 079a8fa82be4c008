#pragma once

#include "app/gui/picture_export.h"
#include "model/vector_table.h"
#include "view/qt/image_canvas.h"
#include "view/waveform/waveform_renderer.h"

#include <QWidget>

#include <functional>

class QAction;
class QScreen;

namespace fazorys {

class DiagramView;

// The time-waveform tool window. Its picture is a snapshot: it is repainted
// only by RedrawWaveforms (the main window's button) and by its own resize.
class TForm3 : public QWidget
{
    Q_OBJECT

public:
    // `inputs` gives the grid step text, the scale texts and the separator as
    // they stand at each repaint.
    TForm3(const VectorTable &table, std::function<WaveformSettings()> inputs, QWidget *parent = nullptr);

    DiagramView *ws = nullptr;
    // The picture's menu: "Eksportuj obraz…" and "Kopiuj obraz".
    QAction *exportAction = nullptr;
    QAction *copyAction = nullptr;

    // Places the window inside `screen` before it opens the first time: the
    // designed place and size where they fit. Later opens keep where it was.
    void PlaceOnFirstShow(QScreen *screen);

    // Repaints the whole surface; throws as the renderer does, leaving what
    // was drawn before the error.
    void RedrawWaveforms();

    // Repaints the picture's table and settings at another instant: a frame
    // of the animation. Nothing while the window is hidden.
    void ShowPhase(const PhaseView &phase);

    // Repaints for the new size; an error shows the error box.
    void FormResize();

    // The context menu of the picture: "Eksportuj obraz…" and "Kopiuj obraz".
    void ExportWaveforms();
    void CopyWaveforms();
    void setExportChooser(std::function<ExportChoice()> choose) { m_chooseExport = std::move(choose); }

    // The settings of the picture shown (its size among them).
    const WaveformSettings &paintedSettings() const { return m_paintedSettings; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // The title and the menu in the language in force.
    void Retranslate();

    const VectorTable &m_table;
    std::function<WaveformSettings()> m_inputs;
    ImageCanvas m_canvas{0, 0};
    VectorTable m_paintedTable; // what the picture shows
    WaveformSettings m_paintedSettings;
    std::function<ExportChoice()> m_chooseExport;
    bool m_resizePending = false;
    bool m_placed = false;
};

} // namespace fazorys
