#include "app/gui/main_window.h"

#include "app/gui/calculations_window.h"

#include "app/gui/diagram_view.h"
#include "app/gui/log_dialogs.h"
#include "app/gui/log_view.h"
#include "app/gui/message_boxes.h"
#include "app/gui/qt_text.h"
#include "app/gui/screen_place.h"
#include "app/gui/spin_edit.h"
#include "app/gui/up_down.h"
#include "app/gui/waveform_window.h"
#include "app/gui/window_language.h"
#include "app/log_file.h"
#include "text/errors.h"
#include "text/number_text.h"
#include "ui/instructions/instruction_frame.h"
#include "view/diagram/diagram_renderer.h"
#include "view/diagram/fit_scales.h"
#include "view/scaled_canvas.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>

// The button pictures live in this static library; its resources must be
// registered by hand.
static void InitIconResources()
{
    Q_INIT_RESOURCE(icons);
}

namespace fazorys {

namespace {

constexpr int kAnchoredRightGap = TForm1::kPanel1Width - 8 - 217;
// Keystrokes in the grid step box merge into one undo step.
constexpr int kGridStepMergeId = 1;

} // namespace

TForm1::TForm1(std::string decimalSeparator, QWidget *parent)
    : QWidget(parent)
    , m_separator(std::move(decimalSeparator))
    , m_language(WindowLanguage())
    , m_words(InstalledCoreCatalog())
    , m_session(m_separator)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Fazorys"));
    setFont(UiFont(11));
    InitIconResources();
    m_session.setConfirm([this] {
        // The box is modal: what lies under it is shown as it stands.
        ShowLog();
        FlushPicture();
        return AskClearConfirmation();
    });
    m_session.setLogDiscarded([this](std::string text) {
        m_logShownWhole = false;
        m_undo->LogDiscarded(std::move(text));
    });
    m_chooseOpen = [this] { return ChooseLogToOpen(this); };
    m_chooseSave = [this] { return ChooseLogToSave(this); };
    BuildControls();
    BuildActions();
    ConnectHandlers();
    // The client area of the designed 1382 x 784 window, whose invisible
    // 8-pixel border makes its -9 our 0; moved and shrunk inside a smaller
    // screen.
    OpenInsideScreen(*this, QPoint(0, 1), QSize(1366, 745));
    m_undo->setRestoring(true); // start-up is no undo step
    FormCreate();
    m_undo->setRestoring(false);
    m_undo->Settle(CaptureState());
    // A window of its own, not owned by this one: a window manager that
    // minimises a window together with those it owns would otherwise take
    // the main window along when the waveforms are minimised.
    Form3 = new TForm3(m_session.table(), [this] {
        // The grid step is read from the box itself.
        return WaveformSettingsFrom(CurrentSettings(), SpinEdit1->text().toStdString());
    });
    BuildCalculationActions();
    BuildAnimationActions();
    BuildLanguageActions();
    Retranslate();
}

TForm1::~TForm1()
{
    delete Form3;
    delete Form4;
}

void TForm1::closeEvent(QCloseEvent *event)
{
    // Closing the main window ends the program and the waveforms with it.
    Form3->close();
    Form4->close();
    QWidget::closeEvent(event);
}

void TForm1::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    // The waveforms stay above the main window, as a tool window stays above
    // its owner, without being owned by it (a window manager would minimise
    // the main window with its own tool window): a click that brings the
    // main window to the front brings them back above it.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && Form3 != nullptr && Form3->isVisible() &&
        !Form3->isMinimized())
        Form3->raise();
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && Form4 != nullptr && Form4->isVisible() &&
        !Form4->isMinimized())
        Form4->raise();
}

void TForm1::setFileChoosers(std::function<QString()> open, std::function<QString()> save)
{
    m_chooseOpen = std::move(open);
    m_chooseSave = std::move(save);
}

void TForm1::Guarded(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const std::exception &e) {
        ShowLog();
        FlushPicture();
        ShowStatus();
        ShowErrorBox(this, Tr(e.what())); // the core's words, in the catalog where it has them
    }
}

void TForm1::FormCreate()
{
    Guarded([this] {
        m_plotMargin = 20;
        m_gridStep = 40;
        SpinEdit1->setValue(m_gridStep);
        m_session.table().DeactivateAll();
        RedrawDiagram();
    });
}

