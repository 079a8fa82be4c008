// The window in the language in force: English through the system's
// preferred languages or the remembered choice, Polish exactly as the window
// without any catalog, the menu's switch changing every text at once and
// back, and words 40 % longer than the Polish ones shown whole at the
// window's least size.
#include "window_fixture.h"

#include "app/gui/angle_dialog.h"
#include "app/gui/calculations_window.h"
#include "app/gui/diagram_view.h"
#include "app/gui/group_box.h"
#include "app/gui/log_dialogs.h"
#include "app/gui/message_boxes.h"
#include "app/gui/picture_export.h"
#include "app/gui/qt_text.h"
#include "app/gui/spin_edit.h"
#include "app/gui/three_phase_dialog.h"
#include "app/gui/user_settings.h"
#include "app/gui/waveform_window.h"
#include "app/gui/window_language.h"
#include "i18n/catalog.h"
#include "ui/instructions/instruction_frame.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSplitter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>
#include <QTranslator>
#include <QXmlStreamReader>

#include <cmath>
#include <map>

namespace fazorys {
namespace {

// Every source of the English catalog: the Polish texts.
QSet<QString> CatalogSources()
{
    // Read from the source tree named at build time, so the test needs those sources at run time.
    // The checks here are EXPECT, not ASSERT, because ASSERT can only be used in a function that
    // returns void.
    QFile file(QStringLiteral(FAZORYS_SOURCE_DIR "/i18n/fazorys_en.ts"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QSet<QString> sources;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        // readElementText() reads on to the closing tag, so the loop goes on behind the element.
        // Equal sources in several places become one entry of the set.
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("source"))
            sources << xml.readElementText();
    }
    // atEnd() also turns true at an error, so a malformed catalog would end the loop quietly with
    // only part of its sources; this tells the two apart.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return sources;
}

// A text is Polish when it is one of the catalog's sources or holds a
// letter only Polish has.
bool IsPolish(const QString &text, const QSet<QString> &sources)
{
    // The match with the catalog is by the whole text. A source with its %1 already filled in no
    // longer equals its entry, and is recognised by its letters alone.
    static const QRegularExpression letters(QStringLiteral("[ąćęłńóśźżĄĆĘŁŃÓŚŹŻ]"));
    return sources.contains(text) || text.contains(letters);
}

// The button's text as drawn: a single & marks the shortcut's letter.
QString Shown(QString text)
{
    // The pattern takes the & together with the letter after it and puts back the letter: "&Yes"
    // becomes "Yes", and "&&" becomes the one & that is drawn.
    return text.replace(QRegularExpression(QStringLiteral("&(.)")), QStringLiteral("\\1"));
}

// Every text a window shows and names: its title, its visible controls'
// words, their accessible names and descriptions, and the items of its
// widgets' context menus; the user's own log and listing aside, and the
// language items, each in its own language. Keyed by where the text is.
std::map<std::string, QString> ShownTexts(QWidget *window, const QSet<const QWidget *> &userTexts,
                                          const QSet<const QAction *> &ownNames)
{
    std::map<std::string, QString> texts;
    // The key is the path of object names from the topmost parent down, then a colon and what the
    // text is. Objects without a name give empty steps, so the path alone need not be unique.
    const auto key = [](const QObject *object, const char *what) {
        QString name = object->objectName();
        for (const QObject *up = object->parent(); up != nullptr; up = up->parent())
            name = up->objectName() + QLatin1Char('/') + name;
        return (name + QLatin1Char(':') + QLatin1String(what)).toStdString();
    };
    texts[key(window, "title")] = window->windowTitle();
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    widgets.prepend(window);
    int index = 0;
    for (QWidget *widget : widgets) {
        // Counted before the hidden widgets are skipped, so a widget's number is its place in the
        // whole tree and does not depend on what is visible. Two maps can be compared key by key
        // only because of this.
        ++index;
        if (!widget->isVisible() || userTexts.contains(widget))
            continue;
        const std::string at = key(widget, "") + std::to_string(index);
        if (!widget->accessibleName().isEmpty())
            texts[at + " name"] = widget->accessibleName();
        if (!widget->accessibleDescription().isEmpty() && widget->objectName() != QLatin1String("w"))
            texts[at + " description"] = widget->accessibleDescription(); // the diagram's is the listing
        // Only one branch is taken for a widget. Check boxes and push buttons both come in as
        // QAbstractButton, and the text keeps its & here, as the catalog's sources do.
        if (auto *label = qobject_cast<QLabel *>(widget))
            texts[at + " text"] = label->text();
        else if (auto *button = qobject_cast<QAbstractButton *>(widget))
            texts[at + " text"] = button->text();
        else if (auto *group = qobject_cast<GroupBox *>(widget))
            texts[at + " title"] = group->title();
        else if (auto *memo = qobject_cast<QPlainTextEdit *>(widget))
            texts[at + " text"] = memo->toPlainText();
        int item = 0;
        for (const QAction *action : widget->actions()) {
            // Separators, empty items and the language items are counted too, so leaving one out
            // does not renumber the items after it.
            ++item;
            if (!action->isSeparator() && !action->text().isEmpty() && !ownNames.contains(action))
                texts[at + " item " + std::to_string(item)] = action->text();
        }
    }
    return texts;
}

QSet<const QAction *> LanguageActions(const TForm1 &form)
{
    QSet<const QAction *> actions;
    for (const QAction *action : form.languageActions)
        actions << action;
    return actions;
}

QAction *LanguageAction(const TForm1 &form, Language language)
{
    for (QAction *action : form.languageActions) {
        if (action->data().toString().toStdString() == language.code())
            return action;
    }
    return nullptr;
}

// Each test starts and ends with no catalog installed and no choice
// remembered, in the run's temporary settings file (gui_test_main.cpp).
class LanguageTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Checked before anything is removed: settings kept outside the temporary folder end SetUp
        // here, and the test's body does not run.
        ASSERT_TRUE(UserSettings().fileName().startsWith(QDir::tempPath())) << UserSettings().fileName().toStdString();
        ClearWindowLanguage();
        UserSettings().remove(QStringLiteral("language"));
        // The text cursor stands still, so two grabs of one window agree.
        flashTime = QApplication::cursorFlashTime();
        QApplication::setCursorFlashTime(0);
    }

