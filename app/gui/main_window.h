#pragma once

#include "app/gui/picture_export.h"
#include "app/start_settings.h"
#include "model/ac_quantities.h"
#include "model/language.h"
#include "model/session.h"
#include "model/undo_history.h"
#include "text/catalog.h"
#include "view/animation/phase_clock.h"
#include "view/diagram/diagram_renderer.h"
#include "view/qt/image_canvas.h"

#include <QElapsedTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QActionGroup;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QSplitter;
class QTimer;

namespace fazorys {

class DiagramView;
class GroupBox;
class LogView;
class SpinEdit;
class CalculationsWindow;
class TForm3;
struct ThreePhaseSet;
class TFrame2;
class UpDown;

// The main window: the control panel on the left, the diagram on the right.
// It owns the session and holds no phasor state of its own.
class TForm1 : public QWidget
{
    Q_OBJECT

public:
    explicit TForm1(std::string decimalSeparator, QWidget *parent = nullptr);
    ~TForm1() override;

    Session &session() { return m_session; }
    int gridStep() const { return m_gridStep; }
    const std::string &decimalSeparator() const { return m_separator; }

    // Replaces the file dialogs (tests); an empty path is a cancel.
    void setFileChoosers(std::function<QString()> open, std::function<QString()> save);
    void setExportChooser(std::function<ExportChoice()> choose) { m_chooseExport = std::move(choose); }
    void setAnimationChooser(std::function<QString()> choose) { m_chooseAnimation = std::move(choose); }

    // Opens a log at start as "Otwórz" does, without the question.
    void OpenAtStart(const QString &path);
    // Opens a link's log at start likewise (its settings come as start settings).
    void OpenLinkAtStart(std::string text);

    // Puts the settings in their boxes before anything is opened; `fit`
    // takes effect after the open (FitAfterStart).
    void ApplyStartSettings(const StartSettings &settings);
    void FitAfterStart();

    static constexpr int kPanel1Width = 233;

    // The controls, under their designer names.
    QWidget *Panel1 = nullptr;
    // The left panel's scroll area: at the designed size it shows the whole
    // panel as it is; on a screen lower than the panel's controls it scrolls.
    QScrollArea *Panel1Scroll = nullptr;
    QSplitter *Splitter1 = nullptr;
    QFrame *Panel2 = nullptr;
    DiagramView *w = nullptr;
    UpDown *UpDown1 = nullptr;
    GroupBox *GroupBox7 = nullptr;
    QLineEdit *skalau = nullptr;
    GroupBox *GroupBox8 = nullptr;
    UpDown *UpDown2 = nullptr;
    QLineEdit *skalai = nullptr;
    QCheckBox *CheckSiatka = nullptr;
    QCheckBox *CheckOs = nullptr;
    LogView *Memo1 = nullptr;
    QLineEdit *komenda = nullptr;
    QPlainTextEdit *Memo2 = nullptr;
    TFrame2 *Frame2 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
    QPushButton *BitBtn3 = nullptr;
    SpinEdit *SpinEdit1 = nullptr;
    QPushButton *BitBtn4 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    // Beyond the designed panel, below "Instrukcja": the status line, shown
    // only when it has something to say, and its "Dopasuj skale".
    QLabel *StatusLabel = nullptr;
    QPushButton *StatusFitButton = nullptr;

    // The time-waveform window, created hidden with the main window.
    TForm3 *Form3 = nullptr;
    // "Obliczenia": the quantities of the marked voltage–current pairs and
    // their triangles, created hidden with the main window.
    CalculationsWindow *Form4 = nullptr;

    // The event handlers.
    void FormCreate();
    void Panel1Resize();
    void CheckSiatkaClick();
    void UpDown1Click();
    void UpDown2Click();
    void FormResize();
    void komendaKeyPress();
    void BitBtn3Click();
    void BitBtn1Click();
    void BitBtn2Click();
    void SpinEdit1Change();
    void BitBtn4Click();

