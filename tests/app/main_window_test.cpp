/*
 * Drives the real main window as a user would, with typed commands, clicks, keys and modal boxes,
 * and checks the log, the listing, the status line and the painted pixels. A typed line goes into
 * the log first and is then run, which updates the listing and the picture, so a failing line is
 * logged without a result. Tests that expect a box create a BoxAnswerer beforehand, because the
 * box blocks the call that raises it. Events are processed before painted or delayed results are
 * read. The file tests replace the file choosers with fixed paths in a temporary folder.
 */
#include "file_bytes.h"
#include "window_fixture.h"

#include "app/gui/diagram_view.h"
#include "app/gui/main_window.h"
#include "app/gui/spin_edit.h"
#include "app/gui/up_down.h"
#include "app/gui/waveform_window.h"
#include "ui/instructions/instruction_frame.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace fazorys {
namespace {

// Pins the state before any input, which the other tests build on: both scales 1, a grid step of
// 40 and a picture of 1128 by 743 pixels. Their pixel positions are counted from the centre of
// that picture, (564, 371).
TEST_F(MainWindowTest, StartsAsDesigned)
{
    EXPECT_EQ(form->windowTitle(), "Fazorys");
    EXPECT_EQ(form->skalau->text(), "1");
    EXPECT_EQ(form->skalai->text(), "1");
    EXPECT_EQ(form->SpinEdit1->text(), "40");
    EXPECT_EQ(form->gridStep(), 40);
    EXPECT_FALSE(form->CheckSiatka->isChecked());
    EXPECT_FALSE(form->CheckOs->isChecked());
    EXPECT_TRUE(Log().isEmpty());
    EXPECT_TRUE(Listing().isEmpty());
    EXPECT_FALSE(form->Frame2->isVisible());
    EXPECT_EQ(form->w->size(), QSize(1128, 743));
    const QImage image = form->w->image();
    ASSERT_EQ(image.size(), QSize(1128, 743));
    EXPECT_EQ(image.pixel(0, 0), qRgb(0x80, 0x80, 0x80));
    // The centre is white because the axes, which would cross here, are off at the start.
    EXPECT_EQ(image.pixel(564, 371), qRgb(255, 255, 255)) << "the frame alone";
    // The lookup goes by Qt object name, so renaming a control's object fails here even if the
    // member keeps its name.
    for (const char *name : {"komenda", "Memo1", "Memo2", "skalau", "skalai", "UpDown1", "UpDown2", "SpinEdit1",
                             "CheckSiatka", "CheckOs", "BitBtn1", "BitBtn2", "BitBtn3", "BitBtn4", "Frame2", "w"})
        EXPECT_NE(form->findChild<QWidget *>(name), nullptr) << name;
    EXPECT_EQ(form->BitBtn2->text(), "Otwórz");
    EXPECT_EQ(form->BitBtn1->text(), "Zapisz");
    EXPECT_EQ(form->BitBtn4->text(), "Wykresy czasowe");
    EXPECT_EQ(form->BitBtn3->text(), "Instrukcja");
}

TEST_F(MainWindowTest, TypedCommandsAreLoggedRunAndDrawn)
{
    Type("U1 3 4");
    Type("");
    Type("  i2 4 -90 b  ");
    EXPECT_EQ(Log(), "U1 3 4\n\n  i2 4 -90 b  \n");
    // Without a final letter the numbers are read as x and y: 3 and 4 give length 5 at 53.13
    // degrees. With b they are length and angle: 4 at -90 gives (0, -4). The empty line adds
    // nothing to the listing, and the spaces around i2 stay in the log only.
    EXPECT_EQ(Listing(), "U1=\n(3.00,4.00)\n5.00* e^j 53.13\ni2=\n(0.00,-4.00)\n4.00* e^j -90.00");
    EXPECT_TRUE(form->komenda->text().isEmpty());
    EXPECT_TRUE(form->komenda->hasFocus());
    // One unit is 40 pixels at scale 1, and y grows downwards: 564 + 3 * 40 = 684 and 371 - 4 * 40
    // = 211.
    EXPECT_EQ(form->w->image().pixel(684, 211), qRgb(0, 0, 255)) << "U1's tip, blue";
}

// A line is logged before it runs, so a line that fails is kept in the log while the listing stays
// as it was. The text also stays in the command box to be corrected, which is why the test clears
// the box before it types the retry.
TEST_F(MainWindowTest, FailingCommandStaysInTheLogAndTheBox)
{
    BoxAnswerer boxes({"OK"});
    Type("U1 3 4");
    Type("U2 1,5 2");
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].title, "Fazorys");
    EXPECT_EQ(boxes.boxes()[0].text, "'1,5' is not a valid floating point value.");
    EXPECT_EQ(form->komenda->text(), "U2 1,5 2");
    EXPECT_EQ(Log(), "U1 3 4\nU2 1,5 2\n");
    EXPECT_EQ(Listing(), "U1=\n(3.00,4.00)\n5.00* e^j 53.13");

    // The mended retry is a further line.
    form->komenda->clear();
    Type("U2 1.5 2");
    EXPECT_EQ(Log(), "U1 3 4\nU2 1,5 2\nU2 1.5 2\n");
    EXPECT_TRUE(Listing().contains("(1.50,2.00)"));
}