    void TearDown() override
    {
        // The window goes before the language does, so the change of language that follows has no
        // window of this test to write its texts anew.
        form.reset();
        ClearWindowLanguage();
        UserSettings().remove(QStringLiteral("language"));
        QApplication::setCursorFlashTime(flashTime);
        // Events the clean-up has posted are delivered now and not in the middle of the next test.
        QApplication::processEvents();
    }

    void Open()
    {
        // Assigning the new window alone would build it while the old one still lives; the reset
        // makes sure that there is one at a time.
        form.reset();
        form = std::make_unique<TForm1>(".");
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        QApplication::processEvents();
    }

    // The language's change reaches every window from the event loop, and
    // the repaint it asks for comes after.
    static void Settle()
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }

    void Type(const QString &line)
    {
        form->komenda->setFocus();
        form->komenda->clear(); // a failed line stays in the box
        QTest::keyClicks(form->komenda, line);
        QTest::keyClick(form->komenda, Qt::Key_Return);
        QApplication::processEvents();
    }

    // Both windows' texts, with the instruction panel and the waveforms
    // shown, and the status line with its button: an arrow outside the
    // picture and a note of the last line.
    std::map<std::string, QString> EveryText()
    {
        // These boxes hold what the user typed or what the program answered, not words of the
        // catalog, so they are left out of the comparison between languages.
        std::map<std::string, QString> texts =
            ShownTexts(form.get(),
                       QSet<const QWidget *>{form->Memo1, form->Memo2, form->komenda, form->skalau, form->skalai,
                                             form->SpinEdit1->lineEdit()},
                       LanguageActions(*form));
        // merge() moves entries over and leaves behind one whose key is already there; the
        // window's names in the path and the number in the key keep the entries apart.
        texts.merge(ShownTexts(form->Form3, {}, {}));
        texts.merge(ShownTexts(form->Form4, {}, {}));
        return texts;
    }

    void ShowEverything()
    {
        // 1000 puts the arrow outside the picture, which brings up the status line and its button;
        // "hello" is no command and leaves its note there.
        Type("U1 1000 0");
        Type("hello");
        form->BitBtn3->click();
        form->BitBtn4->click();
        form->calculationsAction->trigger();
        QApplication::processEvents();
        // ShownTexts() passes over hidden widgets. Were one of these not shown, its words would be
        // missing from the maps of both languages alike, and the comparisons would pass without
        // having looked at them.
        ASSERT_TRUE(form->Form4->noPairLabel->isVisible());
        ASSERT_TRUE(form->StatusLabel->isVisible());
        ASSERT_TRUE(form->StatusFitButton->isVisible());
        ASSERT_TRUE(form->Frame2->isVisible());
        ASSERT_TRUE(form->Form3->isVisible());
    }

    std::unique_ptr<TForm1> form;
    int flashTime = 0;
};

// Where a control draws: a check box and a one-line label only as far as
// their words reach, any other control over its whole place (in its parent).
QRect DrawnArea(const QWidget *widget)
{
    // Starts as the control's whole place and is only ever narrowed in width. The blank end of a
    // check box or a label may lie under a neighbour, and ExpectTextsFit() must not take that for
    // covered words.
    QRect area = widget->geometry();
    const QFontMetrics metrics(widget->font());
    if (auto *box = qobject_cast<const QCheckBox *>(widget)) {
        QStyleOptionButton option;
        option.initFrom(box);
        const QRect contents = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
        // contents.left() is the room of the tick box before the words. With words 50 wide
        // starting at 20 in contents of 100, the area is 70 wide; words too long for the contents
        // count only up to their edge.
        area.setWidth(contents.left() + std::min(metrics.horizontalAdvance(Shown(box->text())), contents.width()));
    } else if (auto *label = qobject_cast<const QLabel *>(widget); label && !label->wordWrap() &&
               label->textFormat() != Qt::RichText && !Qt::mightBeRichText(label->text())) {
        const QRect contents = label->contentsRect();
        // Labels that wrap or hold rich text do not come here and keep their whole place, since
        // one line's width says nothing about where their words end.
        area.setWidth(contents.left() + std::min(metrics.horizontalAdvance(label->text()), contents.width()));
    }
    return area;
}