    // Beyond the designed window: a context menu on the diagram, shortcuts,
    // undo and redo, the command history and dropped files.
    QAction *labelsAction = nullptr;      // "Etykiety"
    QAction *exportAction = nullptr;      // "Eksportuj obraz…"
    QAction *gifExportAction = nullptr;   // "Eksportuj animację…"
    QAction *copyAction = nullptr;        // "Kopiuj obraz"
    QAction *fitAction = nullptr;         // "Dopasuj skale"
    QAction *labelValuesAction = nullptr; // "Etykiety z wartościami"
    QAction *angleAction = nullptr;       // "Zaznacz kąt…"
    QAction *clearAnglesAction = nullptr; // "Usuń znaczniki kątów"
    QAction *linkAction = nullptr;        // "Kopiuj link"
    QAction *pageUrlAction = nullptr;     // "Adres strony…"
    QAction *peakAction = nullptr;        // "Wartości: amplitudy" (checked at every start)
    QAction *rmsAction = nullptr;         // "Wartości: skuteczne"
    QAction *calculationsAction = nullptr; // "Obliczenia"
    QAction *threePhaseAction = nullptr;  // "Układ trójfazowy…"
    // One radio item per language, each named in its own language ("Język:
    // polski", "Language: English"), in the order of LanguageItems().
    std::vector<QAction *> languageActions;
    // The language the window speaks now (WindowLanguage at its last change).
    Language language() const { return m_language; }
    // Puts `language` in force and remembers it for the next start: every
    // text shown changes at once (on QEvent::LanguageChange), and the
    // pictures are drawn again with their words in it.
    void ChooseLanguage(const Language &language);

    // The animation of ωt, in the diagram's and the waveforms' menus:
    // "Animacja" and the time of one turn ("Obrót w 2 s" ... "Obrót w 16 s").
    QAction *animationAction = nullptr;
    std::vector<QAction *> turnActions; // in PhaseClock::kTurnSeconds' order
    const PhaseClock &animationClock() const { return m_clock; }
    // Moves the animation on by `seconds` and repaints the pictures (not the
    // listing); the timer calls it with the time measured since its last
    // tick. Nothing while a modal box is open: the clock stands.
    void AdvanceAnimation(double seconds);
    // The timer's tick: advances by the time since the last tick.
    void AnimationTick();
    // The time the ticks measure, in nanoseconds (tests give their own).
    void setAnimationTime(std::function<qint64()> nanoseconds) { m_animationNow = std::move(nanoseconds); }
    bool animationTimerActive() const;
    // Space pauses and resumes; Left and Right step θ while paused. True
    // when the key was the animation's.
    bool AnimationKey(int key);
    // The table and settings the diagram was last drawn from.
    const DiagramSettings &paintedSettings() const { return m_paintedSettings; }

    // Undo and redo (Ctrl+Z; Ctrl+Y or Ctrl+Shift+Z): the log, the phasors,
    // the panel's settings and the angle markers as they were.
    void Undo();
    void Redo();
    UndoHistory &undoHistory() { return *m_undo; }

    void ExportDiagram();
    // One turn of the diagram as an animated GIF, with the waveforms beside
    // it while their window is open.
    void ExportAnimation();
    void CopyDiagram();
    void FitScales();
    // Puts a link to the page carrying the log and the panel's settings on
    // the clipboard.
    void CopyLink();
    // Asks for the page's address in links, and remembers it.
    void AskPageUrl();
    // The page's address in links: remembered from the last run, or the
    // address "./fazorys.sh web" serves.
    static QString PageUrl();
    static void SetPageUrl(const QString &url);
    // "Zaznacz kąt…": asks for two active phasors and marks the angle.
    void MarkAngle();
    void ClearAngleMarkers();
    // The angle markers, by name; those whose phasors are gone are dropped
    // at every repaint. Part of the undo state.
    const std::vector<AngleMarker> &angleMarkers() const { return m_angleMarkers; }
    void setAngleChooser(std::function<std::optional<AngleMarker>(const QStringList &)> choose)
    {
        m_chooseAngle = std::move(choose);
    }
    // Whether the phasors' magnitudes are peak or RMS values, as the menu's
    // radio items say; choosing one is an undo step.
    PhasorValues values() const;
    void ChooseValues(PhasorValues values);
    // "Obliczenia": shows the calculations' window above this one.
    void ShowCalculations();
    // "Układ trójfazowy…": asks for a set and types its lines into the log,
    // one undo step for them all.
    void AddThreePhaseSet();
    // Replaces the three-phase dialog (tests): nothing is a cancel; a
    // number that is not one shows the error box.
    void setThreePhaseChooser(std::function<std::optional<ThreePhaseSet>(const std::string &)> choose)
    {
        m_chooseThreePhase = std::move(choose);
    }
    // Opens a log file as "Otwórz" does after its dialog.
    void OpenPath(const QString &path);

