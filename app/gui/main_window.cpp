#include "app/gui/main_window.h"

#include "app/gui/diagram_view.h"
#include "app/gui/message_boxes.h"
#include "app/gui/spin_edit.h"
#include "app/gui/up_down.h"
#include "app/gui/waveform_window.h"
#include "app/gui/window_state.h"
#include "app/log_file.h"
#include "text/errors.h"
#include "text/number_text.h"
#include "ui/instructions/instruction_frame.h"
#include "view/diagram/diagram_renderer.h"
#include "view/diagram/fit_scales.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>

// The button pictures live in this static library; its resources must be
// registered by hand.
static void InitIconResources()
{
    Q_INIT_RESOURCE(icons);
}

namespace fazorys {

namespace {

constexpr int kPanel1Width = 233;
constexpr int kAnchoredRightGap = kPanel1Width - 8 - 217;

QFont UiFont(int pixelSize, bool bold = false)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

QFont MonoFont(int pixelSize)
{
    QFont font(QStringLiteral("Liberation Mono")); // metric-compatible with Courier New
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(pixelSize);
    return font;
}

QString FromUtf8(const std::string &text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString DefaultOpenChooser(QWidget *parent)
{
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile); // a typed name of a missing file is returned too
    dialog.setNameFilters({QStringLiteral("Pliki wektorów (*.fzr)"), QStringLiteral("Inne pliki (*)")});
    dialog.setDefaultSuffix(QStringLiteral("fzr"));
    dialog.setDirectory(QDir::currentPath());
    dialog.setOption(QFileDialog::ReadOnly, false);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

QString DefaultSaveChooser(QWidget *parent)
{
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("fzr"));
    dialog.setDirectory(QDir::currentPath());
    dialog.selectFile(QStringLiteral("wektory"));
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true); // an existing file is overwritten without a question
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

} // namespace

TForm1::TForm1(std::string decimalSeparator, QWidget *parent)
    : QWidget(parent)
    , m_separator(std::move(decimalSeparator))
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
    m_chooseOpen = [this] { return DefaultOpenChooser(this); };
    m_chooseSave = [this] { return DefaultSaveChooser(this); };
    BuildControls();
    BuildActions();
    ConnectHandlers();
    resize(1366, 745); // the client area of the designed 1382 x 784 window
    // Windows draws an invisible 8-pixel border, so its -9 is our 0.
    move(0, 1);
    m_restoring = true; // start-up is no undo step
    FormCreate();
    m_restoring = false;
    *m_settled = CaptureState();
    Form3 = new TForm3(
        m_session.table(),
        [this] {
            WaveformSettings settings;
            settings.gridStepText = SpinEdit1->text().toStdString(); // read from the box itself
            settings.plotMargin = m_plotMargin;
            settings.scaleU = skalau->text().toStdString();
            settings.scaleI = skalai->text().toStdString();
            settings.decimalSeparator = m_separator;
            return settings;
        },
        this);
}

TForm1::~TForm1() = default;

void TForm1::setFileChoosers(std::function<QString()> open, std::function<QString()> save)
{
    m_chooseOpen = std::move(open);
    m_chooseSave = std::move(save);
}