DiagramSettings TForm1::CurrentSettings() const
{
    DiagramSettings settings;
    settings.width = w->width();
    settings.height = w->height();
    settings.pixelRatio = DevicePixelRatioOf(*w); // drawn sharp on a high-density screen
    settings.grid = CheckSiatka->isChecked();
    settings.axes = CheckOs->isChecked();
    settings.gridStep = m_gridStep;
    settings.plotMargin = m_plotMargin;
    settings.scaleU = skalau->text().toStdString();
    settings.scaleI = skalai->text().toStdString();
    settings.decimalSeparator = m_separator;
    settings.labels = labelsAction != nullptr && labelsAction->isChecked();
    settings.labelValues = labelValuesAction != nullptr && labelValuesAction->isChecked();
    settings.angleMarkers = m_angleMarkers;
    settings.phase = m_clock.View();
    settings.characterWords = CharacterWordsOf(m_words);
    settings.values = values();
    return settings;
}

void TForm1::RedrawDiagram()
{
    // Every effect but the pixels and the listing happens now: the scale of
    // every phasor is read and errors are raised. Both are
    // only seen once control is back in the event loop or a modal box opens,
    // so they are produced then, once for a burst of repaints (a log of a
    // million lines opens with one listing, not a million).
    m_paintedTable.Update(m_session.table());
    // A marker whose phasor was deleted (or renamed away) is gone for good.
    DropUnresolvedMarkers(m_paintedTable.table(), m_angleMarkers);
    m_paintedSettings = CurrentSettings();
    m_pictureDirty = true;
    if (!m_pictureScheduled) {
        m_pictureScheduled = true;
        QMetaObject::invokeMethod(
            this, [this] { FlushPicture(); }, Qt::QueuedConnection);
    }
    CheckDiagramScales(m_paintedTable.table(), m_paintedSettings);
}

void TForm1::FlushPicture()
{
    m_pictureScheduled = false;
    if (!m_pictureDirty)
        return;
    m_pictureDirty = false;
    PaintPicture(m_listing);
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(m_listing.size()));
    for (const std::string &line : m_listing)
        lines << FromUtf8(line);
    Memo2->setPlainText(lines.join(QLatin1Char('\n')));
    w->setAccessibleDescription(FromUtf8(DiagramDescription(m_listing)));
    w->setImage(m_canvas.image(), m_paintedSettings.pixelRatio);
    ShowStatus();
    // The calculations follow the diagram while they are shown.
    if (Form4 != nullptr && Form4->isVisible())
        Form4->ShowDiagramState(m_paintedTable.table(), m_paintedSettings);
}

void TForm1::PaintPicture(std::vector<std::string> &listing)
{
    const DiagramSettings &settings = m_paintedSettings;
    const int deviceWidth = ScaledPixels(settings.width, settings.pixelRatio);
    const int deviceHeight = ScaledPixels(settings.height, settings.pixelRatio);
    if (m_canvas.image().width() != deviceWidth || m_canvas.image().height() != deviceHeight)
        m_canvas.resize(deviceWidth, deviceHeight);
    try {
        fazorys::RedrawDiagram(m_paintedTable.table(), settings, m_canvas, listing);
    } catch (const FazorysError &) {
        // The same repaint stopped at the same phasor: its partial picture
        // and listing stay.
    }
}

void TForm1::ShowLog()
{
    const std::size_t length = m_session.log().Text().size();
    if (m_logShownWhole && length == m_shownLogLength)
        return;
    if (m_logShownWhole && length > m_shownLogLength)
        Memo1->Appended(); // a typed line costs its own length
    else
        Memo1->Reset();
    m_shownLogLength = length;
    m_logShownWhole = true;
    Memo1->scrollToEnd();
}

void TForm1::ScheduleRepaint()
{
    // A burst of resizes repaints once, when control is back in the event loop.
    if (m_repaintPending)
        return;
    m_repaintPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Inside a modal box (the question of C, a file dialog, an error
            // box) it waits for the box to close, so no box opens over it.
            RunWhenNoModalBox(this, [this] {
                m_repaintPending = false;
                Guarded([this] { RedrawDiagram(); });
            });
        },
        Qt::QueuedConnection);
}

void TForm1::FormResize()
{
    ScheduleRepaint();
}

void TForm1::Panel1Resize()
{
    const int width = Panel1->width() - 8 - kAnchoredRightGap;
    for (QWidget *anchored :
         {static_cast<QWidget *>(komenda), static_cast<QWidget *>(Memo1), static_cast<QWidget *>(Memo2)})
        anchored->resize(width, anchored->height());
    ScheduleRepaint();
}

void TForm1::CheckSiatkaClick()
{
    Guarded([this] { RecordStep(UndoHistory::kNoMerge, [this] { RedrawDiagram(); }); });
}

void TForm1::SetScaleText(QLineEdit *box, const UpDown *upDown)
{
    box->setText(FromUtf8(ScaleTextAt(upDown->position(), m_separator)));
}

void TForm1::UpDown1Click()
{
    Guarded([this] {
        RecordStep(UndoHistory::kNoMerge, [this] {
            m_session.ClearNote(); // a new scale answers the last command's note
            SetScaleText(skalau, UpDown1);
            RedrawDiagram();
        });
    });
}