    // Repaints the diagram and rebuilds the listing; throws as the renderer
    // does. The picture itself is produced by FlushPicture.
    void RedrawDiagram();

    // Draws the picture of the last repaint into w, if it has not been yet;
    // runs by itself when control returns to the event loop.
    void FlushPicture();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void BuildControls();
    void ConnectHandlers();
    // Runs a handler; an error ends it and shows the error box.
    void Guarded(const std::function<void()> &handler);
    // Shows what the core's status line says now, below the panel's controls.
    void ShowStatus();
    // Shows the log in Memo1: what was appended since the last call is
    // added at the end; the whole text is set only after the log was emptied
    // or restored.
    void ShowLog();
    DiagramSettings CurrentSettings() const;
    void ScheduleRepaint();
    void Replay(std::string text, bool askFirst);
    void SetScaleText(QLineEdit *box, const UpDown *upDown);
    void BuildActions();
    void BuildAnimationActions();
    void BuildLanguageActions();
    void BuildCalculationActions();
    // Puts every text in the language in force, places the panel's controls
    // for them and, when the language changed, repaints.
    void Retranslate();
    // The panel's controls at their designed places; a text that is not its
    // Polish source and needs more room grows its control (wider where the
    // panel has room, a label wraps) and moves those below it down.
    void PlacePanelControls();
    // Follows the clock: the timer runs while θ moves, the menus show it.
    void AnimationChanged();
    // Draws the diagram and, when shown, the waveforms at the clock's instant.
    void DrawAnimationFrame();
    // Draws the picture of the last repaint on the canvas; `listing` gets its lines.
    void PaintPicture(std::vector<std::string> &listing);
    bool HandleCommandKey(QEvent *event);
    void ShowHistoryLine(int index);
    UndoState CaptureState() const;
    // Puts a state the history gave back into the controls and repaints.
    void RestoreState(const UndoState &state);
    // Runs a change as one undo step (also when it fails part-way).
    void RecordStep(int mergeId, const std::function<void()> &change);
    static QFont UiFont(int pixelSize, bool bold = false);
    static QFont MonoFont(int pixelSize);

    std::string m_separator;
    Language m_language = Language::Polish;
    Catalog m_words; // the core's words in the language in force
    int m_panelRowsShift = 0; // how far the texts moved the panel's second row of buttons down
    Session m_session;
    ImageCanvas m_canvas{0, 0};
    std::vector<std::string> m_listing;
    TableCopy m_paintedTable; // the table and settings of the last repaint (a line's changes copied)
    DiagramSettings m_paintedSettings;
    bool m_pictureDirty = false;
    bool m_pictureScheduled = false;
    int m_plotMargin = 0;
    int m_gridStep = 0;
    bool m_repaintPending = false;
    std::function<QString()> m_chooseOpen;
    std::function<QString()> m_chooseSave;
    std::function<ExportChoice()> m_chooseExport;
    std::function<QString()> m_chooseAnimation;
    std::function<std::optional<AngleMarker>(const QStringList &)> m_chooseAngle;
    std::function<std::optional<ThreePhaseSet>(const std::string &)> m_chooseThreePhase;
    std::vector<AngleMarker> m_angleMarkers;
    // Peak or RMS values; the menu's items show it (an item is checked
    // before its handler runs, so the step starts from this).
    PhasorValues m_values = PhasorValues::Peak;
    void SetValues(PhasorValues values);
    std::vector<AngleMarker> m_startAngles; // --angle or a link's, until the log given at start is open
    bool m_startAnglesFromLink = false;
    // Marks the start's angles once its log is open (they name its phasors).
    void MarkStartAngles();
    std::unique_ptr<UndoHistory> m_undo;
    std::size_t m_shownLogLength = 0; // bytes of the log that Memo1 shows
    bool m_logShownWhole = false;     // false: Memo1 must be set afresh
    int m_historyIndex = -1;          // -1: not walking the history
    QString m_historyDraft;
    PhaseClock m_clock;
    QTimer *m_animationTimer = nullptr;
    // The waveforms' picture, compared with by address alone: its window may
    // be part-way through its destruction when an event reaches the filter.
    const QObject *m_waveformView = nullptr;
    QElapsedTimer m_animationElapsed;
    std::function<qint64()> m_animationNow;
    qint64 m_lastTick = 0;                   // m_animationNow at the last tick
    std::vector<std::string> m_frameListing; // a frame's listing, unused: the listing does not turn
};

} // namespace fazorys
