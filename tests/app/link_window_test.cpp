/*
 * Sends a diagram from one window to another by way of a share link and checks what arrives. A
 * test types commands and sets the panel, triggers the link action, and takes the URL from the
 * clipboard. It then either decodes that URL field by field or gives it to ParseWindowArguments as
 * a start argument, applies the parsed settings to a fresh TForm1 and replays the link's log
 * there. The clipboard and the page address are shared beyond a single window, so the order of
 * copying, reading and resetting matters.
 */
#include "window_fixture.h"

#include "app/cli/command_line_options.h"
#include "app/gui/diagram_view.h"
#include "app/gui/spin_edit.h"
#include "app/gui/up_down.h"
#include "model/share_link.h"

#include <QLabel>
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QInputDialog>

namespace fazorys {
namespace {

using LinkWindowTest = MainWindowTest;

// Decodes the clipboard's URL with the program's own reader, so a test can check fields instead of
// the encoded text. The link action must have run first, because the clipboard is the only input.
ShareLink ClipboardLink()
{
    return ReadShareUrl(QApplication::clipboard()->text().toStdString());
}

TEST_F(LinkWindowTest, CopyLinkCarriesTheLogAndThePanel)
{
    // The address is static and outlives a window, so it is set here to make the prefix check
    // independent of what was remembered before.
    TForm1::SetPageUrl(QString::fromLatin1(kDefaultPageUrl));
    Type("U1 3 4 k");
    Type("I1 1 1");
    form->UpDown1->stepUp(); // the voltage scale box shows 2
    form->SpinEdit1->setText("25");
    form->CheckSiatka->setChecked(true);
    form->labelsAction->setChecked(true);
    form->linkAction->trigger();

    EXPECT_TRUE(QApplication::clipboard()->text().startsWith("http://127.0.0.1:8000/#v1="));
    const ShareLink link = ClipboardLink();
    EXPECT_EQ(link.log, "U1 3 4 k\r\nI1 1 1\r\n");
    EXPECT_EQ(link.scaleU, "2");
    EXPECT_EQ(link.scaleI, "1");
    // The position travels beside the text because the two can differ: typed scale text leaves the
    // up-down where it was. One step up gives position 1 and text "2"; the untouched current scale
    // stays at 0 and "1".
    EXPECT_EQ(link.upDownU, 1);
    EXPECT_EQ(link.upDownI, 0);
    EXPECT_EQ(link.gridStep, "25");
    EXPECT_TRUE(link.grid);
    EXPECT_FALSE(link.axes);
    EXPECT_TRUE(link.labels);

    // The page's address is asked once and remembered.
    BoxAnswerer boxes({"OK"});
    // Triggering the action blocks while its dialog is modal, so the new address has to be entered
    // from this callback. The ASSERT inside leaves only the callback, not the test.
    boxes.setWhileOpen([](qsizetype) {
        auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->setTextValue("https://school.example/fazorys/");
    });
    form->pageUrlAction->trigger();
    EXPECT_EQ(TForm1::PageUrl(), "https://school.example/fazorys/");
    form->activateWindow();
    // The key press below goes through a shortcut, which needs an active window once the dialog
    // has closed.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QTest::keyClick(form->komenda, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith("https://school.example/fazorys/#v1="));
    TForm1::SetPageUrl(QString::fromLatin1(kDefaultPageUrl));
}

TEST_F(LinkWindowTest, AWindowStartedWithALinkShowsWhatTheSenderSaw)
{
    Type("U1 3 4 k");
    Type("U2 10 60 b");
    form->UpDown2->stepDown(); // the current scale box shows 0.5
    form->CheckOs->click();
    form->linkAction->trigger();
    const QString url = QApplication::clipboard()->text();

    QString error;
    const auto arguments = ParseWindowArguments({"fazorys", url}, error);
    ASSERT_TRUE(arguments) << error.toStdString();
    ASSERT_TRUE(arguments->linkLog);
    EXPECT_FALSE(arguments->file);
    TForm1 opened(".");
    // The picture's size follows the window's, so both windows need one size before their images
    // can be compared pixel by pixel.
    opened.resize(form->size());
    opened.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&opened));
    opened.ApplyStartSettings(arguments->settings);
    opened.OpenLinkAtStart(*arguments->linkLog);
    QApplication::processEvents();
    EXPECT_EQ(opened.Memo2->toPlainText(), Listing());
    EXPECT_EQ(opened.Memo1->toPlainText(), Log());
    EXPECT_EQ(opened.skalai->text(), "0.5");
    EXPECT_EQ(opened.UpDown2->position(), -1);
    EXPECT_TRUE(opened.CheckOs->isChecked());
    EXPECT_FALSE(opened.CheckSiatka->isChecked());
    opened.FlushPicture();
    form->FlushPicture();
    EXPECT_EQ(opened.w->image().size(), form->w->image().size());
    EXPECT_TRUE(opened.w->image() == form->w->image());