void TForm1::BuildControls()
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setHandleWidth(3);
    Splitter1->setChildrenCollapsible(false);
    layout->addWidget(Splitter1);

    Panel1 = new QWidget(Splitter1);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setMinimumWidth(30);
    Panel1->installEventFilter(this);
    Panel2 = new QFrame(Splitter1);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel2->setLineWidth(1);
    Panel2->installEventFilter(this);
    Splitter1->addWidget(Panel1);
    Splitter1->addWidget(Panel2);
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({kPanel1Width, 1130});

    w = new DiagramView(Panel2);
    w->setObjectName(QStringLiteral("w"));
    Frame2 = new TFrame2(Panel2);
    Frame2->setGeometry(8, 8, 777, 681);
    Frame2->hide();
    Frame2->raise();

    const auto button = [this](const char *name, const QString &text, const char *icon, QRect place) {
        auto *b = new QPushButton(QIcon(QString::fromLatin1(icon)), text, Panel1);
        b->setObjectName(QString::fromLatin1(name));
        b->setFont(UiFont(16));
        b->setGeometry(place);
        return b;
    };
    BitBtn2 = button("BitBtn2", QStringLiteral("Otwórz"), ":/icons/open.xpm", {8, 8, 97, 25});
    BitBtn1 = button("BitBtn1", QStringLiteral("Zapisz"), ":/icons/save.xpm", {112, 8, 97, 25});
    BitBtn4 = button("BitBtn4", QStringLiteral("Wykresy czasowe"), ":/icons/waves.xpm", {8, 48, 201, 25});

    CheckSiatka = new QCheckBox(QStringLiteral("Siatka"), Panel1);
    CheckSiatka->setObjectName(QStringLiteral("CheckSiatka"));
    CheckSiatka->setGeometry(16, 88, 97, 17);
    Label1 = new QLabel(QStringLiteral("Skala siatki"), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->move(112, 88);
    Label1->adjustSize();
    SpinEdit1 = new SpinEdit(Panel1);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    SpinEdit1->setFont(UiFont(19));
    SpinEdit1->setGeometry(112, 104, 57, 34);
    SpinEdit1->setDecimalSeparator(FromUtf8(m_separator));
    CheckOs = new QCheckBox(QStringLiteral("Osie"), Panel1);
    CheckOs->setObjectName(QStringLiteral("CheckOs"));
    CheckOs->setGeometry(16, 112, 97, 17);
    Label2 = new QLabel(QStringLiteral("Wprowadź polecenie:"), Panel1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setFont(UiFont(13, true));
    Label2->move(16, 144);
    Label2->adjustSize();

    komenda = new QLineEdit(Panel1);
    komenda->setObjectName(QStringLiteral("komenda"));
    komenda->setGeometry(8, 160, 217, 21);
    komenda->installEventFilter(this);

    Memo1 = new QPlainTextEdit(Panel1);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(8, 184, 217, 153);
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth); // wrapped on screen only
    // Breaking at any character: looking for word breaks in a line of
    // megabytes without spaces takes Qt's layout quadratic time.
    Memo1->setWordWrapMode(QTextOption::WrapAnywhere);
    Memo1->setFont(MonoFont(16));

    Memo2 = new QPlainTextEdit(Panel1);
    Memo2->setObjectName(QStringLiteral("Memo2"));
    Memo2->setGeometry(8, 344, 217, 177);
    Memo2->setReadOnly(true);
    Memo2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo2->setFont(MonoFont(16));
    QPalette cream = Memo2->palette();
    cream.setColor(QPalette::Base, QColor(0xFF, 0xFB, 0xF0));
    Memo2->setPalette(cream);

    const auto scaleGroup = [this](const char *name, const QString &title, QRect place, QPoint upDownAt,
                                   const char *boxName, QLineEdit *&box, const char *upDownName, UpDown *&upDown) {
        auto *group = new QGroupBox(title, Panel1);
        group->setObjectName(QString::fromLatin1(name));
        group->setGeometry(place);
        upDown = new UpDown(group);
        upDown->setObjectName(QString::fromLatin1(upDownName));
        upDown->setGeometry(upDownAt.x(), upDownAt.y(), 19, 41);
        upDown->setRange(-9, 9);
        box = new QLineEdit(QStringLiteral("1"), group);
        box->setObjectName(QString::fromLatin1(boxName));
        box->setGeometry(8, 16, 121, 29);
        box->setFont(MonoFont(19));
        return group;
    };
    GroupBox7 = scaleGroup("GroupBox7", QStringLiteral("Skala napięcia U [V/dz]"), {16, 528, 185, 65}, {145, 16},
                           "skalau", skalau, "UpDown1", UpDown1);
    GroupBox8 = scaleGroup("GroupBox8", QStringLiteral("Skala prądu I [A/dz]"), {16, 598, 185, 65}, {144, 8}, "skalai",
                           skalai, "UpDown2", UpDown2);

    BitBtn3 = button("BitBtn3", QStringLiteral("Instrukcja"), ":/icons/book.xpm", {16, 670, 185, 33});

    // The designed tab order of the panel's controls.
    const QList<QWidget *> order = {skalau, skalai,  CheckSiatka, CheckOs, Memo1,     komenda,
                                    Memo2,  BitBtn1, BitBtn2,     BitBtn3, SpinEdit1, BitBtn4};
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    komenda->setFocus();
}