// Whether each visible label, button, check box and group box caption of
// `window` has the room its text needs (the text's width by its font's
// metrics against the room its control gives it), lies inside its parent,
// and is not covered by another control.
void ExpectTextsFit(QWidget *window)
{
    int checked = 0;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        // Asks whether the widget would show if `window` did, so the answer does not depend on the
        // window being on the screen itself.
        if (!widget->isVisibleTo(window))
            continue;
        const std::string name = widget->objectName().toStdString() + " (" + widget->metaObject()->className() + ")";
        const QFontMetrics metrics(widget->font());
        int needed = 0, room = 0;
        QString text;
        QRect area = DrawnArea(widget);              // where the text is drawn, in the parent
        QWidget *coveredIn = widget->parentWidget(); // whose other children must leave `area` free
        if (auto *button = qobject_cast<QPushButton *>(widget)) {
            text = Shown(button->text());
            QStyleOptionButton option;
            option.initFrom(button);
            // initFrom() fills in only what all widgets share. The auto-default flag is set by
            // hand because a style may keep a margin for it, which leaves less room for the words.
            option.features = button->autoDefault() ? QStyleOptionButton::AutoDefaultButton : option.features;
            room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
            // The icon is drawn inside the same contents, so its width and a gap of 4 are taken
            // off: contents of 100 with an icon 16 wide leave 80 for the text.
            if (!button->icon().isNull())
                room -= button->iconSize().width() + 4;
            needed = metrics.horizontalAdvance(text);
        } else if (auto *box = qobject_cast<QCheckBox *>(widget)) {
            text = Shown(box->text());
            QStyleOptionButton option;
            option.initFrom(box);
            // The contents exclude the tick box, so the words are measured against what is left
            // beside it.
            const QRect contents = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
            room = contents.width();
            needed = metrics.horizontalAdvance(text);
        } else if (auto *label = qobject_cast<QLabel *>(widget)) {
            text = label->text();
            // Rich text is passed over: plain font metrics would measure its tags as if they were
            // words.
            if (text.isEmpty() || label->textFormat() == Qt::RichText || Qt::mightBeRichText(text))
                continue;
            const QRect contents = label->contentsRect();
            if (label->wordWrap()) {
                // The text is wrapped at the label's width with practically endless height, so the
                // rectangle tells the height it really needs. Its width can exceed the room only
                // where a single word is wider than the label, since wrapping happens between
                // words.
                const QRect used = metrics.boundingRect(QRect(0, 0, contents.width(), 100000), Qt::TextWordWrap, text);
                EXPECT_LE(used.height(), contents.height()) << name << " is cut off below: " << text.toStdString();
                needed = used.width();
            } else {
                needed = metrics.horizontalAdvance(text);
                EXPECT_LE(metrics.height(), contents.height()) << name << ": " << text.toStdString();
            }
            room = contents.width();
        } else if (auto *group = qobject_cast<GroupBox *>(widget)) {
            text = group->title();
            // Measured from the group box's left edge, not as the caption's own width. right() is
            // the last column inside a rectangle, hence the 1: a caption at 8 that is 50 wide ends
            // in column 57 and needs 58; a frame 100 wide gives room for 98.
            needed = group->titleRect().right() + 1;
            room = group->frameRect().width() - 2; // inside the frame's right lines
            // The caption's rectangle is in the group box's own coordinates, and so are the places
            // of its children. That is why `area` and `coveredIn` change together; with only one
            // of them changed, the overlap test would compare two different origins.
            area = group->titleRect();             // its own controls must leave the caption free
            coveredIn = group;
        } else {
            continue;
        }
        if (text.isEmpty())
            continue;
        ++checked;
        EXPECT_LE(needed, room) << name << " clips \"" << text.toStdString() << "\"";
        // right() is the last column the control fills, so the limit is the parent's width less
        // one: a control 50 wide at 150 ends at 199 and just fits a parent of 200.
        EXPECT_LE(widget->geometry().right(), widget->parentWidget()->width() - 1)
            << name << " overflows its parent: " << text.toStdString();
        EXPECT_GE(widget->mapTo(window, QPoint(0, 0)).x(), 0) << name;
        for (const QWidget *other : coveredIn->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            // The widget itself is among its parent's children and would always cover itself.
            // Children that are windows of their own are left out too: they belong to the parent
            // as objects but do not lie inside it.
            if (other != widget && other->isVisibleTo(window) && !other->isWindow()) {
                EXPECT_FALSE(DrawnArea(other).intersects(area))
                    << other->objectName().toStdString() << " covers the text of " << name << ": "
                    << text.toStdString();
            }
        }
    }
    // Without a single text looked at, the loop would pass whatever the window is like; this makes
    // such a run fail.
    EXPECT_GT(checked, 0);
}

