// The window with large logs, modal boxes that meet, its keyboard order and
// layout, and the settings it can be started with.
#include "file_bytes.h"
#include "window_fixture.h"

#include "app/gui/diagram_view.h"
#include "app/gui/group_box.h"
#include "app/gui/spin_edit.h"
#include "app/gui/up_down.h"
#include "app/gui/waveform_window.h"
#include "ui/instructions/instruction_frame.h"

#include <QCheckBox>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWindow>

namespace fazorys {
namespace {

using WindowTest = MainWindowTest;

// A log of `lines` lines of about 40 bytes each: a voltage and its
// deletion in turn.
QByteArray LargeLog(int lines)
{
    QByteArray log;
    // Both kinds of line matter: each odd line deletes the vector the even line before it set, so
    // an even count, as the callers pass, ends on a deletion and the table stays small however
    // long the log is.
    for (int i = 0; i < lines; ++i)
        log += i % 2 == 0 ? "U5 3 4 k                   padding to forty\r\n" : "k U5\r\n";
    return log;
}

class LargeLogTest : public WindowTest
{
protected:
    // Opens a log of `lines` lines and a last line that names `last`.
    void OpenLarge(int lines, const QByteArray &last = "k U1")
    {
        // The name is the same for every call, so a second open in one test reads a file that has
        // replaced the first.
        const QString path = dir.filePath("large.fzr");
        // The extra line makes the log `lines` + 1 lines long, and its text lets a test tell one
        // open from the next.
        testing_support::WriteBytes(path, LargeLog(lines) + last + "\r\n");
        form->setFileChoosers([path] { return path; }, [] { return QString(); });
        // The open must ask exactly one question: the answerer fails the test when it goes if no
        // box came. It has to be in place before the click, because a modal box would otherwise
        // wait for an answer. The ampersand belongs to the button's text, which is compared whole.
        BoxAnswerer boxes({"&Yes"});
        QTest::mouseClick(form->BitBtn2, Qt::LeftButton);
        QApplication::processEvents();
    }