void TForm1::ConnectHandlers()
{
    connect(CheckSiatka, &QCheckBox::clicked, this, [this] { CheckSiatkaClick(); });
    connect(CheckOs, &QCheckBox::clicked, this, [this] { CheckSiatkaClick(); });
    connect(UpDown1, &UpDown::clicked, this, [this] { UpDown1Click(); });
    connect(UpDown2, &UpDown::clicked, this, [this] { UpDown2Click(); });
    connect(SpinEdit1, &SpinEdit::changed, this, [this] { SpinEdit1Change(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    connect(w, &DiagramView::resized, this, [this] { ScheduleRepaint(); });
}

void TForm1::Guarded(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const std::exception &e) {
        ShowLog();
        FlushPicture();
        ShowErrorBox(this, QString::fromUtf8(e.what()));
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
    settings.grid = CheckSiatka->isChecked();
    settings.axes = CheckOs->isChecked();
    settings.gridStep = m_gridStep;
    settings.plotMargin = m_plotMargin;
    settings.scaleU = skalau->text().toStdString();
    settings.scaleI = skalai->text().toStdString();
    settings.decimalSeparator = m_separator;
    settings.labels = labelsAction != nullptr && labelsAction->isChecked();
    return settings;
}

void TForm1::RedrawDiagram()
{
    // Every effect but the pixels happens now: the scale texts are converted
    // for every phasor, errors are raised and the listing is rebuilt. The
    // pixels are only seen once control is back in the event loop or a modal
    // box opens, so they are produced then, once for a burst of repaints.
    m_paintedTable = m_session.table();
    m_paintedSettings = CurrentSettings();
    m_pictureDirty = true;
    if (!m_pictureScheduled) {
        m_pictureScheduled = true;
        QMetaObject::invokeMethod(
            this, [this] { FlushPicture(); }, Qt::QueuedConnection);
    }
    NullCanvas nowhere;
    fazorys::RedrawDiagram(m_paintedTable, m_paintedSettings, nowhere, m_listing);
}

void TForm1::FlushPicture()
{
    m_pictureScheduled = false;
    if (!m_pictureDirty)
        return;
    m_pictureDirty = false;
    const DiagramSettings &settings = m_paintedSettings;
    if (m_canvas.image().width() != settings.width || m_canvas.image().height() != settings.height)
        m_canvas.resize(settings.width, settings.height);
    std::vector<std::string> unused;
    try {
        fazorys::RedrawDiagram(m_paintedTable, settings, m_canvas, unused);
    } catch (const FazorysError &) {
        // The same repaint stopped at the same phasor: its partial picture stays.
    }
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(m_listing.size()));
    for (const std::string &line : m_listing)
        lines << FromUtf8(line);
    Memo2->setPlainText(lines.join(QLatin1Char('\n')));
    w->setImage(m_canvas.image());
}

void TForm1::ShowLog()
{
    QString text = FromUtf8(m_session.log().Text());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (Memo1->toPlainText() == text)
        return;
    Memo1->setPlainText(text);
    Memo1->verticalScrollBar()->setValue(Memo1->verticalScrollBar()->maximum());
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
            m_repaintPending = false;
            Guarded([this] { RedrawDiagram(); });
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
    Guarded([this] { RecordStep(QStringLiteral("Siatka i osie"), -1, [this] { RedrawDiagram(); }); });
}

void TForm1::SetScaleText(QLineEdit *box, const UpDown *upDown)
{
    const double value = ScaleAt(upDown->position());
    box->setText(FromUtf8(FormatGeneral(value, m_separator)));
}

void TForm1::UpDown1Click()
{
    Guarded([this] {
        RecordStep(QStringLiteral("Skala napięcia"), -1, [this] {
            SetScaleText(skalau, UpDown1);
            RedrawDiagram();
        });
    });
}

void TForm1::UpDown2Click()
{
    Guarded([this] {
        RecordStep(QStringLiteral("Skala prądu"), -1, [this] {
            SetScaleText(skalai, UpDown2);
            RedrawDiagram();
        });
    });
}

void TForm1::SpinEdit1Change()
{
    Guarded([this] {
        // Keystrokes in the box merge into one step.
        RecordStep(QStringLiteral("Skala siatki"), 1, [this] {
            m_gridStep = SpinEdit1->value();
            RedrawDiagram();
        });
    });
}

void TForm1::komendaKeyPress()
{
    m_historyIndex = -1;
    Guarded([this] {
        RecordStep(QStringLiteral("Polecenie"), -1, [this] {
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
    *m_settled = CaptureState();
}

void TForm1::BitBtn3Click()
{
    Frame2->setVisible(!Frame2->isVisible());
}

void TForm1::BitBtn4Click()
{
    Guarded([this] {
        // An error ends the handler before the window is shown.
        Form3->RedrawWaveforms();
        Form3->show();
        Form3->raise();
        Form3->activateWindow();
    });
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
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