// Reads the objects and not the screen, so windows that are closed and menu items count as well.
// It serves both a window built in English and one switched while open, which must end with the
// same words.
void ExpectEnglishPanel(const TForm1 &form)
{
    EXPECT_EQ(form.BitBtn2->text(), "Open");
    EXPECT_EQ(form.BitBtn1->text(), "Save");
    EXPECT_EQ(form.BitBtn4->text(), "Waveforms");
    EXPECT_EQ(form.BitBtn3->text(), "Instructions");
    EXPECT_EQ(form.CheckSiatka->text(), "Grid");
    EXPECT_EQ(form.CheckOs->text(), "Axes");
    EXPECT_EQ(form.GroupBox7->title(), "Voltage scale U [V/div]");
    EXPECT_EQ(form.GroupBox8->title(), "Current scale I [A/div]");
    EXPECT_EQ(form.Form3->windowTitle(), "Waveforms");
    EXPECT_EQ(form.Form4->windowTitle(), "Calculations");
    EXPECT_EQ(form.peakAction->text(), "Values: peak");
    EXPECT_EQ(form.rmsAction->text(), "Values: RMS");
    EXPECT_EQ(form.calculationsAction->text(), "Calculations");
    EXPECT_EQ(form.threePhaseAction->text(), QString::fromUtf8("Three-phase set…"));
    EXPECT_EQ(form.Form4->noPairLabel->text(),
              QString::fromUtf8("Mark an angle between a voltage and a current (“Mark an angle…”) to see the calculations."));
    EXPECT_EQ(form.windowTitle(), "Fazorys");
}

TEST_F(LanguageTest, TheRuleOfTheSystemsPreferredLanguages)
{
    // As QLocale::uiLanguages() gives them under LANG=en_US.UTF-8,
    // LANG=pl_PL.UTF-8 and LC_ALL=C.
    EXPECT_EQ(LanguageOfUiLanguages({"en-US", "en-Latn-US", "en"}), Language::English);
    EXPECT_EQ(LanguageOfUiLanguages({"pl-PL", "pl-Latn-PL", "pl"}), Language::Polish);
    EXPECT_EQ(LanguageOfUiLanguages({"C"}), Language::Polish);
    EXPECT_EQ(LanguageOfUiLanguages({}), Language::Polish);
    // The order decides: German stands first, so the Polish entry after it does not bring Polish,
    // and a language that is neither of the two gets English.
    EXPECT_EQ(LanguageOfUiLanguages({"de-DE", "pl-PL"}), Language::English);
    EXPECT_EQ(LanguageOfUiLanguages({"C", "pl"}), Language::Polish);
}

// The child of the next test: the system's language under the environment
// its parent gave it (skipped when run on its own).
TEST_F(LanguageTest, ChildSaysTheSystemsLanguage)
{
    const QByteArray expected = qgetenv("FAZORYS_EXPECTED_LANGUAGE");
    if (expected.isEmpty())
        GTEST_SKIP() << "run by SystemsLanguageFollowsTheEnvironment";
    // The length of 2 is given outright, so the reading does not rely on a terminating zero. On
    // failure the message lists the languages the system reported.
    EXPECT_EQ(QString::fromLatin1(LanguageCode(SystemWindowLanguage()).data(), 2), QString::fromLatin1(expected))
        << QLocale::system().uiLanguages().join(',').toStdString();
}

