// The diagram as a picture file, as an animation and on the clipboard.
#include "app/gui/main_window.h"

#include "app/gui/diagram_view.h"
#include "app/gui/picture_export.h"
#include "app/gui/waveform_window.h"
#include "view/animation/animated_gif.h"
#include "view/qt/frame_labels.h"

#include <QApplication>
#include <QClipboard>

namespace fazorys {

// Exports the diagram as a picture or an animation, or copies it to the clipboard. Both exports
// draw anew from the last painted table and settings, while the clipboard takes the view's image.
void TForm1::ExportDiagram()
{
    const VectorTable table = m_paintedTable.table();
    DiagramSettings settings = m_paintedSettings;
    ExportPicture(this, m_chooseExport, settings.width, settings.height, [&](Canvas &canvas, double ratio) {
        std::vector<std::string> unused;
        // Set on the local copy, so the window's painted settings keep their own ratio.
        settings.pixelRatio = ratio;
        fazorys::RedrawDiagram(table, settings, canvas, unused);
    });
}

void TForm1::ExportAnimation()
{
    const VectorTable table = m_paintedTable.table();
    // The waveforms' settings are passed only while their window is visible.
    const AnimationChoice gif =
        ChooseAnimation(m_paintedSettings, Form3->isVisible() ? &Form3->paintedSettings() : nullptr, 1);
    fazorys::ExportAnimation(this, m_chooseAnimation, [&](const GifByteSink &sink) {
        WriteAnimatedGif(table, gif.diagram, gif.beside(), gif.frames, sink, PaintFrameLabels);
    });
}

void TForm1::CopyDiagram()
{
    // Paints a waiting change first, so that the copied image shows it.
    FlushPicture();
    QApplication::clipboard()->setImage(w->image());
}

} // namespace fazorys