// The status line under "Instrukcja" speaks only when there is something to
// say, moves no control, and offers "Dopasuj skale" where it helps.
TEST_F(MainWindowTest, StatusLineSaysWhatTheProgramWouldNotAndOffersTheFit)
{
    QApplication::processEvents();
    EXPECT_FALSE(form->StatusLabel->isVisible());
    const QRect instructions = form->BitBtn3->geometry(), memo = form->Memo2->geometry();
    const QSize window = form->size();
    // A hidden label counts as saying nothing, so an empty result covers a label that is hidden
    // while still holding old text.
    const auto said = [&] { return form->StatusLabel->isVisible() ? form->StatusLabel->text() : QString(); };

    Type("U1 230 0 b");
    Type("I1 10 -37 b");
    // At scale 1, U1 would reach 230 * 40 = 9200 pixels to the right, and the picture has only 564
    // on that side. I1 reaches at most 400 pixels and fits, so only U1 is named.
    EXPECT_EQ(said(), "Wskaz U1 wychodzi poza rysunek.");
    ASSERT_TRUE(form->StatusFitButton->isVisible());
    EXPECT_EQ(form->StatusFitButton->text(), "Dopasuj skale");
    EXPECT_GT(form->StatusLabel->geometry().top(), instructions.bottom());
    EXPECT_EQ(form->BitBtn3->geometry(), instructions);
    EXPECT_EQ(form->Memo2->geometry(), memo) << "no control moves";
    EXPECT_EQ(form->size(), window);
    EXPECT_TRUE(ReachableInPanel(*form, form->StatusFitButton));

    QTest::mouseClick(form->StatusFitButton, Qt::LeftButton);
    QApplication::processEvents();
    // 20 is the first step of the scale table that fits: 230 / 20 * 40 = 460 pixels, while 10
    // would still need 920. The current scale stays at 1 because I1 already fits.
    EXPECT_EQ(form->skalau->text(), "20");
    EXPECT_EQ(form->skalai->text(), "1");
    EXPECT_EQ(said(), "");
    EXPECT_FALSE(form->StatusFitButton->isVisible());

    // A line that changes nothing says so until the next scale.
    Type("hello");
    EXPECT_EQ(said(), "Nieznane polecenie „hello” — nic się nie zmieniło.");
    EXPECT_FALSE(form->StatusFitButton->isVisible());
    Type("k U9");
    EXPECT_EQ(said(), "Nie ma wskazu U9 — nic się nie zmieniło.");
    // Stepping the current scale is enough to end the note, although the note was about a voltage.
    form->UpDown2->stepUp();
    QApplication::processEvents();
    EXPECT_EQ(said(), "");

    // The separator, and an undo ends the note.
    {
        // The answerer lives only in this block, around the one command that raises a box.
        BoxAnswerer boxes({"OK"});
        Type("U2 1,5 2");
    }
    EXPECT_EQ(said(), "Separator dziesiętny to „.”.");
    // The failed line is still in the command box and has to go before the next command is typed.
    form->komenda->clear();
    Type("k U1");
    Type("k U1");
    // The first "k U1" removes the phasor, and only the second finds nothing to remove. The
    // wording differs from the one for U9, which never existed.
    EXPECT_EQ(said(), "Wskaz U1 był już usunięty — nic się nie zmieniło.");
    form->Undo();
    QApplication::processEvents();
    EXPECT_EQ(said(), "");
}

