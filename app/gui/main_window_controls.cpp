// Building the main window's controls at their designed places, and wiring
// their events to the handlers.
#include "app/gui/main_window.h"

#include "app/gui/diagram_view.h"
#include "app/gui/group_box.h"
#include "app/gui/log_view.h"
#include "app/gui/qt_text.h"
#include "app/gui/spin_edit.h"
#include "app/gui/up_down.h"
#include "ui/instructions/instruction_frame.h"
#include "view/diagram/status_line.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>

#include <algorithm>
#include <climits>

namespace fazorys {

namespace {

constexpr int kMinimumDiagramWidth = 120;
constexpr int kPanelBottomGap = 8;

} // namespace

QFont TForm1::UiFont(int pixelSize, bool bold)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

QFont TForm1::MonoFont(int pixelSize)
{
    QFont font(QStringLiteral("Liberation Mono")); // metric-compatible with Courier New
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(pixelSize);
    return font;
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

    // The panel lies in a scroll area without a frame: at the designed size
    // it is the panel as it was, and on a screen lower than its controls it
    // scrolls (vertically only: its width follows the splitter).
    Panel1Scroll = new QScrollArea(Splitter1);
    Panel1Scroll->setObjectName(QStringLiteral("Panel1Scroll"));
    Panel1Scroll->setFrameShape(QFrame::NoFrame);
    Panel1Scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Panel1Scroll->setFocusPolicy(Qt::NoFocus);
    Panel1Scroll->setWidgetResizable(true);
    Panel1Scroll->setMinimumWidth(30);
    Panel1 = new QWidget;
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->installEventFilter(this);
    Panel1Scroll->setWidget(Panel1);
    Panel2 = new QFrame(Splitter1);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel2->setLineWidth(1);
    Panel2->installEventFilter(this);
    Splitter1->addWidget(Panel1Scroll);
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

    // The texts are put in by Retranslate, which also places the controls
    // whose words need more room than the Polish ones had.
    const auto button = [this](const char *name, const char *icon, QRect place) {
        auto *b = new QPushButton(QIcon(QString::fromLatin1(icon)), QString(), Panel1);
        b->setObjectName(QString::fromLatin1(name));
        b->setFont(UiFont(16));
        b->setGeometry(place);
        return b;
    };
    BitBtn2 = button("BitBtn2", ":/icons/open.xpm", {8, 8, 97, 25});
    BitBtn1 = button("BitBtn1", ":/icons/save.xpm", {112, 8, 97, 25});
    BitBtn4 = button("BitBtn4", ":/icons/waves.xpm", {8, 48, 201, 25});

    CheckSiatka = new QCheckBox(Panel1);
    CheckSiatka->setObjectName(QStringLiteral("CheckSiatka"));
    CheckSiatka->setGeometry(16, 88, 97, 17);
    Label1 = new QLabel(Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->move(112, 88);
    SpinEdit1 = new SpinEdit(Panel1);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    SpinEdit1->setFont(UiFont(19));
    SpinEdit1->setGeometry(112, 104, 57, 34);
    SpinEdit1->setDecimalSeparator(FromUtf8(m_separator));
    CheckOs = new QCheckBox(Panel1);
    CheckOs->setObjectName(QStringLiteral("CheckOs"));
    CheckOs->setGeometry(16, 112, 97, 17);
    Label2 = new QLabel(Panel1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setFont(UiFont(13, true));
    Label2->move(16, 144);

    komenda = new QLineEdit(Panel1);
    komenda->setObjectName(QStringLiteral("komenda"));
    komenda->setGeometry(8, 160, 217, 21);
    // A pasted line is taken whole: the log's capacity is its only bound.
    komenda->setMaxLength(static_cast<int>(std::min<std::size_t>(m_session.logCapacity(), INT_MAX)));
    komenda->installEventFilter(this);

    // The log box shows the session's log itself; long lines wrap on
    // screen only.
    Memo1 = new LogView(m_session.log(), Panel1);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(8, 184, 217, 153);
    Memo1->setFont(MonoFont(16));

    Memo2 = new QPlainTextEdit(Panel1);
    Memo2->setObjectName(QStringLiteral("Memo2"));
    Memo2->setGeometry(8, 344, 217, 177);
    Memo2->setReadOnly(true);
    Memo2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo2->setFont(MonoFont(16));
    Memo2->setTabChangesFocus(true);
    Memo2->setUndoRedoEnabled(false);
    QPalette cream = Memo2->palette();
    cream.setColor(QPalette::Base, QColor(0xFF, 0xFB, 0xF0));
    Memo2->setPalette(cream);

    const auto scaleGroup = [this](const char *name, QRect place, QPoint upDownAt, const char *boxName, QLineEdit *&box,
                                   const char *upDownName, UpDown *&upDown) {
        auto *group = new GroupBox(QString(), Panel1);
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
    GroupBox7 = scaleGroup("GroupBox7", {16, 528, 185, 65}, {145, 16}, "skalau", skalau, "UpDown1", UpDown1);
    GroupBox8 = scaleGroup("GroupBox8", {16, 598, 185, 65}, {144, 8}, "skalai", skalai, "UpDown2", UpDown2);

    BitBtn3 = button("BitBtn3", ":/icons/book.xpm", {16, 670, 185, 33});

    // The status line lies in the panel's free space below "Instrukcja" and
    // is hidden while it has nothing to say, so it moves no control; text
    // that needs more room makes the panel scroll, never the window grow.
    StatusLabel = new QLabel(Panel1);
    StatusLabel->setObjectName(QStringLiteral("StatusLabel"));
    StatusLabel->setWordWrap(true);
    StatusLabel->setGeometry(8, 705, 217, 14);
    StatusLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    StatusLabel->hide();
    StatusFitButton = new QPushButton(Panel1);
    StatusFitButton->setObjectName(QStringLiteral("StatusFitButton"));
    StatusFitButton->setGeometry(8, 721, 120, 21);
    StatusFitButton->hide();

    // The designed tab order: the left panel's controls, then the diagram's
    // panel with the instruction memo. The spin box takes part through its
    // text box.
    const QList<QWidget *> order = {
        skalau,  skalai,  CheckSiatka,           CheckOs, Memo1,        komenda, Memo2, BitBtn1,
        BitBtn2, BitBtn3, StatusFitButton, SpinEdit1->lineEdit(), BitBtn4, Frame2->Memo1};
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    komenda->setFocus();

    // The panel is never lower than its controls: a lower window scrolls it.
    Panel1->setMinimumHeight(BitBtn3->geometry().bottom() + 1 + kPanelBottomGap);
    // The window's least size keeps the panel's width, a strip of the
    // diagram beside it and the panel's first row of buttons in sight.
    setMinimumSize(kPanel1Width + Splitter1->handleWidth() + kMinimumDiagramWidth,
                   BitBtn4->geometry().bottom() + 1 + kPanelBottomGap);
}

void TForm1::ShowStatus()
{
    const StatusLine status =
        FormStatusLine(m_session.note(), FindPhasorsOutside(m_paintedTable.table(), m_paintedSettings), m_words);
    const int panelFloor = BitBtn3->geometry().bottom() + 1 + kPanelBottomGap;
    if (status.text.empty()) {
        StatusLabel->hide();
        StatusFitButton->hide();
        Panel1->setMinimumHeight(panelFloor);
        return;
    }
    const QString text = FromUtf8(status.text);
    if (StatusLabel->text() != text)
        StatusLabel->setText(text);
    // The label keeps to the panel's width less its margins, below
    // "Instrukcja" wherever that is.
    const int width = std::max(30, Panel1->width() - 16);
    StatusLabel->setGeometry(StatusLabel->x(), BitBtn3->geometry().bottom() + 3, width,
                             StatusLabel->heightForWidth(width));
    StatusLabel->show();
    int bottom = StatusLabel->geometry().bottom() + 1;
    if (status.offersFit) {
        StatusFitButton->move(StatusLabel->x(), bottom + 1);
        StatusFitButton->show();
        bottom = StatusFitButton->geometry().bottom() + 1;
    } else {
        StatusFitButton->hide();
    }
    // The designed window has room for a line and the button under
    // "Instrukcja"; a longer status makes the panel scroll.
    Panel1->setMinimumHeight(std::max(panelFloor, bottom));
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
    connect(StatusFitButton, &QPushButton::clicked, this, [this] { FitScales(); });
    connect(w, &DiagramView::resized, this, [this] { ScheduleRepaint(); });
    connect(w, &DiagramView::pixelRatioChanged, this, [this] { ScheduleRepaint(); });
}

} // namespace fazorys
