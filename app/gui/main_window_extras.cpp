// The main window's additions to the designed behaviour: the diagram's
// context menu (labels, export, copy, fit, angle markers, links), undo and redo, the command
// history and dropped files. None of them is active unless used.
#include "app/gui/main_window.h"

#include "app/gui/angle_dialog.h"
#include "app/gui/diagram_view.h"
#include "app/gui/message_boxes.h"
#include "app/gui/picture_export.h"
#include "app/gui/qt_text.h"
#include "app/gui/spin_edit.h"
#include "app/gui/up_down.h"
#include "app/gui/waveform_window.h"
#include "app/log_file.h"
#include "model/share_link.h"
#include "text/errors.h"
#include "view/animation/animated_gif.h"
#include "view/diagram/fit_scales.h"
#include "view/diagram/panel_link.h"
#include "view/qt/frame_labels.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QSettings>

namespace fazorys {

namespace {

// Builds the diagram's context menu and the window's shortcuts, and carries out what they trigger.
// Fitting scales, marking angles, clearing markers and opening a file go through RecordStep inside
// Guarded, so each can be undone as one step. The exports instead work from the table and settings
// last painted. Keys typed in the command box arrive through HandleCommandKey, which leads to
// undo, redo, export or ShowHistoryLine. BuildActions has to run before the rest, because it fills
// the undo history and the chooser callables that the other methods call without checking.
constexpr int kGridStepMergeId = 1;

// Judged by place and extension alone, in either letter case: a local "A.FZR" passes, a web
// address ending in ".fzr" does not.
bool IsLogFile(const QUrl &url)
{
    return url.isLocalFile() && url.toLocalFile().endsWith(QLatin1String(".fzr"), Qt::CaseInsensitive);
}

// Standard keys are compared through Qt's platform bindings, the extra ones as exact combinations
// with their modifiers, so Ctrl+Shift+Z does not pass for Ctrl+Z.
bool Matches(const QKeyEvent *key, std::initializer_list<QKeySequence::StandardKey> keys,
             std::initializer_list<QKeySequence> extra = {})
{
    const QKeySequence pressed(key->keyCombination());
    for (const auto standard : keys) {
        if (key->matches(standard))
            return true;
    }
    for (const QKeySequence &sequence : extra) {
        if (pressed == sequence)
            return true;
    }
    return false;
}

} // namespace

void TForm1::BuildActions()
{
    m_undo = MakeUndoHistory();
    m_chooseExport = [this] { return ChooseExportPath(this, QStringLiteral("wykres.png")); };
    m_chooseAnimation = [this] { return ChooseAnimationPath(this, QStringLiteral("wykres.gif")); };

    labelsAction = new QAction(QStringLiteral("Etykiety"), this);
    labelsAction->setCheckable(true); // off at every start
    exportAction = new QAction(QStringLiteral("Eksportuj obraz…"), this);
    exportAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    gifExportAction = new QAction(QStringLiteral("Eksportuj animację…"), this);
    copyAction = new QAction(QStringLiteral("Kopiuj obraz"), this);
    fitAction = new QAction(QStringLiteral("Dopasuj skale"), this);
    labelValuesAction = new QAction(QStringLiteral("Etykiety z wartościami"), this);
    labelValuesAction->setCheckable(true); // off at every start
    angleAction = new QAction(QStringLiteral("Zaznacz kąt…"), this);
    clearAnglesAction = new QAction(QStringLiteral("Usuń znaczniki kątów"), this);
    m_chooseAngle = [this](const QStringList &names) { return AskAngleMarker(this, names); };
    linkAction = new QAction(QStringLiteral("Kopiuj link"), this);
    linkAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    pageUrlAction = new QAction(QStringLiteral("Adres strony…"), this);
    for (QAction *action : {labelsAction, labelValuesAction, exportAction, gifExportAction, copyAction, fitAction,
                            angleAction, clearAnglesAction, linkAction, pageUrlAction})
        w->addAction(action);
    w->setContextMenuPolicy(Qt::ActionsContextMenu);
    // Of the menu's actions these two have shortcuts. They are attached to the window as well, so
    // that the keys work whichever of its widgets has the focus.
    for (QAction *action : {exportAction, linkAction}) {
        addAction(action);
        action->setShortcutContext(Qt::WindowShortcut);
    }

    // Connected to toggled, so a change made from code redraws too. There is no RecordStep here:
    // showing labels is not an undo step.
    connect(labelsAction, &QAction::toggled, this, [this] { Guarded([this] { RedrawDiagram(); }); });
    connect(exportAction, &QAction::triggered, this, [this] { ExportDiagram(); });
    connect(gifExportAction, &QAction::triggered, this, [this] { ExportAnimation(); });
    connect(copyAction, &QAction::triggered, this, [this] { CopyDiagram(); });
    connect(fitAction, &QAction::triggered, this, [this] { FitScales(); });
    connect(linkAction, &QAction::triggered, this, [this] { CopyLink(); });
    connect(pageUrlAction, &QAction::triggered, this, [this] { AskPageUrl(); });
    connect(labelValuesAction, &QAction::toggled, this, [this] { Guarded([this] { RedrawDiagram(); }); });
    connect(angleAction, &QAction::triggered, this, [this] { MarkAngle(); });
    connect(clearAnglesAction, &QAction::triggered, this, [this] { ClearAngleMarkers(); });

    // Makes an action that has keys but no menu entry, since it is added to the window and not to
    // the diagram.
    const auto shortcut = [this](const QList<QKeySequence> &keys, auto slot) {
        auto *action = new QAction(this);
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        connect(action, &QAction::triggered, this, slot);
    };
    shortcut({QKeySequence::Undo}, [this] { Undo(); });
    shortcut({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}, [this] { Redo(); });
    shortcut({QKeySequence(Qt::CTRL | Qt::Key_O)}, [this] { BitBtn2Click(); });
    shortcut({QKeySequence(Qt::CTRL | Qt::Key_S)}, [this] { BitBtn1Click(); });
    setAcceptDrops(true);
}

void TForm1::ExportDiagram()
{
    // Copies of what was last painted, so the saved picture matches the one on screen even if the
    // session has moved on.
    const VectorTable table = m_paintedTable.table();
    DiagramSettings settings = m_paintedSettings;
    ExportPicture(this, m_chooseExport, settings.width, settings.height, [&](Canvas &canvas, double ratio) {
        std::vector<std::string> unused;
        // The drawing is made anew at the ratio the export asks for, not stretched from the
        // screen's pixels.
        settings.pixelRatio = ratio;
        // The namespace is needed: inside the class the plain name finds the member RedrawDiagram,
        // which hides the free function.
        fazorys::RedrawDiagram(table, settings, canvas, unused);
    });
}

void TForm1::ExportAnimation()
{
    const VectorTable table = m_paintedTable.table();
    // The waveform window's settings are passed only while that window is visible; otherwise the
    // pointer is null.
    const AnimationChoice gif =
        ChooseAnimation(m_paintedSettings, Form3->isVisible() ? &Form3->paintedSettings() : nullptr, 1);
    fazorys::ExportAnimation(this, m_chooseAnimation, [&](const GifByteSink &sink) {
        WriteAnimatedGif(table, gif.diagram, gif.beside(), gif.frames, sink, PaintFrameLabels);
    });
}

void TForm1::CopyDiagram()
{
    // Comes first because the clipboard gets the widget's image as it stands at that moment.
    FlushPicture();
    QApplication::clipboard()->setImage(w->image());
}

namespace {

const QString kPageUrlKey = QStringLiteral("share/pageUrl");

// QSettings cannot be copied; returning it straight from the constructor call builds it in the
// caller's place.
QSettings ShareSettings()
{
    return QSettings(QStringLiteral("Fazorys"), QStringLiteral("Fazorys"));
}

} // namespace

QString TForm1::PageUrl()
{
    // The default serves only while the key is absent. A stored empty address would come back
    // empty, which is why AskPageUrl refuses to save one.
    return ShareSettings().value(kPageUrlKey, QString::fromLatin1(kDefaultPageUrl)).toString();
}

void TForm1::SetPageUrl(const QString &url)
{
    ShareSettings().setValue(kPageUrlKey, url);
}

void TForm1::CopyLink()
{
    Guarded([this] {
        // The grid step goes in as the box's raw text, not as a parsed number.
        const ShareLink link = PanelLink(m_session.log().Text(), CurrentSettings(), SpinEdit1->text().toStdString(),
                                         UpDown1->position(), UpDown2->position());
        QApplication::clipboard()->setText(QString::fromStdString(MakeShareUrl(PageUrl().toStdString(), link)));
    });
}

void TForm1::AskPageUrl()
{
    bool ok = false;
    const QString url =
        QInputDialog::getText(this, QStringLiteral("Adres strony"), QStringLiteral("Adres strony w linkach:"),
                              QLineEdit::Normal, PageUrl(), &ok)
            .trimmed();
    // Cancelling, or entering nothing but spaces, keeps the address already saved.
    if (ok && !url.isEmpty())
        SetPageUrl(url);
}

void TForm1::FitScales()
{
    Guarded([this] {
        // Both scales and the redraw form one step, so a single undo takes back the whole fit.
        RecordStep(QStringLiteral("Dopasuj skale"), -1, [this] {
            m_session.ClearNote();
            const FittedScales fitted = FitDiagramScales(m_session.table(), CurrentSettings());
            // Each scale is optional: one without a fitted value keeps its up-down position and
            // its text.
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

void TForm1::MarkAngle()
{
    QStringList names;
    const VectorTable &table = m_session.table();
    // Slots are counted from 1 up to and including MaxVectors; slot 0 is not offered.
    for (int slot = 1; slot <= MaxVectors; ++slot) {
        if (table[slot].active != 0)
            names << FromUtf8(table[slot].name);
    }
    if (names.isEmpty())
        return;
    // Asked before the step begins, so cancelling the dialog leaves nothing in the undo history.
    const std::optional<AngleMarker> marker = m_chooseAngle(names);
    if (!marker)
        return;
    Guarded([&] {
        RecordStep(QStringLiteral("Zaznacz kąt"), -1, [&] {
            // The diagram is redrawn only if AddAngleMarker reports true.
            if (AddAngleMarker(m_angleMarkers, *marker))
                RedrawDiagram();
        });
    });
}

void TForm1::ClearAngleMarkers()
{
    // Without this check, clearing an empty list would still go through RecordStep.
    if (m_angleMarkers.empty())
        return;
    Guarded([this] {
        RecordStep(QStringLiteral("Usuń znaczniki kątów"), -1, [this] {
            m_angleMarkers.clear();
            RedrawDiagram();
        });
    });
}

void TForm1::ShowHistoryLine(int index)
{
    const auto &log = m_session.log();
    const int count = static_cast<int>(log.LineCount());
    // A negative index means the history is not being browsed. On entry the unfinished text is
    // kept as a draft, at the position just past the last line.
    if (m_historyIndex < 0) {
        m_historyIndex = count;
        m_historyDraft = komenda->text();
    }
    // Valid positions run from 0 to count, where count stands for the draft. With 3 lines, the
    // first Up asks for 2 and shows the last line; Down then asks for 3 and restores the draft. Up
    // at 0 asks for -1 and stays at 0.
    index = std::clamp(index, 0, count);
    if (count == 0)
        return;
    m_historyIndex = index;
    if (index == count) {
        komenda->setText(m_historyDraft);
    } else {
        const std::string_view line = log.Line(static_cast<std::size_t>(index));
        komenda->setText(FromUtf8(line));
    }
}

// The caller must pass key events only, as the cast is unchecked. True means the key was dealt
// with here and the command box should not see it.
bool TForm1::HandleCommandKey(QEvent *event)
{
    const auto *key = static_cast<QKeyEvent *>(event);
    const bool undo = Matches(key, {QKeySequence::Undo});
    const bool redo =
        Matches(key, {}, {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    // Qt sends this event before it tries shortcuts. Accepting it keeps the window's action from
    // firing and brings the key back as an ordinary press, which the branches below then handle.
    if (event->type() == QEvent::ShortcutOverride) {
        // The command box would take these for its own text; here they undo commands.
        if (undo || redo || Matches(key, {}, {QKeySequence(Qt::CTRL | Qt::Key_E)})) {
            event->accept();
            return true;
        }
        return false;
    }
    if (undo) {
        Undo();
        return true;
    }
    if (redo) {
        Redo();
        return true;
    }
    // Needed because the override accepted above keeps exportAction's own shortcut from running
    // while the command box has the focus.
    if (Matches(key, {}, {QKeySequence(Qt::CTRL | Qt::Key_E)})) {
        ExportDiagram();
        return true;
    }
    if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
        // Outside browsing the start is one past the last line, so the first Up lands on the
        // newest command.
        const int start = m_historyIndex < 0 ? static_cast<int>(m_session.log().LineCount()) : m_historyIndex;
        ShowHistoryLine(start + (key->key() == Qt::Key_Up ? -1 : +1));
        return true;
    }
    return false;
}

void TForm1::OpenPath(const QString &path)
{
    Guarded([&] {
        // The whole file is read before anything changes: a file that cannot
        // be read leaves the log and the phasors as they were.
        std::string text = ReadLogFile(path);
        // The whole replay is one step. The text is moved out of the local, so the function given
        // to RecordStep can run only once.
        RecordStep(QStringLiteral("Otwórz"), -1, [&] { Replay(std::move(text), true); });
    });
}

void TForm1::dragEnterEvent(QDragEnterEvent *event)
{
    const auto urls = event->mimeData()->urls();
    // Left unaccepted, a drag of several files or of another type is refused.
    if (urls.size() == 1 && IsLogFile(urls.first()))
        event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent *event)
{
    const auto urls = event->mimeData()->urls();
    // The same test as on entering, made again on the data actually dropped.
    if (urls.size() != 1 || !IsLogFile(urls.first()))
        return;
    event->acceptProposedAction();
    // Taken as a value, since the event and its data are gone by the time the queued call runs.
    const QString path = urls.first().toLocalFile();
    // Opened once the drop has finished, as the button would.
    QMetaObject::invokeMethod(
        this, [this, path] { OpenPath(path); }, Qt::QueuedConnection);
}

} // namespace fazorys