    // Settings on the command line win over the link's.
    const auto overridden = ParseWindowArguments({"fazorys", url, "--scale-i", "3", "--grid"}, error);
    ASSERT_TRUE(overridden);
    // Options are merged one by one: 3 replaces the link's 0.5 and the grid is added, while the
    // axes, not mentioned on the command line, still come from the link.
    EXPECT_EQ(overridden->settings.scaleI, "3");
    EXPECT_TRUE(overridden->settings.grid);
    EXPECT_TRUE(overridden->settings.axes);

    // A bad link stops the start with its message.
    EXPECT_FALSE(ParseWindowArguments({"fazorys", url.left(url.size() - 5) + "!!!!!"}, error));
    // The last five characters became "!", which is outside the base64url alphabet, while the
    // length stayed the same. The failure therefore comes from the characters and not from a
    // shortened link.
    EXPECT_EQ(error, "The link is damaged: its text is not base64url");
}

TEST_F(LinkWindowTest, ALinksMarkersWithoutTheirPhasorsAreLeftOutAndSaid)
{
    ShareLink link;
    link.log = "U 10 0\r\nIx 1 -1\r\nk Ix\r\nI 1 -1\r\n";
    link.angles = {{"U", "X9"}, {"U", "I"}, {"Ix", "U"}};
    const QString url = QString::fromStdString(MakeShareUrl(kDefaultPageUrl, link));
    // Returns the window so that the caller can inspect it after the start. The checks inside are
    // EXPECT, since a fatal gtest assertion cannot be used in a function that returns a value.
    const auto start = [&](const QStringList &arguments) {
        QString error;
        const auto parsed = ParseWindowArguments(arguments, error);
        EXPECT_TRUE(parsed) << error.toStdString();
        auto window = std::make_unique<TForm1>(".");
        window->resize(form->size());
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->ApplyStartSettings(parsed->settings);
        window->OpenLinkAtStart(*parsed->linkLog);
        QApplication::processEvents();
        return window;
    };
    const auto said = [](const TForm1 &window) {
        return window.StatusLabel->isVisible() ? window.StatusLabel->text() : QString();
    };

    const auto opened = start({"fazorys", url});
    // The message names the first marker left out, U–X9, and only counts the rest: Ix–U gives the
    // (1).
    EXPECT_EQ(opened->angleMarkers(), (std::vector<AngleMarker>{{"U", "I"}}));
    EXPECT_EQ(said(*opened), QString::fromUtf8("Link zaznacza kąt U–X9, ale nie ma wskazu X9; pominięto ten znacznik.\n"
                                               "Pominięto też inne znaczniki linku, którym brakuje wskazów (1)."));

    // Markers given with --angle replace the link's and are not the link's to
    // speak of.
    const auto given = start({"fazorys", url, "--angle", "U,X9"});
    // X9 is missing here too, so no marker remains, yet the status line stays silent because the
    // pair came from the command line.
    EXPECT_TRUE(given->angleMarkers().empty());
    EXPECT_EQ(said(*given), QString());
}

} // namespace
} // namespace fazorys