TEST_F(LanguageTest, SystemsLanguageFollowsTheEnvironment)
{
    const struct
    {
        QStringList environment;
        const char *language;
    } cases[] = {
        {{"LC_ALL=C"}, "pl"},
        {{"LC_ALL=POSIX"}, "pl"},
        {{}, "pl"}, // nothing set: the C locale
        {{"LANG=C.UTF-8"}, "pl"},
        {{"LANG=en_US.UTF-8"}, "en"},
        {{"LANG=pl_PL.UTF-8"}, "pl"},
        {{"LANG=de_DE.UTF-8"}, "en"},
        {{"LANG=en_US.UTF-8", "LANGUAGE=pl"}, "pl"},
        {{"LANG=pl_PL.UTF-8", "LANGUAGE=en"}, "en"},
        {{"LC_ALL=C", "LANGUAGE=en"}, "pl"}, // Qt reads LANGUAGE here, the C library does not
        {{"LC_ALL=en_GB.UTF-8", "LANG=pl_PL.UTF-8"}, "en"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.environment.join(' ').toStdString());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Whatever the test run itself has set must go first. An inherited LC_ALL outranks LANG,
        // so LC_ALL=C from outside would turn the case LANG=en_US.UTF-8 into the C locale.
        for (const char *name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
            environment.remove(QString::fromLatin1(name));
        for (const QString &variable : c.environment)
            environment.insert(variable.section('=', 0, 0), variable.section('=', 1));
        // The child takes its expected answer from here. Without it the child would skip itself
        // and still exit with 0, and the case would pass untested.
        environment.insert(QStringLiteral("FAZORYS_EXPECTED_LANGUAGE"), QString::fromLatin1(c.language));
        QProcess child;
        child.setProcessEnvironment(environment);
        // The same test program is started anew for each case, filtered to the one child test,
        // because this process has already settled its own locale at its start.
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=LanguageTest.ChildSaysTheSystemsLanguage")});
        // Also false when the child could not be started at all, so that fails here and is not
        // mistaken for a wrong language.
        ASSERT_TRUE(child.waitForFinished(60000));
        EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().toStdString();
    }
}

TEST_F(LanguageTest, EnglishThroughThePreferredLanguages)
{
    // Set before the window is built, so this covers the texts a window is made with; the menu's
    // test covers the change in an open one.
    SetWindowLanguage(LanguageOfUiLanguages({"en-US", "en-Latn-US", "en"}));
    Open();
    EXPECT_EQ(form->language(), Language::English);
    ExpectEnglishPanel(*form);
    EXPECT_EQ(form->paintedSettings().characterWords.capacitive, "cap.");
    // Only a choice is remembered.
    EXPECT_EQ(RememberedLanguage(), std::nullopt);
}

TEST_F(LanguageTest, EnglishThroughTheRememberedChoice)
{
    // Written straight into the settings, as a choice from an earlier run would be found.
    UserSettings().setValue(QStringLiteral("language"), QStringLiteral("en"));
    EXPECT_EQ(StartWindowLanguage(), Language::English);
    SetWindowLanguage(StartWindowLanguage());
    Open();
    ExpectEnglishPanel(*form);
    EXPECT_TRUE(LanguageAction(*form, Language::English)->isChecked());
    EXPECT_FALSE(LanguageAction(*form, Language::Polish)->isChecked());

    // The choice wins over the system's languages, whichever they are.
    UserSettings().setValue(QStringLiteral("language"), QStringLiteral("pl"));
    EXPECT_EQ(StartWindowLanguage(), Language::Polish);
    // A code that is neither language counts as no choice at all: nothing is remembered, and the
    // start falls back to the system's language.
    UserSettings().setValue(QStringLiteral("language"), QStringLiteral("fr"));
    EXPECT_EQ(RememberedLanguage(), std::nullopt);
    EXPECT_EQ(StartWindowLanguage(), SystemWindowLanguage());
}

TEST_F(LanguageTest, PolishIsTheWindowWithoutAnyCatalog)
{
    Open();
    const std::map<std::string, QString> plain = EveryText();
    // The pictures can be compared pixel by pixel only because the text cursor does not blink and
    // both windows have the same size, which is checked before the pixels.
    const QImage plainPixels = form->grab().toImage();
    const QSize plainSize = form->size();
    EXPECT_EQ(form->BitBtn2->text(), "Otwórz");
    EXPECT_EQ(form->Form3->windowTitle(), "Przebiegi czasowe");
    form.reset();
    QApplication::processEvents();

    // Under the C locale (the tests' LC_ALL=C) and with Polish remembered.
    for (const bool remembered : {false, true}) {
        SCOPED_TRACE(remembered ? "remembered pl" : "the C locale");
        // The stored choice stays until TearDown(), so the round without it has to come first.
        if (remembered)
            UserSettings().setValue(QStringLiteral("language"), QStringLiteral("pl"));
        else
            EXPECT_EQ(SystemWindowLanguage(), Language::Polish);
        ASSERT_EQ(StartWindowLanguage(), Language::Polish);
        SetWindowLanguage(StartWindowLanguage());
        QApplication::processEvents();
        Open();
        EXPECT_EQ(form->size(), plainSize);
        EXPECT_EQ(EveryText(), plain);
        EXPECT_TRUE(form->grab().toImage() == plainPixels) << "the window's pixels differ";
        EXPECT_TRUE(LanguageAction(*form, Language::Polish)->isChecked());
        // Each round must begin like the plain window did, with no window and no language set, so
        // both are taken away before the next.
        form.reset();
        ClearWindowLanguage();
        QApplication::processEvents();
    }
}

TEST_F(LanguageTest, TheMenusSwitchChangesEveryTextAtOnceAndBack)
{
    const QSet<QString> sources = CatalogSources();
    // With an empty or nearly empty set IsPolish() would have only the letters to go by and would
    // miss Polish words spelled without them.
    ASSERT_GT(sources.size(), 40);
    Open();
    ASSERT_EQ(form->languageActions.size(), 2u);
    EXPECT_EQ(form->languageActions[0]->text(), "Język: polski");
    EXPECT_EQ(form->languageActions[1]->text(), "Language: English");
    ShowEverything();
    const std::map<std::string, QString> polish = EveryText();
    const QImage polishPanel = form->Panel1->grab().toImage();
    EXPECT_EQ(form->paintedSettings().characterWords.capacitive, "poj.");

    LanguageAction(*form, Language::English)->trigger();
    Settle();
    EXPECT_EQ(form->language(), Language::English);
    // A choice made in the menu is stored, whereas SetWindowLanguage() alone stores nothing.
    EXPECT_EQ(RememberedLanguage(), Language::English);
    EXPECT_EQ(form->paintedSettings().characterWords.capacitive, "cap."); // the pictures were drawn again
    ExpectEnglishPanel(*form);
    EXPECT_EQ(form->StatusFitButton->text(), "Fit scales");
    EXPECT_TRUE(form->StatusLabel->text().contains("U1 lies outside the picture."))
        << form->StatusLabel->text().toStdString();
    EXPECT_TRUE(LanguageAction(*form, Language::English)->isChecked());
    EXPECT_FALSE(LanguageAction(*form, Language::Polish)->isChecked());
    // The language items keep their own names.
    EXPECT_EQ(form->languageActions[0]->text(), "Język: polski");
    EXPECT_EQ(form->languageActions[1]->text(), "Language: English");
    const std::map<std::string, QString> english = EveryText();
    // Equal counts show that no text appeared or vanished with the switch; the loop then looks at
    // the words themselves.
    EXPECT_EQ(english.size(), polish.size());
    for (const auto &[where, text] : english) {
        EXPECT_FALSE(IsPolish(text, sources)) << where << ": " << text.toStdString();
    }
    EXPECT_TRUE(form->Frame2->Memo1->toPlainText().startsWith("The program shows phasor diagrams"));
    // English words fit the panel at the window's least size.
    const QSize size = form->size();
    form->resize(form->minimumSize());
    QApplication::processEvents();
    ExpectTextsFit(form->Panel1);
    // The old size comes back before the switch to Polish: the panel's picture is compared with
    // the one taken at this size.
    form->resize(size);
    Settle();

    LanguageAction(*form, Language::Polish)->trigger();
    Settle();
    EXPECT_EQ(form->language(), Language::Polish);
    EXPECT_EQ(RememberedLanguage(), Language::Polish);
    EXPECT_EQ(form->paintedSettings().characterWords.capacitive, "poj.");
    EXPECT_EQ(EveryText(), polish);
    EXPECT_TRUE(form->Panel1->grab().toImage() == polishPanel) << "the panel's pixels differ after the way back";
}

// A pseudo-language whose every text is 40 % longer than its Polish source,
// padded with letters.
class LongerTexts : public QTranslator
{
public:
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        // Only the program's own texts are lengthened. For any other context, such as Qt's own,
        // the null string tells Qt that there is no translation here.
        if (QLatin1String(context) != QLatin1String(kCatalogContext) || source == nullptr)
            return {};
        const QString text = QString::fromUtf8(source);
        // Rounded up, so even the shortest text grows: "Otwórz" has 6 letters, 2.4 becomes 3, and
        // the result is "Otwórzabc".
        const auto extra = static_cast<qsizetype>(std::ceil(static_cast<double>(text.size()) * 0.4));
        QString padding;
        for (qsizetype i = 0; i < extra; ++i)
            padding += QChar(u'a' + static_cast<char16_t>(i % 26));
        return text + padding;
    }
    // The base class counts as empty as long as no catalog file is loaded, and Qt announces no
    // change of language when an empty translator is installed; the open windows would keep their
    // old words.
    bool isEmpty() const override { return false; }
};