TEST_F(MainWindowTest, ClearAsksThroughTheRealBox)
{
    const struct
    {
        const char *answer;
        bool cleared;
    } cases[] = {{"&Yes", true}, {"&No", false}, {"Cancel", false}, {"Esc", false}};
    // Each answer that keeps the phasors is followed by a Yes that clears them.
    QStringList script;
    // Builds seven answers for the four cases: Yes, then No, Cancel and Esc, each with a Yes after
    // it. The order must match the boxes raised by the loop below.
    for (const auto &c : cases) {
        script << c.answer;
        if (!c.cleared)
            script << "&Yes";
    }
    BoxAnswerer boxes(script);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer);
        Type("U1 3 4");
        // The count is taken before each "c", so the check proves that one command asks exactly
        // once, whatever earlier cases asked.
        const qsizetype asked = boxes.boxes().size();
        Type("c");
        ASSERT_EQ(boxes.boxes().size(), asked + 1);
        EXPECT_EQ(boxes.boxes().last().title, "Confirm");
        EXPECT_EQ(boxes.boxes().last().text, "Jesteś pewny?");
        EXPECT_TRUE(Log().isEmpty()) << "the log is emptied whatever the answer";
        EXPECT_EQ(Listing().isEmpty(), c.cleared);
        // Clears the phasors that the refused question kept, so the next case starts with an empty
        // listing.
        if (!c.cleared)
            Type("c");
        EXPECT_TRUE(Listing().isEmpty());
    }
}

// The up-down keeps its own position in the table, with 0 standing for 1. Three steps up reach 10
// at position 3, and six steps down end at 0.1, position -3.
TEST_F(MainWindowTest, UpDownsStepThroughTheScaleTable)
{
    for (const char *expected : {"2", "5", "10"}) {
        form->UpDown1->stepUp();
        EXPECT_EQ(form->skalau->text(), expected);
    }
    for (const char *expected : {"5", "2", "1", "0.5", "0.2", "0.1"}) {
        form->UpDown1->stepDown();
        EXPECT_EQ(form->skalau->text(), expected);
    }
    // Typed text does not move the up-down; the next step replaces it.
    form->skalai->setText("3");
    form->UpDown2->stepUp();
    // The position was still 0 when "3" was typed, so the step goes to position 1, which is 2, and
    // not to the next value above 3.
    EXPECT_EQ(form->skalai->text(), "2");
    // At the end a further step changes nothing and raises no event.
    for (int i = 0; i < 30; ++i)
        form->UpDown2->stepUp();
    // The table runs from 0.001 to 1000, nine steps to each side of 1. Thirty steps therefore
    // reach the end from anywhere and also press against it.
    EXPECT_EQ(form->skalai->text(), "1000");
    form->skalai->setText("typed");
    form->UpDown2->stepUp();
    // A step that cannot move leaves even foreign text in the box. This tells a silent end stop
    // from one that writes the same scale again.
    EXPECT_EQ(form->skalai->text(), "typed");
    for (int i = 0; i < 30; ++i)
        form->UpDown2->stepDown();
    EXPECT_EQ(form->skalai->text(), "0.001");
}

TEST_F(MainWindowTest, UpDownStepRepaintsWithTheNewScale)
{
    Type("U1 3 4");
    form->UpDown1->stepUp(); // 2 V per division: the tip at (60, -80)
    QApplication::processEvents();
    // The tip moves halfway to the centre: 564 + 60 = 624 and 371 - 80 = 291. The old tip at (684,
    // 211) must be white again, so the picture was repainted and not drawn over.
    EXPECT_EQ(form->w->image().pixel(624, 291), qRgb(0, 0, 255));
    EXPECT_EQ(form->w->image().pixel(684, 211), qRgb(255, 255, 255));
}

// The limits apply when the box loses focus and to the arrow keys, not while text is typed or set.
// Code that reads gridStep() can therefore meet values outside the limits, such as 500 or -5.
TEST_F(MainWindowTest, SpinBoxPassesTypedValuesAndClampsOnLeaving)
{
    QLineEdit *edit = form->SpinEdit1->lineEdit();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(form->gridStep(), 1) << "an empty box reads as 1";
    QTest::keyClicks(edit, "500");
    EXPECT_EQ(form->gridStep(), 500);
    QTest::keyClicks(edit, "x");
    EXPECT_EQ(form->SpinEdit1->text(), "500") << "other characters are refused";
    form->komenda->setFocus();
    // Moving the focus away is what clamps the value, from 500 to 100.
    QApplication::processEvents();
    EXPECT_EQ(form->SpinEdit1->text(), "100");
    EXPECT_EQ(form->gridStep(), 100);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Up);
    EXPECT_EQ(form->SpinEdit1->text(), "100") << "the arrow keys stay within the limits";
    QTest::keyClick(edit, Qt::Key_Down);
    EXPECT_EQ(form->gridStep(), 99);
    form->SpinEdit1->setText("-5");
    EXPECT_EQ(form->gridStep(), -5) << "a typed value passes unchanged";
    form->SpinEdit1->setText("1.5");
    EXPECT_EQ(form->gridStep(), 1);
}

