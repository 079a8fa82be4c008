#pragma once

#include "model/session.h"
#include "view/diagram/diagram_renderer.h"
#include "view/qt/image_canvas.h"

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSplitter;

namespace fazorys {

class DiagramView;
class SpinEdit;
class TForm3;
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

    // Opens a log at start as "Otwórz" does, without the question.
    void OpenAtStart(const QString &path);

    // The controls, under their designer names.
    QWidget *Panel1 = nullptr;
    QSplitter *Splitter1 = nullptr;
    QFrame *Panel2 = nullptr;
    DiagramView *w = nullptr;
    UpDown *UpDown1 = nullptr;
    QGroupBox *GroupBox7 = nullptr;
    QLineEdit *skalau = nullptr;
    QGroupBox *GroupBox8 = nullptr;
    UpDown *UpDown2 = nullptr;
    QLineEdit *skalai = nullptr;
    QCheckBox *CheckSiatka = nullptr;
    QCheckBox *CheckOs = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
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

    // The time-waveform window, created hidden with the main window.
    TForm3 *Form3 = nullptr;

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

    // Repaints the diagram and rebuilds the listing; throws as the renderer
    // does. The picture itself is produced by FlushPicture.
    void RedrawDiagram();

    // Draws the picture of the last repaint into w, if it has not been yet;
    // runs by itself when control returns to the event loop.
    void FlushPicture();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void BuildControls();
    void ConnectHandlers();
    // Runs a handler; an error ends it and shows the error box.
    void Guarded(const std::function<void()> &handler);
    void ShowLog();
    DiagramSettings CurrentSettings() const;
    void ScheduleRepaint();
    void Replay(std::string text, bool askFirst);
    void SetScaleText(QLineEdit *box, const UpDown *upDown);

    std::string m_separator;
    Session m_session;
    ImageCanvas m_canvas{0, 0};
    std::vector<std::string> m_listing;
    VectorTable m_paintedTable;       // the table and settings of the last repaint
    DiagramSettings m_paintedSettings;
    bool m_pictureDirty = false;
    bool m_pictureScheduled = false;
    int m_plotMargin = 0;
    int m_gridStep = 0;
    bool m_repaintPending = false;
    std::function<QString()> m_chooseOpen;
    std::function<QString()> m_chooseSave;
};

// The scale values the up-downs select, for positions -9 to 9.
inline constexpr double ScaleTable[19] = {0.001, 0.002, 0.005, 0.01, 0.02, 0.05, 0.1, 0.2, 0.5, 1,
                                          2,     5,     10,    20,   50,   100,  200, 500, 1000};

} // namespace fazorys