TEST_F(LanguageTest, WordsLongerByTwoFifthsAreShownWholeAtTheLeastSize)
{
    Open();
    // An arrow outside the picture and a note: the status line with its button.
    Type("U1 1000 0");
    Type("hello");
    LongerTexts longer;
    QCoreApplication::installTranslator(&longer);
    QApplication::processEvents();
    // Makes sure that the longer words have arrived before anything is measured.
    ASSERT_EQ(form->BitBtn2->text(), QString::fromUtf8("Otwórzabc"));
    form->resize(form->minimumSize());
    QApplication::processEvents();
    ASSERT_EQ(form->size(), form->minimumSize());
    // The panel scrolls at the least height: its scroll bar takes its room.
    EXPECT_EQ(form->Panel1->width(), TForm1::kPanel1Width - form->Panel1Scroll->verticalScrollBar()->width());
    ASSERT_TRUE(form->StatusLabel->isVisible());
    ASSERT_TRUE(form->StatusFitButton->isVisible());
    ExpectTextsFit(form->Panel1);
    // Every control of the panel can still be scrolled into sight.
    for (QWidget *control : {static_cast<QWidget *>(form->BitBtn3), static_cast<QWidget *>(form->StatusFitButton),
                             static_cast<QWidget *>(form->GroupBox8)})
        EXPECT_TRUE(ReachableInPanel(*form, control));
    EXPECT_TRUE(form->BitBtn4->geometry().bottom() < form->minimumHeight())
        << "the least size shows the second row of buttons";

    // The waveforms' window at its least size: its title and its picture.
    form->BitBtn4->click();
    QApplication::processEvents();
    // A widget without a layout may give an invalid hint of -1 by -1; expandedTo() raises it to at
    // least one pixel each way.
    form->Form3->resize(form->Form3->minimumSizeHint().expandedTo(QSize(1, 1)));
    // "Przebiegi czasowe" has 17 characters; 6.8 rounds up to 7 letters of padding.
    EXPECT_TRUE(form->Form3->windowTitle().endsWith(QStringLiteral("abcdefg")));

    // The dialogs, each at its least size, read from inside its own loop.
    const auto inDialog = [](const std::function<void()> &open) {
        int seen = 0;
        // open() does not return while its dialog is up, so the check is queued beforehand and
        // runs inside the dialog's own event loop. There the dialog is the active modal widget.
        QTimer::singleShot(0, [&seen] {
            QWidget *dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            dialog->resize(dialog->minimumSizeHint());
            QApplication::processEvents();
            ExpectTextsFit(dialog);
            // Reached only when a dialog was found: the ASSERT above leaves just this inner
            // function, and `seen` staying 0 is what the test notices after open() returns.
            ++seen;
            // Ends the dialog's loop; without it open() would wait for ever.
            static_cast<QDialog *>(dialog)->reject();
        });
        open();
        EXPECT_EQ(seen, 1);
    };
    inDialog([&] { AskAngleMarker(form.get(), {"U1", "I1"}); });
    inDialog([&] { AskThreePhaseSet(form.get(), "."); });
    inDialog([&] { form->AskPageUrl(); });
    inDialog([&] { AskClearConfirmation(); });
    inDialog([&] { ShowErrorBox(form.get(), Tr("Nieznany format obrazu: %1 (PNG, SVG albo PDF)").arg("x.bmp")); });

    QCoreApplication::removeTranslator(&longer);
    QApplication::processEvents();
}