TEST_F(MainWindowTest, GridAndAxesRepaint)
{
    form->CheckSiatka->click();
    QApplication::processEvents();
    // Grid lines are counted from the centre: 564 - 13 * 40 = 44. Row 100 lies between two
    // horizontal lines, so this pixel belongs to a vertical line alone.
    EXPECT_EQ(form->w->image().pixel(44, 100), qRgb(0xE0, 0xE0, 0xFF));
    form->CheckOs->click();
    QApplication::processEvents();
    // Row 371 is the middle of the picture, so this is a point of the horizontal axis well away
    // from the centre.
    EXPECT_EQ(form->w->image().pixel(200, 371), qRgb(0, 0, 0));
}

// The panel is hidden and shown again, not rebuilt, so text added to it survives. Opening and
// closing it must also leave the diagram's image unchanged.
TEST_F(MainWindowTest, InstructionPanelTogglesAndKeepsItsText)
{
    const QImage before = form->w->image();
    QTest::mouseClick(form->BitBtn3, Qt::LeftButton);
    EXPECT_TRUE(form->Frame2->isVisible());
    EXPECT_EQ(form->Frame2->geometry(), QRect(8, 8, 777, 681));
    const QStringList lines = form->Frame2->Memo1->toPlainText().split('\n');
    ASSERT_EQ(lines.size(), 32);
    EXPECT_EQ(lines[0], "Program pozwala na prezentację wykresów wektorowych pradów i napięć ");
    EXPECT_EQ(lines[30], "     c              - kasuj wszystkie wektory");
    form->Frame2->Memo1->appendPlainText("notatka");
    QTest::mouseClick(form->BitBtn3, Qt::LeftButton);
    EXPECT_FALSE(form->Frame2->isVisible());
    EXPECT_EQ(form->w->image(), before);
    QTest::mouseClick(form->BitBtn3, Qt::LeftButton);
    EXPECT_TRUE(form->Frame2->Memo1->toPlainText().endsWith("notatka"));
}

// The waveform picture is painted when the button is pressed or the window is resized. Commands
// typed in between change the main window only, so the two may differ until the next repaint.
TEST_F(MainWindowTest, WaveformWindowIsASnapshot)
{
    Type("U1 1 90 b");
    QTest::mouseClick(form->BitBtn4, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(form->Form3->isVisible());
    EXPECT_EQ(form->Form3->windowTitle(), "Przebiegi czasowe");
    const QImage first = form->Form3->ws->image();
    ASSERT_EQ(first.size(), QSize(942, 822)) << "the first press paints the design size";
    const QRgb blue = qRgb(0, 0, 255);
    // The time axis lies at half the height, 822 / 2 = 411, and one unit is 40 pixels. The curve
    // starts at x = 40 with sin(90 degrees) = 1, which puts it at row 371.
    EXPECT_EQ(first.pixel(40, 411 - 40), blue) << "sin(90 degrees) starts one step above the axis";
    // The right end, 902, is 40 pixels from the edge of the 942 wide picture, and the curve is at
    // its peak there too.
    EXPECT_EQ(first.pixel(40 + 862, 411 - 40), blue);

    Type("k U1");
    EXPECT_EQ(form->Form3->ws->image(), first) << "a command leaves the snapshot alone";
    QTest::mouseClick(form->BitBtn4, Qt::LeftButton);
    EXPECT_NE(form->Form3->ws->image().pixel(40, 411 - 40), blue) << "the button repaints";

    Type("U2 1 0");
    form->Form3->resize(600, 400);
    QApplication::processEvents();
    EXPECT_EQ(form->Form3->ws->image().size(), QSize(600, 400)) << "a resize repaints at the new size";
}

TEST_F(MainWindowTest, FailedWaveformRepaintKeepsTheWindowHidden)
{
    Type("I1 1 1");
    // The zero is set after the command has run, so the only box comes from the waveform button.
    // The repaint fails before the window is shown, so no empty window appears.
    form->skalai->setText("0");
    BoxAnswerer boxes({"OK"});
    form->BitBtn4->click();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].text, "Floating point division by zero.");
    EXPECT_FALSE(form->Form3->isVisible());
}

// Adds a temporary folder and fixed file choosers to the window fixture, so the open and save
// buttons work without a file dialog. The folder and its files are deleted when the test ends.
class LogFilesTest : public MainWindowTest
{
protected:
    static QByteArray ReadBytes(const QString &path) { return testing_support::ReadBytes(path); }
    static void WriteBytes(const QString &path, const QByteArray &bytes) { testing_support::WriteBytes(path, bytes); }
    void UseFile(const QString &path)
    {
        // Opening and saving both get the same path, so calling this again switches both. Each
        // chooser holds its own copy of the path.
        form->setFileChoosers([path] { return path; }, [path] { return path; });
    }
    QTemporaryDir dir;
};

