// The window's words in the language in force: every text through the
// catalog (Tr), the language items of the diagram's menu, and the panel's
// places for words longer than the Polish ones they were designed for.
#include "app/gui/main_window.h"

#include "app/gui/diagram_view.h"
#include "app/gui/group_box.h"
#include "app/gui/log_view.h"
#include "app/gui/qt_text.h"
#include "app/gui/spin_edit.h"
#include "app/gui/up_down.h"
#include "app/gui/window_language.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>

namespace fazorys {

namespace {

constexpr int kButtonGap = 7; // between "Otwórz" and "Zapisz", and under them

// The text of `source` in force, and whether it is not the Polish source.
bool IsTranslated(const QString &text, const char *source)
{
    return text != QString::fromUtf8(source);
}

// The width a control is given: its designed width, or for a translated
// text the width its words need, if more.
int WidthFor(QWidget *control, const QString &text, const char *source, int designedWidth)
{
    if (!IsTranslated(text, source))
        return designedWidth;
    return std::max(designedWidth, control->sizeHint().width());
}

// The least width that shows a button's words whole: its text, its icon
// and the style's frame, with a pixel to spare on each side.
int LeastButtonWidth(QPushButton *button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    const int frame =
        button->width() - button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
    const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
    return button->fontMetrics().horizontalAdvance(button->text()) + icon + frame + 2;
}

// Places a label at `at`, sized to its one line; a translated text that
// would pass `right` wraps at its words before it. Returns how much taller
// than one line the label grew.
int PlaceLabel(QLabel *label, const char *source, QPoint at, int right)
{
    label->setWordWrap(false);
    label->move(at);
    label->adjustSize();
    if (!IsTranslated(label->text(), source) || label->geometry().right() < right)
        return 0;
    const int lineHeight = label->height();
    const int width = right - at.x();
    label->setWordWrap(true);
    label->resize(width, label->heightForWidth(width));
    return std::max(0, label->height() - lineHeight);
}

} // namespace

void TForm1::BuildLanguageActions()
{
    auto *separator = new QAction(this);
    separator->setSeparator(true);
    w->addAction(separator);
    auto *group = new QActionGroup(this);
    group->setExclusive(true);
    for (const LanguageItem &item : LanguageItems()) {
        // Named in its own language: the text is never translated again.
        auto *action = new QAction(item.text, group);
        action->setCheckable(true);
        action->setData(QString::fromStdString(item.language.code()));
        const Language language = item.language;
        connect(action, &QAction::triggered, this, [this, language] { ChooseLanguage(language); });
        languageActions.push_back(action);
        w->addAction(action);
    }
}

void TForm1::ChooseLanguage(const Language &language)
{
    RememberLanguage(language);
    SetWindowLanguage(language);
    // The texts change on the LanguageChange that follows; the items show
    // the choice at once.
    for (QAction *action : languageActions)
        action->setChecked(action->data().toString().toStdString() == language.code());
}

void TForm1::Retranslate()
{
    const Language before = m_language;
    m_language = WindowLanguage();
    m_words = InstalledCoreCatalog();

    w->setAccessibleName(Tr("Wykres wskazowy"));
    BitBtn2->setText(Tr("Otwórz"));
    BitBtn1->setText(Tr("Zapisz"));
    BitBtn4->setText(Tr("Wykresy czasowe"));
    BitBtn3->setText(Tr("Instrukcja"));
    CheckSiatka->setText(Tr("Siatka"));
    CheckOs->setText(Tr("Osie"));
    Label1->setText(Tr("Skala siatki"));
    Label2->setText(Tr("Wprowadź polecenie:"));
    GroupBox7->setTitle(Tr("Skala napięcia U [V/dz]"));
    GroupBox8->setTitle(Tr("Skala prądu I [A/dz]"));
    StatusFitButton->setText(Tr("Dopasuj skale"));

    labelsAction->setText(Tr("Etykiety"));
    labelValuesAction->setText(Tr("Etykiety z wartościami"));
    exportAction->setText(Tr("Eksportuj obraz…"));
    gifExportAction->setText(Tr("Eksportuj animację…"));
    copyAction->setText(Tr("Kopiuj obraz"));
    fitAction->setText(Tr("Dopasuj skale"));
    angleAction->setText(Tr("Zaznacz kąt…"));
    clearAnglesAction->setText(Tr("Usuń znaczniki kątów"));
    linkAction->setText(Tr("Kopiuj link"));
    pageUrlAction->setText(Tr("Adres strony…"));
    peakAction->setText(Tr("Wartości: amplitudy"));
    rmsAction->setText(Tr("Wartości: skuteczne"));
    calculationsAction->setText(Tr("Obliczenia"));
    threePhaseAction->setText(Tr("Układ trójfazowy…"));
    animationAction->setText(Tr("Animacja"));
    for (std::size_t i = 0; i < turnActions.size(); ++i)
        turnActions[i]->setText(Tr("Obrót w %1 s").arg(PhaseClock::kTurnSeconds[i]));
    for (QAction *action : languageActions)
        action->setChecked(action->data().toString().toStdString() == m_language.code());

    PlacePanelControls();
    ShowStatus();
    // The words drawn into the pictures ("(poj.)") follow the language.
    if (m_language != before)
        ScheduleRepaint();
}

void TForm1::PlacePanelControls()
{
    // Grown controls end where the panel ends when it scrolls (the window
    // at its least height), less a margin: the Polish ones end 10 pixels
    // before that.
    const int panelRight = kPanel1Width - Panel1Scroll->verticalScrollBar()->sizeHint().width() - 2;
    int shift = 0; // how far the texts above moved the current row down

    // "Otwórz" and "Zapisz": wider side by side where the row has room for
    // both (at the widths the style would give them, else at the least that
    // shows their words), else one under the other across the row.
    {
        int open = WidthFor(BitBtn2, BitBtn2->text(), "Otwórz", 97);
        int save = WidthFor(BitBtn1, BitBtn1->text(), "Zapisz", 97);
        const int row = panelRight - 8;
        if (open + kButtonGap + save > row) {
            const int leastOpen = open == 97 ? 97 : std::max(97, LeastButtonWidth(BitBtn2));
            const int leastSave = save == 97 ? 97 : std::max(97, LeastButtonWidth(BitBtn1));
            const int spare = row - kButtonGap - leastOpen - leastSave;
            if (spare >= 0) {
                open = leastOpen + spare / 2;
                save = row - kButtonGap - open;
            }
        }
        if (open == 97 && save == 97) {
            BitBtn2->setGeometry(8, 8, 97, 25);
            BitBtn1->setGeometry(112, 8, 97, 25);
        } else if (open + kButtonGap + save <= row) {
            BitBtn2->setGeometry(8, 8, open, 25);
            BitBtn1->setGeometry(8 + open + kButtonGap, 8, save, 25);
        } else {
            BitBtn2->setGeometry(8, 8, row, 25);
            BitBtn1->setGeometry(8, 8 + 25 + kButtonGap, row, 25);
            shift += 25 + kButtonGap;
        }
    }
    BitBtn4->setGeometry(8, 48 + shift,
                         std::min(panelRight - 8, WidthFor(BitBtn4, BitBtn4->text(), "Wykresy czasowe", 201)), 25);
    // The window's least height keeps this row in sight, as designed.
    const int rowsShift = shift;

    // The check boxes, with the grid step's label and box beside them: a
    // check box that needs more room moves the two right, as far as the
    // panel has room.
    {
        const int checks = std::max(WidthFor(CheckSiatka, CheckSiatka->text(), "Siatka", 97),
                                    WidthFor(CheckOs, CheckOs->text(), "Osie", 97));
        const int right = std::clamp(checks - 97, 0, panelRight - (112 + 57));
        CheckSiatka->setGeometry(16, 88 + shift, 97 + right, 17);
        CheckOs->setGeometry(16, 112 + shift, 97 + right, 17);
        const int grown = PlaceLabel(Label1, "Skala siatki", {112 + right, 88 + shift}, panelRight);
        SpinEdit1->setGeometry(112 + right, 104 + shift + grown, 57, 34);
        shift += grown;
    }
    shift += PlaceLabel(Label2, "Wprowadź polecenie:", {16, 144 + shift}, panelRight);

    // The boxes keep the widths the panel's resize gives them.
    komenda->move(8, 160 + shift);
    Memo1->move(8, 184 + shift);
    Memo2->move(8, 344 + shift);

    // A scale's group: wider for a longer caption, and its up-down (which
    // the designed "Skala prądu" box has beside its caption) below a caption
    // that would reach it.
    const auto group = [&](GroupBox *box, const char *source, int y, UpDown *upDown, QPoint upDownAt) {
        const bool translated = IsTranslated(box->title(), source);
        const int width = !translated ? 185 : std::max(185, box->neededWidth());
        box->setGeometry(16, y + shift, std::min(panelRight - 16, width), 65);
        const QRect caption = box->titleRect();
        if (translated && caption.right() + 2 >= upDownAt.x() && upDownAt.y() <= caption.bottom())
            upDownAt.setY(caption.bottom() + 4);
        upDown->move(upDownAt);
    };
    group(GroupBox7, "Skala napięcia U [V/dz]", 528, UpDown1, {145, 16});
    group(GroupBox8, "Skala prądu I [A/dz]", 598, UpDown2, {144, 8});
    BitBtn3->setGeometry(16, 670 + shift,
                         std::min(panelRight - 16, WidthFor(BitBtn3, BitBtn3->text(), "Instrukcja", 185)), 33);
    // The status line follows "Instrukcja" (ShowStatus places it).
    StatusFitButton->resize(
        std::min(panelRight - 8, WidthFor(StatusFitButton, StatusFitButton->text(), "Dopasuj skale", 120)),
        StatusFitButton->height());

    // The window's least height follows the second row of buttons; a
    // least height lowered to fit a small screen stays as lowered.
    if (rowsShift != m_panelRowsShift) {
        setMinimumHeight(minimumHeight() + rowsShift - m_panelRowsShift);
        m_panelRowsShift = rowsShift;
    }
}

} // namespace fazorys