TEST_F(LanguageTest, PolishPlacesStayAsDesignedAfterLongerWords)
{
    Open();
    const auto controls = [this] { return form->Panel1->findChildren<QWidget *>(Qt::FindDirectChildrenOnly); };
    QMap<QString, QRect> designed;
    for (QWidget *control : controls())
        designed[control->objectName()] = control->geometry();
    // The places are kept by object name. Two controls with the same name would share one entry,
    // and the sizes would differ.
    ASSERT_EQ(designed.size(), controls().size());
    const QSize least = form->minimumSize();
    {
        // Lives only in this block: its destructor takes it out of the application, and that
        // brings the change back to the Polish words.
        LongerTexts longer;
        QCoreApplication::installTranslator(&longer);
        QApplication::processEvents();
        // Shows that the layout really moved; otherwise finding every control at its old place
        // afterwards would prove nothing.
        EXPECT_NE(form->BitBtn1->geometry(), designed["BitBtn1"]) << "Zapisz moved for its longer words";
    }
    QApplication::processEvents(); // the translator's removal
    EXPECT_EQ(form->BitBtn2->text(), QString::fromUtf8("Otwórz"));
    for (QWidget *control : controls())
        EXPECT_TRUE(control->geometry() == designed[control->objectName()]) << control->objectName().toStdString();
    EXPECT_EQ(form->minimumSize(), least);
}

// The file dialogs' filters and the boxes' words in English.
TEST_F(LanguageTest, DialogsSpeakTheLanguageInForce)
{
    const QSet<QString> sources = CatalogSources();
    SetWindowLanguage(Language::English);
    Open();
    const auto filtersOf = [](const std::function<void()> &open) {
        QStringList filters;
        QString title;
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            filters = dialog->nameFilters();
            title = dialog->windowTitle();
            dialog->reject();
        });
        open();
        // The title is added as the last entry, after the filters. The lists expected below
        // therefore put the dialog's own last() in that place, and the titles are judged
        // separately, only by not being Polish.
        return filters << title;
    };
    const QStringList open = filtersOf([&] { ChooseLogToOpen(form.get()); });
    EXPECT_EQ(open, (QStringList{"Phasor files (*.fzr)", "All files (*)", open.last()}));
    const QStringList picture = filtersOf([&] { ChooseExportPath(form.get(), "wykres.png"); });
    EXPECT_EQ(picture,
              (QStringList{"PNG image (*.png)", QString::fromUtf8("PNG image 2× (*.png)"),
                           QString::fromUtf8("PNG image 3× (*.png)"), "SVG drawing (*.svg)", "PDF document (*.pdf)",
                           picture.last()}));
    const QStringList gif = filtersOf([&] { ChooseAnimationPath(form.get(), "wykres.gif"); });
    EXPECT_EQ(gif, (QStringList{"GIF animation (*.gif)", gif.last()}));
    for (const QString &title : {open.last(), picture.last(), gif.last()})
        EXPECT_FALSE(IsPolish(title, sources)) << title.toStdString();

    // The 2x filter still writes at 2 device pixels a pixel.
    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->selectNameFilter(QString::fromUtf8("PNG image 2× (*.png)"));
        dialog->selectFile(QDir::temp().filePath("fazorys_language_test.png"));
        // QFileDialog declares accept() protected, while in QDialog it is public; the cast makes
        // the call possible and still runs the file dialog's own version.
        static_cast<QDialog *>(dialog)->accept();
    });
    EXPECT_EQ(ChooseExportPath(form.get(), "wykres.png").pixelRatio, 2);

    {
        BoxAnswerer answers({"&No"});
        Type("U1 1 0");
        Type("c");
        ASSERT_EQ(answers.boxes().size(), 1);
        EXPECT_EQ(answers.boxes()[0].text, "Are you sure?");
    }
    QString angleTitle, from;
    QTimer::singleShot(0, [&] {
        QWidget *dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        angleTitle = dialog->windowTitle();
        // All labels are joined first and then all buttons, each in the order of the object tree,
        // so the one string "From:To:OKCancel" checks the words and their order together.
        for (const QLabel *label : dialog->findChildren<QLabel *>())
            from += label->text();
        for (const QPushButton *button : dialog->findChildren<QPushButton *>())
            from += button->text();
        static_cast<QDialog *>(dialog)->reject();
    });
    AskAngleMarker(form.get(), {"U1"});
    EXPECT_EQ(angleTitle, "Mark an angle");
    EXPECT_EQ(from, "From:To:OKCancel");
    QString threePhaseTitle;
    QStringList threePhase;
    QTimer::singleShot(0, [&] {
        QWidget *dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        threePhaseTitle = dialog->windowTitle();
        for (const QLabel *label : dialog->findChildren<QLabel *>())
            threePhase << label->text();
        // Taken as QAbstractButton so that the check box's words are gathered along with OK and
        // Cancel.
        for (const QAbstractButton *button : dialog->findChildren<QAbstractButton *>())
            threePhase << button->text();
        for (const QComboBox *box : dialog->findChildren<QComboBox *>())
            for (int i = 0; i < box->count(); ++i)
                threePhase << box->itemText(i);
        static_cast<QDialog *>(dialog)->reject();
    });
    // The queued function rejects the dialog, and a rejected dialog must give no set.
    EXPECT_EQ(AskThreePhaseSet(form.get(), "."), std::nullopt);
    EXPECT_EQ(threePhaseTitle, "Three-phase set");
    // Sorted, so the expected list does not depend on the order in which the dialog creates its
    // controls.
    threePhase.sort();
    EXPECT_EQ(threePhase, (QStringList{"A-B-C", "A-C-B", "Balanced load", "Cancel", "Current [A]:", "First phase's angle [°]:",
                                       "Line voltages", "OK", "Phase sequence:", "Phase voltage [V]:", "cap.", "cos φ:",
                                       "ind."}));

    // The core's Polish errors are the catalog's English in the error box.
    Open();
    {
        // Twenty-one phasors may bring only one box: 20 find a place and the last line is refused.
        // The window was opened anew just before, so the U1 typed earlier takes no place.
        BoxAnswerer answers({"OK"});
        for (int i = 1; i <= 21; ++i)
            Type(QStringLiteral("U%1 1 0").arg(i));
        ASSERT_EQ(answers.boxes().size(), 1);
        EXPECT_TRUE(answers.boxes()[0].text.startsWith("The phasor table is full"))
            << answers.boxes()[0].text.toStdString();
    }
}