    QTemporaryDir dir;
};

TEST_F(LargeLogTest, StepsAfterAnOpenKeepOnlyWhatTheyChanged)
{
    OpenLarge(25000); // 1 MB
    ASSERT_EQ(form->session().log().LineCount(), 25001u);
    const UndoHistory &history = form->undoHistory();
    // Each step after the open adds far less than the log to the history:
    // none of them holds a copy of it.
    const std::size_t logBytes = form->session().log().Text().size();
    // Runs one step and returns the bytes it added to the history. It also checks that the step
    // made exactly one entry; two entries would leave the undos below out of step. The difference
    // is unsigned, so a history that shrank would give a huge number and fail the limit.
    const auto stepAdds = [&](const std::function<void()> &step) {
        const std::size_t before = history.bytes(), steps = history.size();
        step();
        EXPECT_EQ(history.size(), steps + 1);
        return history.bytes() - before;
    };
    EXPECT_LT(stepAdds([&] { Type("k U2"); }), logBytes / 100) << "a typed line keeps its own text";
    EXPECT_LT(stepAdds([&] { form->CheckSiatka->click(); }), logBytes / 100) << "a click of Siatka keeps no log";
    EXPECT_LT(stepAdds([&] { form->SpinEdit1->setText("30"); }), logBytes / 100);
    // One undo for each of the three steps above, which must bring the log back to the 25000
    // generated lines and the last one.
    form->Undo();
    form->Undo();
    form->Undo();
    EXPECT_EQ(form->session().log().LineCount(), 25001u);
}

TEST_F(LargeLogTest, EachOpenHoldsTheLogItBroughtOnceAndUndoesBackThroughThem)
{
    const UndoHistory &history = form->undoHistory();
    // The size leaves out the last line that OpenLarge adds. Each log opened here is 8 bytes
    // longer ("U1 1 0" and its line end), so four of them come to 32 bytes more than 4 * logBytes,
    // which is why the lower limit below can be strict.
    const std::size_t logBytes = LargeLog(25000).size();
    for (int i = 1; i <= 4; ++i)
        OpenLarge(25000, "U1 " + QByteArray::number(i) + " 0");
    ASSERT_EQ(history.size(), 4u);
    // Four logs in all: each open holds the log it brought, and the log
    // before it is the last open's, not a copy.
    EXPECT_GT(history.bytes(), 4 * logBytes);
    // Half a log is left for bookkeeping; a fifth copy of the text would go past it.
    EXPECT_LT(history.bytes(), 4 * logBytes + logBytes / 2);
    // The number in the last line shows which open is in force: two undos go from 4 to 3 to 2, and
    // the two redos return to 4. The table is looked at as well, since the vectors must go back
    // together with the text.
    form->Undo();
    EXPECT_TRUE(form->session().log().Text().ends_with("U1 3 0\r\n"));
    EXPECT_EQ(form->session().table()[1].re, 3.0);
    form->Undo();
    EXPECT_TRUE(form->session().log().Text().ends_with("U1 2 0\r\n"));
    form->Redo();
    form->Redo();
    EXPECT_TRUE(form->session().log().Text().ends_with("U1 4 0\r\n"));
    EXPECT_TRUE(Log().endsWith("U1 4 0\n")) << "the log box follows";
}

TEST_F(LargeLogTest, TypedLinesAreAppendedToTheLogBox)
{
    OpenLarge(2000);
    // Taken after the open, which may set the box afresh; only the typing that follows must leave
    // the count alone.
    const int resets = form->Memo1->resets();
    Type("U9 1 1");
    Type("");
    EXPECT_EQ(form->Memo1->resets(), resets) << "typing appends to the box, it does not set it afresh";
    // 2000 generated lines, the last line of the file and two typed ones. The empty line counts
    // too, and shows in the text below as a second line end.
    EXPECT_EQ(form->Memo1->lineCount(), 2003);
    EXPECT_TRUE(Log().endsWith("k U1\nU9 1 1\n\n"));
}

TEST_F(WindowTest, LogBoxSelectsAndCopies)
{
    Type("U1 3 4");
    Type("I1 1 1 k");
    form->Memo1->setFocus();
    QTest::keyClick(form->Memo1, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(form->Memo1, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "U1 3 4\nI1 1 1 k");

    // A double click takes one line; a drag takes what it passes over.
    const QFontMetrics metrics(form->Memo1->font());
    // One and a half line heights down is the middle of the second row.
    const QPoint secondLine(10, metrics.height() + metrics.height() / 2);
    QTest::mouseDClick(form->Memo1->viewport(), Qt::LeftButton, {}, secondLine);
    EXPECT_EQ(form->Memo1->selectedText(), "I1 1 1 k");
    const int advance = metrics.horizontalAdvance(QLatin1Char('M'));
    // The sums take 2 pixels as the left edge of the text and one advance for every character. The
    // press is 3 characters in, just before "3 4"; the release is 2 characters in on the next row,
    // just after "I1".
    QTest::mousePress(form->Memo1->viewport(), Qt::LeftButton, {}, QPoint(2 + 3 * advance, metrics.height() / 2));
    QTest::mouseMove(form->Memo1->viewport(), QPoint(2 + 2 * advance, secondLine.y()));
    QTest::mouseRelease(form->Memo1->viewport(), Qt::LeftButton, {}, QPoint(2 + 2 * advance, secondLine.y()));
    EXPECT_EQ(form->Memo1->selectedText(), "3 4\nI1");
}

TEST_F(WindowTest, LogBoxWrapsAndSelectsWholeCharacters)
{
    // A character beyond U+FFFF is two UTF-16 units; after one plain letter
    // every row boundary counted in units would fall inside one of them.
    const QString wide = QString::fromUtf8("\xF0\x9D\x94\xB8"); // U+1D538
    // Set as text rather than typed key by key. The 200 characters are 400 UTF-16 units, enough to
    // wrap over several rows while staying one line of the log.
    form->komenda->setText(QStringLiteral("U") + wide.repeated(200) + QStringLiteral(" 1 1"));
    QTest::keyClick(form->komenda, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_EQ(form->Memo1->lineCount(), 1);

    // The whole second row of the line.
    const QFontMetrics metrics(form->Memo1->font());
    const int y = metrics.height() + metrics.height() / 2;
    QTest::mousePress(form->Memo1->viewport(), Qt::LeftButton, {}, QPoint(2, y));
    QTest::mouseMove(form->Memo1->viewport(), QPoint(form->Memo1->viewport()->width() - 1, y));
    QTest::mouseRelease(form->Memo1->viewport(), Qt::LeftButton, {}, QPoint(form->Memo1->viewport()->width() - 1, y));
    const QString row = form->Memo1->selectedText();
    ASSERT_FALSE(row.isEmpty());
    EXPECT_TRUE(row.isValidUtf16());
    // Rebuilds the row from whole characters, two units each. Half a character at either end, or
    // anything from outside the run, would make the two differ.
    EXPECT_EQ(row, wide.repeated(row.size() / 2));
    form->Memo1->grab(); // paints every row in sight
}

TEST_F(WindowTest, UndoBringsBackTheLogAcrossClearAndOpen)
{
    Type("U1 3 4");
    Type("U2 1 1");
    {
        // The block ends the answerer right after the C line, so its check that the question came
        // is made here and it does not watch the steps that follow.
        BoxAnswerer boxes({"&Yes"});
        Type("c");
    }
    EXPECT_TRUE(Log().isEmpty());
    Type("I1 1 0");
    form->Undo();
    EXPECT_TRUE(Log().isEmpty());
    form->Undo(); // the C line
    EXPECT_EQ(Log(), "U1 3 4\nU2 1 1\n");
    EXPECT_EQ(form->session().table()[2].name, "U2");
    form->Redo();
    EXPECT_TRUE(Log().isEmpty());
    form->Redo();
    EXPECT_EQ(Log(), "I1 1 0\n");
    // The history holds U1, U2, C and I1. Three undos take back I1, C and U2 and leave only the
    // first line.
    form->Undo();
    form->Undo();
    form->Undo();
    EXPECT_EQ(Log(), "U1 3 4\n");
    Type("U3 2 2"); // after an undo the log goes on from the text brought back
    EXPECT_EQ(Log(), "U1 3 4\nU3 2 2\n");
    EXPECT_EQ(form->session().log().LineCount(), 2u);
}

TEST_F(WindowTest, WaveformResizeShowsItsErrorFromTheEventLoop)
{
    Type("U1 3 4");
    form->BitBtn4->click();
    QApplication::processEvents();
    form->skalau->setText("0");
    BoxAnswerer boxes({"OK"});
    form->Form3->resize(800, 600);
    // The resize only leaves the error to be shown later. A box opened inside it would already be
    // in the list, since the answerer notes a box as it is shown.
    EXPECT_TRUE(boxes.boxes().isEmpty()) << "no box inside the resize";
    QApplication::processEvents();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].text, "Floating point division by zero.");
}

TEST_F(WindowTest, NoErrorBoxOpensOverAnother)
{
    Type("U1 3 4");
    form->skalau->setText("0");
    // While the question of C is open the window is resized: its repaint,
    // which fails on the scale, waits until no box is open.
    BoxAnswerer boxes({"&No", "OK", "OK"});
    // The callback runs before the box is answered, so the question is still open while the events
    // of the resize are handled. If the error were shown at that moment it would be noted with
    // another box open, and the loop below would fail.
    boxes.setWhileOpen([this](qsizetype index) {
        if (index == 0) {
            form->resize(form->width() - 40, form->height());
            QApplication::processEvents();
        }
    });
    Type("c");
    QApplication::processEvents();
    ASSERT_EQ(boxes.boxes().size(), 3);
    for (const auto &box : boxes.boxes()) {
        SCOPED_TRACE(box.text.toStdString());
        EXPECT_EQ(box.othersOpen, 0) << "one box at a time";
    }
    EXPECT_EQ(boxes.boxes()[2].text, "Floating point division by zero.");
}

TEST_F(WindowTest, SecondErrorWhileABoxIsOpenShowsNoSecondBox)
{
    Type("U1 3 4");
    form->skalau->setText("0");
    BoxAnswerer boxes({"OK"});
    // Called for each box that opens, so a second box would click again; the script has one
    // answer, and any further box fails the test by itself.
    boxes.setWhileOpen([this](qsizetype) {
        form->CheckSiatka->click(); // fails on the scale as well
    });
    Type("U2 1 1");
    QApplication::processEvents();
    EXPECT_EQ(boxes.boxes().size(), 1);
}

TEST_F(WindowTest, TabFollowsTheDesignedOrder)
{
    form->BitBtn3->click(); // the instruction panel is shown: it comes last
    QApplication::processEvents();
    // The spin edit is listed by its inner line edit, because that is the widget that holds the
    // focus.
    const QList<QWidget *> order = {form->skalau,
                                    form->skalai,
                                    form->CheckSiatka,
                                    form->CheckOs,
                                    form->Memo1,
                                    form->komenda,
                                    form->Memo2,
                                    form->BitBtn1,
                                    form->BitBtn2,
                                    form->BitBtn3,
                                    form->SpinEdit1->lineEdit(),
                                    form->BitBtn4,
                                    form->Frame2->Memo1};
    // Key focus belongs to the active window, so the window is made active before the first box
    // gets the focus.
    form->activateWindow();
    order.first()->setFocus();
    QApplication::processEvents();
    for (qsizetype i = 1; i < order.size(); ++i) {
        SCOPED_TRACE(order[i - 1]->objectName().toStdString());
        // The key goes to whichever widget has the focus, not to the one expected, so the walk
        // follows the real order and one wrong stop can make the later ones fail as well.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), order[i]) << "after " << order[i - 1]->objectName().toStdString();
    }
    const QString text = form->Frame2->Memo1->toPlainText();
    QTest::keyClick(form->Frame2->Memo1, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), form->Frame2->Memo1) << "Tab leaves the instruction memo";
    EXPECT_EQ(form->Frame2->Memo1->toPlainText(), text) << "and types no tab";
}

TEST_F(WindowTest, ScaleBoxesLieInsideTheirFrames)
{
    for (const auto &[group, box, upDown] : {std::tuple{form->GroupBox7, form->skalau, (QWidget *)form->UpDown1},
                                             std::tuple{form->GroupBox8, form->skalai, (QWidget *)form->UpDown2}}) {
        SCOPED_TRACE(group->objectName().toStdString());
        const QRect frame = group->frameRect();
        const QRect title = group->titleRect();
        EXPECT_TRUE(title.top() < frame.top() && frame.top() < title.bottom()) << "the caption sits on the top line";
        EXPECT_TRUE(frame.contains(box->geometry())) << "the scale box lies inside the frame";
        EXPECT_TRUE(frame.contains(upDown->geometry())) << "and so does the up-down";
        // Positions are relative to the group. The box ends at 8 + 121 = 129, left of the
        // up-downs, which start at 145 and 144.
        EXPECT_EQ(box->geometry(), QRect(8, 16, 121, 29));
    }
    EXPECT_EQ(form->UpDown1->geometry(), QRect(145, 16, 19, 41));
    EXPECT_EQ(form->UpDown2->geometry(), QRect(144, 8, 19, 41));
}

TEST_F(WindowTest, WaveformWindowIsAToolWindowOfItsOwn)
{
    form->BitBtn4->click();
    QApplication::processEvents();
    EXPECT_EQ(form->Form3->windowType(), Qt::Tool);
    EXPECT_EQ(form->Form3->parentWidget(), nullptr) << "a window manager would minimise its owner with it";
    // The native window is there only once the widget has been shown, hence the click first; the
    // next line would otherwise read through a null pointer.
    ASSERT_NE(form->Form3->windowHandle(), nullptr);
    EXPECT_NE(form->Form3->windowHandle()->transientParent(), form->windowHandle());
    form->close();
    EXPECT_FALSE(form->Form3->isVisible()) << "closing the main window closes the waveforms";
}

TEST_F(WindowTest, ThePanelScrollsOnlyWhenTheWindowIsLowerThanItsControls)
{
    // At the designed size the panel is shown whole, as it always was.
    EXPECT_EQ(form->Panel1->geometry(), QRect(0, 0, TForm1::kPanel1Width, 745));
    EXPECT_EQ(form->Panel1Scroll->geometry(), QRect(0, 0, TForm1::kPanel1Width, 745));
    EXPECT_FALSE(form->Panel1Scroll->verticalScrollBar()->isVisible());
    // At its least size the window keeps the first buttons in sight, and
    // every control can be scrolled into sight.
    form->resize(10, 10);
    QApplication::processEvents();
    EXPECT_TRUE(form->Panel1Scroll->verticalScrollBar()->isVisible());
    // QRect's bottom() is top + height - 1, so one is added to get the height needed to show the
    // button whole.
    EXPECT_GE(form->Panel1Scroll->viewport()->height(), form->BitBtn4->geometry().bottom() + 1);
    for (QWidget *control : form->Panel1->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        SCOPED_TRACE(control->objectName().toStdString());
        // The status line is hidden while it has nothing to say.
        if (control->isVisible()) {
            EXPECT_TRUE(form->Panel1->rect().contains(control->geometry()));
            EXPECT_TRUE(ReachableInPanel(*form, control));
        }
    }
    EXPECT_GT(form->w->width(), 0);
}

TEST_F(WindowTest, StartSettingsFillTheBoxesAndFitAfterTheOpen)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("three.fzr");
    testing_support::WriteBytes(path, "U1 230 0 b\r\nU2 230 -120 b\r\nU3 230 120 b\r\n");
    StartSettings start;
    start.grid = true;
    start.axes = true;
    start.gridStepText = "25";
    start.scaleI = "0,5";
    start.fit = true;
    start.labelValues = true;
    start.angles = {{"U1", "U2"}, {"U1", "U9"}}; // the log has no U9
    // The order matters: the settings come first, then the log, and the fit last, as it needs the
    // vectors to choose a scale. The angle pairs are given before their vectors exist, so they can
    // be matched only after the open; the pair with U9 is dropped.
    form->ApplyStartSettings(start);
    form->OpenAtStart(path);
    form->FitAfterStart();
    QApplication::processEvents();
    EXPECT_TRUE(form->CheckSiatka->isChecked());
    EXPECT_TRUE(form->CheckOs->isChecked());
    EXPECT_EQ(form->SpinEdit1->text(), "25");
    EXPECT_EQ(form->gridStep(), 25);
    EXPECT_EQ(form->skalai->text(), "0,5") << "no current: its scale stays as given";
    EXPECT_EQ(form->skalau->text(), "20") << "the smallest scale that shows 230 V in 25-pixel divisions";
    EXPECT_EQ(form->UpDown1->position(), 4);
    EXPECT_TRUE(form->labelValuesAction->isChecked());
    EXPECT_EQ(form->angleMarkers(), (std::vector<AngleMarker>{{"U1", "U2"}})) << "marked once the log is open";
    EXPECT_EQ(form->undoHistory().size(), 0u) << "the start is no undo step";
}

TEST_F(WindowTest, PastedLineIsTakenWholeUpToTheLogsCapacity)
{
    const QString line = "U1 3 " + QString(100000, '0') + " 4";
    form->komenda->setText(line);
    QTest::keyClick(form->komenda, Qt::Key_Return);
    EXPECT_EQ(form->session().log().Line(0).size(), static_cast<std::size_t>(line.size()));

    // Leaves room for 9 more bytes. The next line has 8 characters and its line end takes 2, so it
    // is too long by a single byte.
    form->session().setLogCapacity(form->session().log().Text().size() + 9);
    BoxAnswerer boxes({"OK"});
    Type("U2 1 2 k");
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].text, "Text exceeds memo capacity.");
    EXPECT_EQ(form->session().log().LineCount(), 1u) << "the line is not logged";
    // FindVector gives 0 for a name that is not in the table.
    EXPECT_EQ(form->session().table().FindVector("U2"), 0) << "nor run";
    EXPECT_EQ(form->komenda->text(), "U2 1 2 k") << "and stays in the box";
}

} // namespace
} // namespace fazorys
