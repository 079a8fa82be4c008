#include "app/gui/waveform_window.h"

#include "app/gui/diagram_view.h"
#include "app/gui/message_boxes.h"

namespace fazorys {

TForm3::TForm3(const VectorTable &table, std::function<WaveformSettings()> inputs, QWidget *parent)
    : QWidget(parent, Qt::Tool)
    , m_table(table)
    , m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Przebiegi czasowe"));
    ws = new DiagramView(this);
    ws->setObjectName(QStringLiteral("ws"));
    // The design size: the first repaint comes before the window was ever
    // shown and laid out.
    resize(942, 822);
    ws->setGeometry(0, 0, 942, 822);
    move(748, 182);
}

void TForm3::RedrawWaveforms()
{
    WaveformSettings settings = m_inputs();
    settings.width = ws->width();
    settings.height = ws->height();
    if (m_canvas.image().size() != ws->size())
        m_canvas.resize(settings.width, settings.height);
    try {
        fazorys::RedrawWaveforms(m_table, settings, m_canvas);
    } catch (...) {
        ws->setImage(m_canvas.image());
        throw;
    }
    ws->setImage(m_canvas.image());
}

void TForm3::FormResize()
{
    try {
        RedrawWaveforms();
    } catch (const std::exception &e) {
        ShowErrorBox(this, QString::fromUtf8(e.what()));
    }
}

void TForm3::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The image has taken the new client size before the repaint reads it.
    ws->setGeometry(rect());
    if (isVisible())
        FormResize();
}

} // namespace fazorys
