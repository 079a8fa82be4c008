#include "app/gui/waveform_window.h"

#include "app/gui/diagram_view.h"
#include "app/gui/message_boxes.h"
#include "app/gui/picture_export.h"
#include "app/gui/qt_text.h"
#include "app/gui/screen_place.h"
#include "view/scaled_canvas.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>

namespace fazorys {

namespace {

constexpr QPoint kDesignedPlace(748, 182);
constexpr QSize kDesignedSize(942, 822);

} // namespace

TForm3::TForm3(const VectorTable &table, std::function<WaveformSettings()> inputs, QWidget *parent)
    : QWidget(parent, Qt::Tool)
    , m_table(table)
    , m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("Form3"));
    ws = new DiagramView(this);
    ws->setObjectName(QStringLiteral("ws"));
    // The design size: the first repaint comes before the window was ever
    // shown and laid out.
    resize(kDesignedSize);
    ws->setGeometry(QRect(QPoint(0, 0), kDesignedSize));
    move(kDesignedPlace);

    exportAction = new QAction(this);
    copyAction = new QAction(this);
    ws->addAction(exportAction);
    ws->addAction(copyAction);
    ws->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(exportAction, &QAction::triggered, this, &TForm3::ExportWaveforms);
    connect(copyAction, &QAction::triggered, this, &TForm3::CopyWaveforms);
    Retranslate();
    m_chooseExport = [this] { return ChooseExportPath(this, QStringLiteral("przebiegi.png")); };
    connect(ws, &DiagramView::pixelRatioChanged, this, [this] {
        RunWhenNoModalBox(this, [this] {
            if (isVisible())
                FormResize();
        });
    });
}

void TForm3::Retranslate()
{
    setWindowTitle(Tr("Przebiegi czasowe"));
    exportAction->setText(Tr("Eksportuj obraz…"));
    copyAction->setText(Tr("Kopiuj obraz"));
}

void TForm3::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
}

void TForm3::PlaceOnFirstShow(QScreen *screen)
{
    if (m_placed)
        return;
    m_placed = true;
    OpenInsideScreen(*this, kDesignedPlace, kDesignedSize, screen);
    // The repaint before the first show draws at the size it opens at.
    ws->setGeometry(rect());
}

void TForm3::ExportWaveforms()
{
    ExportPicture(this, m_chooseExport, m_paintedSettings.width, m_paintedSettings.height,
                  [this](Canvas &canvas, double ratio) {
                      WaveformSettings settings = m_paintedSettings;
                      settings.pixelRatio = ratio;
                      fazorys::RedrawWaveforms(m_paintedTable, settings, canvas);
                  });
}

void TForm3::CopyWaveforms()
{
    QApplication::clipboard()->setImage(ws->image());
}

void TForm3::RedrawWaveforms()
{
    WaveformSettings settings = m_inputs();
    settings.width = ws->width();
    settings.height = ws->height();
    // Drawn at the control's device pixel ratio, so a high-density screen
    // shows it sharp.
    settings.pixelRatio = DevicePixelRatioOf(*ws);
    const QSize device(ScaledPixels(settings.width, settings.pixelRatio),
                       ScaledPixels(settings.height, settings.pixelRatio));
    if (m_canvas.image().size() != device)
        m_canvas.resize(device.width(), device.height());
    m_paintedTable = m_table;
    m_paintedSettings = settings;
    try {
        fazorys::RedrawWaveforms(m_table, settings, m_canvas);
    } catch (...) {
        ws->setImage(m_canvas.image(), settings.pixelRatio);
        throw;
    }
    ws->setImage(m_canvas.image(), settings.pixelRatio);
}

void TForm3::ShowPhase(const PhaseView &phase)
{
    if (!isVisible() || m_paintedSettings.phase == phase)
        return;
    m_paintedSettings.phase = phase;
    try {
        fazorys::RedrawWaveforms(m_paintedTable, m_paintedSettings, m_canvas);
    } catch (const std::exception &) {
        // The picture's own error was shown when it was drawn: the frame
        // keeps what was drawn before it.
    }
    ws->setImage(m_canvas.image(), m_paintedSettings.pixelRatio);
}

void TForm3::FormResize()
{
    try {
        RedrawWaveforms();
    } catch (const std::exception &e) {
        ShowErrorBox(this, Tr(e.what()));
    }
}

void TForm3::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The image has taken the new client size before the repaint reads it.
    ws->setGeometry(rect());
    if (!isVisible() || m_resizePending)
        return;
    // Repainted once control is back in the event loop: an error box must
    // not open inside a resize, and a burst of resizes repaints once.
    m_resizePending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            RunWhenNoModalBox(this, [this] {
                m_resizePending = false;
                if (isVisible())
                    FormResize();
            });
        },
        Qt::QueuedConnection);
}

} // namespace fazorys