TEST_F(LogFilesTest, SaveAndOpenRoundTrip)
{
    for (const char *line : {"U1 3 4 k", "U2 10 60 b", "s Ux U1 U2", "I1 -2 0 k"})
        Type(line);
    const QString path = dir.filePath("wektory.fzr");
    UseFile(path);
    QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
    // The file has CR LF breaks, although the log box gives its text with LF.
    EXPECT_EQ(ReadBytes(path), QByteArray("U1 3 4 k\r\nU2 10 60 b\r\ns Ux U1 U2\r\nI1 -2 0 k\r\n"));

    // Opening replaces the phasors already shown, so it first asks the same question as the clear
    // command.
    BoxAnswerer boxes({"&Yes"});
    form->komenda->setText("unfinished");
    QTest::mouseClick(form->BitBtn2, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(Log(), "U1 3 4 k\nU2 10 60 b\ns Ux U1 U2\nI1 -2 0 k\n");
    // Each phasor's entry in the listing has a single "=", after its name, so counting them counts
    // the phasors: U1, U2, Ux and I1.
    EXPECT_EQ(Listing().count('='), 4);
    EXPECT_TRUE(form->komenda->text().isEmpty());
}

TEST_F(LogFilesTest, LfOnlyAndNoFinalBreak)
{
    const QString path = dir.filePath("lf.fzr");
    WriteBytes(path, "U1 3 4\nU2 1 1");
    UseFile(path);
    BoxAnswerer boxes({"&Yes"});
    QTest::mouseClick(form->BitBtn2, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(Listing().count('='), 2);
    Type("I1 1 0");
    const QString saved = dir.filePath("saved.fzr");
    UseFile(saved);
    QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
    // The log remembers that it had no final break: the new command gets a break before it and
    // none after it. A log typed from the start ends each line with one.
    EXPECT_EQ(ReadBytes(saved), QByteArray("U1 3 4\r\nU2 1 1\r\nI1 1 0"));
}

// The whole file enters the log before its lines run, so U3 is in the log but not in the listing
// once U2 has failed. The phasors from before the failing line stay.
TEST_F(LogFilesTest, ReplayStopsAtTheFailingLine)
{
    const QString path = dir.filePath("bad.fzr");
    WriteBytes(path, "U1 3 4\r\nU2 x 1\r\nU3 1 1\r\n");
    UseFile(path);
    BoxAnswerer boxes({"&Yes", "OK"});
    form->komenda->setText("typed");
    QTest::mouseClick(form->BitBtn2, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(boxes.boxes().size(), 2);
    EXPECT_EQ(boxes.boxes()[0].text, "Jesteś pewny?");
    EXPECT_EQ(boxes.boxes()[1].text, "'x' is not a valid floating point value.");
    EXPECT_EQ(Log(), "U1 3 4\nU2 x 1\nU3 1 1\n");
    EXPECT_EQ(Listing(), "U1=\n(3.00,4.00)\n5.00* e^j 53.13");
    EXPECT_TRUE(form->komenda->text().isEmpty()) << "emptied after the first line ran";
}

TEST_F(LogFilesTest, FailedOrCancelledOpenChangesNothing)
{
    BoxAnswerer boxes({"OK"});
    Type("U1 3 4");
    const QString before = Listing();
    // An empty path from the chooser stands for a cancelled dialog.
    form->setFileChoosers([] { return QString(); }, [] { return QString(); });
    QTest::mouseClick(form->BitBtn2, Qt::LeftButton); // cancelled: no question, no replay
    QApplication::processEvents();
    EXPECT_EQ(Log(), "U1 3 4\n");
    EXPECT_TRUE(boxes.boxes().isEmpty()) << "a cancelled open asks nothing";
    UseFile(dir.filePath("missing.fzr"));
    QTest::mouseClick(form->BitBtn2, Qt::LeftButton);
    QApplication::processEvents();
    // The only box is the error itself. The file is read before the question about clearing is
    // asked, so a file that cannot be read never puts the current diagram at risk.
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.boxes()[0].text.startsWith("Cannot open file \"")) << boxes.boxes()[0].text.toStdString();
    EXPECT_EQ(Log(), "U1 3 4\n");
    EXPECT_EQ(Listing(), before);
}

} // namespace
} // namespace fazorys