// Every text of the sources given to Tr() has its English in the catalog.
TEST_F(LanguageTest, TheCatalogHasEveryTextOfTheSources)
{
    // Loaded but never installed: it is asked directly, so the windows' language has no part in
    // the answer.
    QTranslator english;
    ASSERT_TRUE(LoadCatalog(english, Language::English));
    EXPECT_EQ(CatalogLanguages(), std::vector<Language>{Language::English});
    // Finds Tr() with a single string literal as its whole argument; a backslash takes the next
    // character with it, so an escaped quote does not end the text. A call with a variable does
    // not match.
    static const QRegularExpression call(QStringLiteral("\\bTr\\(\"((?:[^\"\\\\]|\\\\.)*)\"\\)"));
    int found = 0;
    for (const char *folder : {"app", "ui"}) {
        QDirIterator files(QStringLiteral(FAZORYS_SOURCE_DIR "/") + QLatin1String(folder),
                           {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(file.readAll());
            for (const QRegularExpressionMatch &match : call.globalMatch(text)) {
                const QByteArray source = match.captured(1).toUtf8();
                ++found;
                // An empty answer means that the catalog has no entry for the text. The place in
                // the sources is named on failure.
                EXPECT_FALSE(english.translate(kCatalogContext, source.constData()).isEmpty())
                    << file.fileName().toStdString() << ": " << source.toStdString();
            }
        }
    }
    // Guards against a wrong folder or a pattern that no longer matches, with which the loop would
    // check nothing and pass.
    EXPECT_GT(found, 40);
    // The texts the sources give Tr() as values: the PNG filters and the
    // instruction panel, whole.
    for (const char *source :
         {"Obraz PNG (*.png)", "Obraz PNG 2\u00d7 (*.png)", "Obraz PNG 3\u00d7 (*.png)", "Jesteś pewny?"})
        EXPECT_FALSE(english.translate(kCatalogContext, source).isEmpty()) << source;
    SetWindowLanguage(Language::English);
    // The text is made in the language in force at the call, so the English one is kept before the
    // language is cleared; the calls after that give the Polish one.
    const QString instructions = TFrame2::InstructionText();
    ClearWindowLanguage();
    EXPECT_NE(instructions, TFrame2::InstructionText());
    EXPECT_TRUE(instructions.startsWith("The program shows phasor diagrams")) << instructions.toStdString();
    // The same number of line breaks in both languages shows that the translation has not dropped
    // or joined lines.
    EXPECT_EQ(instructions.count('\n'), TFrame2::InstructionText().count('\n'));
}

} // namespace
} // namespace fazorys
