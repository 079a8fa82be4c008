/*
 * Drives the main window as a user would, through typed commands, shortcuts, menu actions and
 * drops, and checks the log, listing, table, pictures and written files that result. The tests
 * share the fixture's form, and many of them lean on the undo history to show which actions count
 * as one step. File and angle choosers are replaced by lambdas, while message boxes get their
 * answers from a BoxAnswerer, which has to exist before the action that opens the box. Events are
 * processed before results that a repaint or a queued call delivers are read.
 */
#include "file_bytes.h"
#include "window_fixture.h"

#include "app/gui/diagram_view.h"
#include "app/gui/spin_edit.h"
#include "app/gui/up_down.h"
#include "app/gui/waveform_window.h"
#include "tests/support/gif_frames.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>

namespace fazorys {
namespace {

using ExtrasTest = MainWindowTest;

TEST_F(ExtrasTest, StartUpIsNoUndoStep)
{
    // The initial values of the controls must leave the history empty; otherwise the first Ctrl+Z
    // would change the grid step of 40.
    EXPECT_EQ(form->undoHistory().size(), 0u);
    QTest::keyClick(form->komenda, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(form->SpinEdit1->text(), "40");
}

TEST_F(ExtrasTest, UndoAndRedoTypedCommandsIncludingFailedOnes)
{
    Type("U1 3 4");
    const QString listingAfterU1 = Listing();
    BoxAnswerer boxes({"OK"});
    // The parse fails on the last word, after slot 2 has received its name, so this step leaves
    // both a log line and a half-written record to undo.
    Type("U2 7 x");
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].text, "'x' is not a valid floating point value.");
    EXPECT_EQ(form->session().table()[2].name, "U2") << "the failed command wrote its name";