void TForm1::UpDown2Click()
{
    Guarded([this] {
        RecordStep(UndoHistory::kNoMerge, [this] {
            m_session.ClearNote();
            SetScaleText(skalai, UpDown2);
            RedrawDiagram();
        });
    });
}

void TForm1::SpinEdit1Change()
{
    Guarded([this] {
        RecordStep(kGridStepMergeId, [this] {
            m_session.ClearNote();
            m_gridStep = SpinEdit1->value();
            RedrawDiagram();
        });
    });
}

void TForm1::komendaKeyPress()
{
    m_historyIndex = -1;
    Guarded([this] {
        RecordStep(UndoHistory::kNoMerge, [this] {
            const std::string line = komenda->text().toStdString();
            m_session.RunTypedLine(line); // logged before it runs
            ShowLog();
            RedrawDiagram();
            komenda->clear();
        });
    });
}

void TForm1::BitBtn1Click()
{
    Guarded([this] {
        const QString path = m_chooseSave();
        if (path.isEmpty())
            return;
        WriteLogFile(path, m_session.log().Text());
    });
}

void TForm1::Replay(std::string text, bool askFirst)
{
    m_session.OpenLog(
        std::move(text),
        [this] {
            RedrawDiagram();
            if (!komenda->text().isEmpty()) // clearing an empty box still notifies input methods
                komenda->clear();
        },
        askFirst);
    ShowLog();
}

void TForm1::BitBtn2Click()
{
    QString path;
    Guarded([&] { path = m_chooseOpen(); });
    if (!path.isEmpty()) // a cancelled dialog does nothing at all
        OpenPath(path);
}

void TForm1::OpenAtStart(const QString &path)
{
    Guarded([&] { Replay(ReadLogFile(path), false); });
    MarkStartAngles();
}

void TForm1::OpenLinkAtStart(std::string text)
{
    Guarded([&] { Replay(std::move(text), false); });
    MarkStartAngles();
}

void TForm1::MarkStartAngles()
{
    if (!m_startAngles.empty()) {
        // A link's markers without their phasors are left out, and the
        // status line says so.
        if (m_startAnglesFromLink)
            m_session.LeaveOutLinkMarkers(m_startAngles);
        m_angleMarkers = std::move(m_startAngles);
        m_startAngles.clear();
        Guarded([this] { RedrawDiagram(); });
    }
    m_undo->Settle(CaptureState());
}

void TForm1::ApplyStartSettings(const StartSettings &start)
{
    m_undo->setRestoring(true); // the settings a window starts with are no undo step
    UpDown1->setPosition(start.upDownU);
    UpDown2->setPosition(start.upDownI);
    CheckSiatka->setChecked(start.grid);
    CheckOs->setChecked(start.axes);
    labelsAction->setChecked(start.labels);
    labelValuesAction->setChecked(start.labelValues);
    SetValues(start.values);
    m_startAngles = start.angles; // marked once the log is open: they name its phasors
    m_startAnglesFromLink = start.linkAngles;
    if (start.scaleU)
        skalau->setText(*start.scaleU);
    if (start.scaleI)
        skalai->setText(*start.scaleI);
    if (start.gridStepText)
        SpinEdit1->setText(*start.gridStepText); // runs SpinEdit1Change
    Guarded([this] { RedrawDiagram(); });
    m_undo->setRestoring(false);
    m_undo->Settle(CaptureState());
}

void TForm1::FitAfterStart()
{
    m_undo->setRestoring(true);
    FitScales();
    m_undo->setRestoring(false);
    m_undo->Settle(CaptureState());
}

void TForm1::BitBtn3Click()
{
    Frame2->setVisible(!Frame2->isVisible());
}

void TForm1::BitBtn4Click()
{
    Guarded([this] {
        Form3->PlaceOnFirstShow(screen());
        // An error ends the handler before the window is shown.
        Form3->RedrawWaveforms();
        Form3->show();
        Form3->raise();
        Form3->activateWindow();
    });
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && (watched == w || watched == m_waveformView)) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->modifiers() == Qt::NoModifier && AnimationKey(key->key()))
            return true;
    }
    if (watched == komenda && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            komendaKeyPress();
            return true;
        }
        if (HandleCommandKey(event))
            return true;
    } else if (watched == komenda && event->type() == QEvent::ShortcutOverride) {
        if (HandleCommandKey(event))
            return true;
    } else if (watched == Panel1 && event->type() == QEvent::Resize) {
        Panel1Resize();
    } else if (watched == Panel2 && event->type() == QEvent::Resize) {
        w->setGeometry(Panel2->contentsRect());
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    FormResize();
}

} // namespace fazorys