    QTest::keyClick(form->komenda, Qt::Key_Z, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(Log(), "U1 3 4\n");
    EXPECT_EQ(form->session().table()[2].name, "") << "the failed step is taken back too";
    QTest::keyClick(form->komenda, Qt::Key_Z, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_TRUE(Log().isEmpty());
    EXPECT_TRUE(Listing().isEmpty());
    // Table equality compares records and not stamps, so a table emptied by undo can equal a new
    // one although its slots have been written.
    EXPECT_EQ(form->session().table(), VectorTable{});

    QTest::keyClick(form->komenda, Qt::Key_Y, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(Listing(), listingAfterU1);
    // Ctrl+Shift+Z is a second redo key beside Ctrl+Y. This redo brings back the failed command's
    // log line and its half-written slot.
    QTest::keyClick(form->komenda, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QApplication::processEvents();
    EXPECT_EQ(Log(), "U1 3 4\nU2 7 x\n");
    EXPECT_EQ(form->session().table()[2].name, "U2");
}

TEST_F(ExtrasTest, UndoRestoresScalesAndGrid)
{
    form->UpDown1->stepUp();
    // Each click of the up-down is its own undo step: this one takes the scale from 2 to 5, and a
    // single Undo further down returns it to 2.
    form->UpDown1->stepUp();
    form->CheckSiatka->click();
    // Both texts belong to one edit. A single Undo must go back to 40 and not stop at the
    // intermediate 2.
    form->SpinEdit1->setText("2");
    form->SpinEdit1->setText("25");
    EXPECT_EQ(form->skalau->text(), "5");
    form->Undo(); // the grid step, typed in two keystrokes
    EXPECT_EQ(form->SpinEdit1->text(), "40");
    EXPECT_EQ(form->gridStep(), 40);
    form->Undo();
    EXPECT_FALSE(form->CheckSiatka->isChecked());
    form->Undo();
    EXPECT_EQ(form->skalau->text(), "2");
    // The control keeps a position besides the text. Were only the text restored, this step would
    // start from the position of 5 and not arrive there from 2.
    form->UpDown1->stepUp();
    EXPECT_EQ(form->skalau->text(), "5") << "the up-down's position came back with its text";
}

TEST_F(ExtrasTest, UndoTakesBackAnOpen)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("log.fzr");
    testing_support::WriteBytes(path, "I1 1 1\r\nI2 2 2\r\n");
    Type("U1 3 4");
    // The first lambda answers the open dialog and the second the save dialog, where an empty
    // string means that no file was chosen.
    form->setFileChoosers([path] { return path; }, [] { return QString(); });
    BoxAnswerer boxes({"&Yes"});
    QTest::keyClick(form->komenda, Qt::Key_O, Qt::ControlModifier);
    QApplication::processEvents();
    ASSERT_EQ(boxes.boxes().size(), 1);
    // The file's CRLF line ends appear as plain newlines in the log, and the opened lines replace
    // U1 rather than follow it.
    EXPECT_EQ(Log(), "I1 1 1\nI2 2 2\n");
    // Opening is one step however many lines the file holds, so one Undo drops both currents and
    // restores the earlier log and listing.
    form->Undo();
    QApplication::processEvents();
    EXPECT_EQ(Log(), "U1 3 4\n");
    EXPECT_EQ(Listing(), "U1=\n(3.00,4.00)\n5.00* e^j 53.13");
}

TEST_F(ExtrasTest, HistoryWalksTheLogLikeAShell)
{
    Type("U1 3 4");
    Type("U2 1 1");
    // Text not yet entered is kept while walking. From the oldest line, the first Down reaches "U2
    // 1 1" and the second passes the newest line and returns the draft.
    form->komenda->setText("draft");
    QTest::keyClick(form->komenda, Qt::Key_Up);
    EXPECT_EQ(form->komenda->text(), "U2 1 1");
    QTest::keyClick(form->komenda, Qt::Key_Up);
    EXPECT_EQ(form->komenda->text(), "U1 3 4");
    QTest::keyClick(form->komenda, Qt::Key_Up);
    EXPECT_EQ(form->komenda->text(), "U1 3 4") << "the oldest line stays";
    QTest::keyClick(form->komenda, Qt::Key_Down);
    QTest::keyClick(form->komenda, Qt::Key_Down);
    EXPECT_EQ(form->komenda->text(), "draft");
    QTest::keyClick(form->komenda, Qt::Key_Up);
    QTest::keyClick(form->komenda, Qt::Key_Up);
    QTest::keyClick(form->komenda, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(Log(), "U1 3 4\nU2 1 1\nU1 3 4\n");
    // Return runs the recalled line as a new command. A name already in the table does not
    // overwrite slot 1; the phasor goes to slot 3, the first one free.
    EXPECT_EQ(form->session().table()[3].name, "U1");
}

TEST_F(ExtrasTest, DroppedLogOpensWithItsQuestion)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("dropped.fzr");
    testing_support::WriteBytes(path, "U1 3 4\n");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    // The event holds only a pointer to the mime data, so data must outlive both the enter and the
    // drop.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // The question appears although the log is still empty, so an answer has to be ready before
    // the events are processed.
    BoxAnswerer boxes({"&Yes"});
    QApplication::sendEvent(form.get(), &drop);
    QApplication::processEvents(); // the file opens once the drop has been taken
    EXPECT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(Log(), "U1 3 4\n");

    QMimeData other;
    other.setUrls({QUrl::fromLocalFile(dir.filePath("picture.png"))});
    QDragEnterEvent refused(QPoint(10, 10), Qt::CopyAction, &other, Qt::LeftButton, Qt::NoModifier);
    // Ignored beforehand, the event can only end up accepted if the window accepts it, which it
    // must not do for a .png name.
    refused.ignore();
    QApplication::sendEvent(form.get(), &refused);
    EXPECT_FALSE(refused.isAccepted());
}

TEST_F(ExtrasTest, ExportCopyAndSaveShortcut)
{
    QTemporaryDir dir;
    Type("U1 3 4");
    // One shortcut serves all three formats, and only the chosen file name differs. QFile::size()
    // gives 0 for a file that does not exist, so the check also catches an export that wrote
    // nothing.
    for (const char *name : {"d.png", "d.svg", "d.pdf"}) {
        const QString path = dir.filePath(name);
        form->setExportChooser([path] { return path; });
        QTest::keyClick(form->komenda, Qt::Key_E, Qt::ControlModifier);
        EXPECT_GT(QFile(path).size(), 0) << name;
    }
    QImage exported(dir.filePath("d.png"));
    // A loaded PNG may use another pixel format than the view's image, and QImage comparison takes
    // the format into account, hence the conversion first.
    EXPECT_EQ(exported, form->w->image().convertToFormat(exported.format()));

    form->copyAction->trigger();
    EXPECT_EQ(QApplication::clipboard()->image().size(), form->w->image().size());

    const QString saved = dir.filePath("saved.fzr");
    form->setFileChoosers([] { return QString(); }, [saved] { return saved; });
    QTest::keyClick(form->komenda, Qt::Key_S, Qt::ControlModifier);
    // Saving turns the log's newline into CRLF, the reverse of what opening does.
    EXPECT_EQ(testing_support::ReadBytes(saved), QByteArray("U1 3 4\r\n"));
}

TEST_F(ExtrasTest, WaveformsExportAndCopy)
{
    Type("U1 1 90 b");
    // The click takes the snapshot, so it has to come before U1 is deleted.
    form->BitBtn4->click();
    Type("k U1"); // the snapshot is what gets exported, not the table now
    QTemporaryDir dir;
    const QString path = dir.filePath("waves.png");
    form->Form3->setExportChooser([path] { return path; });
    form->Form3->ExportWaveforms();
    QImage exported(path);
    // A missing or unreadable file gives a null image, which is ruled out before the pixels are
    // compared.
    ASSERT_FALSE(exported.isNull());
    EXPECT_EQ(exported, form->Form3->ws->image().convertToFormat(exported.format()));
    form->Form3->CopyWaveforms();
    EXPECT_EQ(QApplication::clipboard()->image().size(), QSize(942, 822));
}

TEST_F(ExtrasTest, AnimationExportWritesOneTurnWithTheWaveformsWhenShown)
{
    const QList<QAction *> menu = form->w->actions();
    // indexOf gives -1 for an action that is not in the menu, so this check must hold before the
    // next line may compare neighbouring positions.
    ASSERT_GT(menu.indexOf(form->gifExportAction), 0);
    EXPECT_EQ(menu.indexOf(form->gifExportAction), menu.indexOf(form->exportAction) + 1);
    EXPECT_EQ(form->gifExportAction->text(), QStringLiteral("Eksportuj animację…"));

    Type("U1 3 4");
    QTemporaryDir dir;
    const QString path = dir.filePath("a.gif");
    form->setAnimationChooser([path] { return path; });
    form->gifExportAction->trigger();
    const auto alone = testing_support::DecodeGif(testing_support::ReadBytes(path).toStdString());
    EXPECT_EQ(alone.frames.size(), 72u);
    const QImage diagram = form->w->image();
    EXPECT_EQ(QSize(alone.width, alone.height), diagram.size());

    form->BitBtn4->click(); // the waveforms' window opens beside it
    form->gifExportAction->trigger();
    const auto beside = testing_support::DecodeGif(testing_support::ReadBytes(path).toStdString());
    const QImage waveforms = form->Form3->ws->image();
    // The two pictures stand side by side: the widths add up and the taller one sets the height.
    EXPECT_EQ(QSize(beside.width, beside.height),
              QSize(diagram.width() + waveforms.width(), std::max(diagram.height(), waveforms.height())));

    // The earlier export is removed first, so a file found afterwards could only come from the
    // cancelled one.
    ASSERT_TRUE(QFile::remove(path));
    form->setAnimationChooser([] { return QString(); }); // cancelled: nothing written
    form->gifExportAction->trigger();
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(ExtrasTest, FitAndLabelsOnThePicture)
{
    for (const char *line : {"UA 230 90 b", "UB 230 -30 b", "UC 230 210 b", "IA 10 60 b", "IB 10 -60 b", "IC 10 180 b"})
        Type(line);
    form->fitAction->trigger();
    QApplication::processEvents();
    EXPECT_EQ(form->skalau->text(), "50");
    EXPECT_EQ(form->skalai->text(), "1");
    // Stepping down from the fitted 50 gives 20, the next lower scale. The Undo after it takes
    // back this step alone and leaves the fit in place.
    form->UpDown1->stepDown(); // the up-down stands at the fitted position
    EXPECT_EQ(form->skalau->text(), "20");
    form->Undo();
    EXPECT_EQ(form->skalau->text(), "50");

    // The comma operator lets pending events run before the image is read, so the picture already
    // shows the restored scale.
    const QImage plain = (QApplication::processEvents(), form->w->image());
    form->labelsAction->setChecked(true);
    QApplication::processEvents();
    const QImage labelled = form->w->image();
    EXPECT_NE(labelled, plain);
    form->labelsAction->setChecked(false);
    QApplication::processEvents();
    EXPECT_EQ(form->w->image(), plain) << "labels off gives the designed picture";
}

// The window's picture, once the repaint has reached it.
QImage Picture(TForm1 &form)
{
    // Events go first so that changes still queued are in the picture when it is flushed and read.
    QApplication::processEvents();
    form.FlushPicture();
    return form.w->image();
}

TEST_F(ExtrasTest, AngleMarkerFollowsCommandsAndUndo)
{
    Type("U 10 0");
    Type("I 4 -3");
    Type("Ux 0 1");
    const QImage plain = Picture(*form);

    // The dialog lists the active phasors in slot order; pick I, then U.
    BoxAnswerer boxes({"OK", "&Yes"});
    // The answers are used in order: "OK" closes the angle dialog and "&Yes" confirms the "c"
    // command near the end. The callback therefore acts on index 0 only, since the later question
    // has no combo boxes.
    QStringList listed;
    boxes.setWhileOpen([&](qsizetype index) {
        if (index != 0)
            return;
        QWidget *dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        auto *from = dialog->findChild<QComboBox *>(QStringLiteral("angleFrom"));
        auto *to = dialog->findChild<QComboBox *>(QStringLiteral("angleTo"));
        ASSERT_TRUE(from && to);
        for (int i = 0; i < from->count(); ++i)
            listed << from->itemText(i);
        from->setCurrentIndex(1);
        to->setCurrentIndex(0);
    });
    form->angleAction->trigger();
    EXPECT_EQ(listed, QStringList({"U", "I", "Ux"}));
    const std::vector<AngleMarker> marked{{"I", "U"}};
    EXPECT_EQ(form->angleMarkers(), marked);
    const QImage withMarker = Picture(*form);
    EXPECT_NE(withMarker, plain);

    // The marker stores names and no positions, so it compares equal after the move while the
    // picture differs.
    Type("t I Ux"); // the marker goes along to I's new start
    EXPECT_EQ(form->angleMarkers(), marked);
    const QImage moved = Picture(*form);
    EXPECT_NE(moved, withMarker);
    Type("k I");
    EXPECT_TRUE(form->angleMarkers().empty()) << "its phasor deleted, the marker is gone";
    Type("I 4 -3");
    EXPECT_TRUE(form->angleMarkers().empty()) << "and stays gone for a new phasor of the name";

    // From here each Undo takes back one command in reverse order. Undoing "k I" has to restore
    // the marker together with the phasor, and the pictures saved on the way serve as the expected
    // values.
    form->Undo(); // the new I
    form->Undo(); // k I
    EXPECT_EQ(form->angleMarkers(), marked);
    EXPECT_EQ(Picture(*form), moved);
    form->Undo(); // t I Ux
    EXPECT_EQ(Picture(*form), withMarker);
    form->Undo(); // the marker itself
    EXPECT_TRUE(form->angleMarkers().empty());
    EXPECT_EQ(Picture(*form), plain);
    form->Redo();
    EXPECT_EQ(form->angleMarkers(), marked);

    Type("c"); // answered Yes
    EXPECT_TRUE(form->angleMarkers().empty());
    form->Undo();
    EXPECT_EQ(form->angleMarkers(), marked);
    // Only the markers go; the phasors restored by the Undo stay, so the picture equals the one
    // taken before any marker was set.
    form->clearAnglesAction->trigger();
    EXPECT_TRUE(form->angleMarkers().empty());
    EXPECT_EQ(Picture(*form), plain);
}

TEST_F(ExtrasTest, MarkingAPairAgainChangesNothing)
{
    Type("U 10 0");
    Type("I 4 -3");
    std::optional<AngleMarker> chosen = AngleMarker{"I", "U"};
    // The lambda captures chosen by reference, so assigning to it later changes what the next
    // trigger receives.
    form->setAngleChooser([&](const QStringList &) { return chosen; });
    form->angleAction->trigger();
    const std::size_t steps = form->undoHistory().size();
    chosen = AngleMarker{"i", "u"}; // the same pair, as names are compared
    form->angleAction->trigger();
    // The first spelling is kept: choosing "i" and "u" neither adds a second marker nor renames
    // the existing one.
    EXPECT_EQ(form->angleMarkers(), (std::vector<AngleMarker>{{"I", "U"}}));
    EXPECT_EQ(form->undoHistory().size(), steps) << "no undo step for a marker already there";
}

TEST_F(ExtrasTest, ValueLabelsAndWaveformNames)
{
    Type("U1 3 4");
    const QImage plain = Picture(*form);
    // Values are switched on while the name labels are off, and this alone must change the
    // picture. The two settings are then swapped to compare names without values.
    form->labelValuesAction->setChecked(true);
    const QImage values = Picture(*form);
    EXPECT_NE(values, plain);
    form->labelValuesAction->setChecked(false);
    form->labelsAction->setChecked(true);
    const QImage names = Picture(*form);
    EXPECT_NE(names, values) << "the values make the label longer";
    EXPECT_NE(names, plain);

    form->labelsAction->setChecked(false);
    form->BitBtn4Click();
    const QImage curves = form->Form3->ws->image();
    form->labelsAction->setChecked(true);
    // The waveforms are requested again after the setting changes, so the two images differ in the
    // labels setting and not in the table.
    form->BitBtn4Click();
    EXPECT_NE(form->Form3->ws->image(), curves) << "the curve's name beside it";
    form->Form3->hide();
}

} // namespace
} // namespace fazorys
