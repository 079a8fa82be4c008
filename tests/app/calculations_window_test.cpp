// The AC lesson in the window: peak or RMS values in the diagram's menu (an
// undo step, carried by links and --values), "Obliczenia" with the marked
// pairs' quantities and their triangles, and "Układ trójfazowy…" typed into
// the log as one step.
#include "window_fixture.h"

#include "app/cli/command_line_options.h"
#include "app/cli/headless.h"
#include "app/gui/calculations_window.h"
#include "app/gui/diagram_view.h"
#include "app/gui/waveform_window.h"
#include "model/angle_markers.h"
#include "model/share_link.h"
#include "model/three_phase.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <sstream>

namespace fazorys {
namespace {

// Drives a real window through its menu actions and typed lines, then checks the log, the vector
// table, the undo history and the painted pictures. Choosers set by the tests answer in place of
// dialogs, while BoxAnswerer presses the buttons of those that do open. Repaints wait for the
// event loop, so processEvents comes between an action and a look at what it painted. The two
// lines here are a voltage and a lagging current, written with points and turned to commas on
// typing; their impedance is 230/10 = 23 at 0 - (-36.87) = 36.87 degrees.
const char *const kPairLog[] = {"U1 230 0 b", "I1 10 -36.87 b"};

// The window with a comma as its decimal separator, as under a Polish locale.
class CalculationsTest : public MainWindowTest
{
protected:
    // Builds the form itself instead of calling the base SetUp, because the separator is a
    // constructor argument.
    void SetUp() override
    {
        form = std::make_unique<TForm1>(",");
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        QApplication::processEvents();
    }

    // Types both lines, then marks the angle between them. The chooser stays set on the form, so a
    // test that marks another pair has to replace it first.
    void TypeThePair()
    {
        for (const char *line : kPairLog)
            Type(QString::fromLatin1(line).replace('.', ','));
        form->setAngleChooser([](const QStringList &) { return AngleMarker{"U1", "I1"}; });
        form->angleAction->trigger();
        QApplication::processEvents();
    }

    void OpenCalculations()
    {
        form->calculationsAction->trigger();
        QApplication::processEvents();
        ASSERT_TRUE(form->Form4->isVisible());
    }

    QString Calculations() const { return form->Form4->quantitiesText->toPlainText(); }

    // Slot 0 means the name was not found. The EXPECT records that failure, and slot 1 is returned
    // just to give the reference something to bind to; an ASSERT can't stand here, as it needs a
    // function returning void.
    const VectorRecord &Named(const std::string &name) const
    {
        const int slot = FindActiveVector(form->session().table(), name);
        EXPECT_NE(slot, 0) << name;
        return form->session().table()[slot == 0 ? 1 : slot];
    }
};

TEST_F(CalculationsTest, ValuesItemsSwitchAsOneUndoStepEach)
{
    Type("U1 10 0");
    form->BitBtn4->click(); // the waveforms follow
    QApplication::processEvents();
    EXPECT_TRUE(form->peakAction->isChecked());
    EXPECT_EQ(form->paintedSettings().values, PhasorValues::Peak);
    // Counted after the typed line and the opened waveforms, so that the later comparisons measure
    // the menu choice alone.
    const std::size_t steps = form->undoHistory().size();

    form->rmsAction->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(form->rmsAction->isChecked());
    EXPECT_FALSE(form->peakAction->isChecked());
    EXPECT_EQ(form->paintedSettings().values, PhasorValues::Rms);
    form->BitBtn4->click();
    QApplication::processEvents();
    EXPECT_EQ(form->Form3->paintedSettings().values, PhasorValues::Rms);
    // One step more, although the waveforms button was pressed again in between: showing the
    // waveforms adds nothing to the history.
    EXPECT_EQ(form->undoHistory().size(), steps + 1);
    form->rmsAction->trigger(); // chosen again: no step
    EXPECT_EQ(form->undoHistory().size(), steps + 1);

    form->Undo();
    QApplication::processEvents();
    EXPECT_TRUE(form->peakAction->isChecked());
    EXPECT_EQ(form->paintedSettings().values, PhasorValues::Peak);
    EXPECT_EQ(Log(), "U1 10 0\n"); // the log is not touched
    form->Redo();
    QApplication::processEvents();
    EXPECT_TRUE(form->rmsAction->isChecked());
    EXPECT_EQ(form->paintedSettings().values, PhasorValues::Rms);
    // A typed line after it keeps the choice, and undoing the line too.
    Type("I1 1 0");
    // This takes back the line I1 alone. The RMS choice is an earlier step of its own, so it has
    // to survive.
    form->Undo();
    QApplication::processEvents();
    EXPECT_TRUE(form->rmsAction->isChecked());
}

TEST_F(CalculationsTest, LinksAndTheCommandLineCarryRmsValues)
{
    ShareLink link;
    link.log = "U1 230 0 b\r\n";
    link.values = PhasorValues::Rms;
    // The link itself says RMS, so the first two cases differ just in the option: without it the
    // link decides, with "--values peak" the option does.
    const QString url = QString::fromStdString(MakeShareUrl(kDefaultPageUrl, link));
    const struct
    {
        QStringList arguments;
        PhasorValues values;
    } cases[] = {
        {{"fazorys", url}, PhasorValues::Rms},
        {{"fazorys", url, "--values", "peak"}, PhasorValues::Peak}, // the option wins over the link
        {{"fazorys", "--values", "rms"}, PhasorValues::Rms},
        {{"fazorys"}, PhasorValues::Peak},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        QString error;
        const auto arguments = ParseWindowArguments(c.arguments, error);
        ASSERT_TRUE(arguments) << error.toStdString();
        // A fresh window for each case, so that no choice or undo step is left over from the case
        // before.
        TForm1 opened(",");
        opened.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&opened));
        // The settings go in before the link's log is opened, and the checks below want both to
        // leave the undo history empty.
        opened.ApplyStartSettings(arguments->settings);
        if (arguments->linkLog)
            opened.OpenLinkAtStart(*arguments->linkLog);
        QApplication::processEvents();
        EXPECT_EQ(opened.rmsAction->isChecked(), c.values == PhasorValues::Rms);
        EXPECT_EQ(opened.paintedSettings().values, c.values);
        // Starting so is no undo step.
        EXPECT_EQ(opened.undoHistory().size(), 0u);
        opened.linkAction->trigger();
        // A round trip: the link copied from the opened window must carry the same values, also
        // where they came from the option or the default.
        EXPECT_EQ(ReadShareUrl(QApplication::clipboard()->text().toStdString()).values, c.values);
    }
    QString error;
    // A word other than the two known ones gives no arguments at all, and the reason is left in
    // error.
    EXPECT_FALSE(ParseWindowArguments({"fazorys", "--values", "effective"}, error));
    EXPECT_EQ(error, "--values wants peak or rms");
}

TEST_F(CalculationsTest, CalculationsShowTheMarkedPairAndFollowEveryChange)
{
    // Opened before anything is typed, to see the hint first; the same open window must then
    // follow each change without being opened again.
    OpenCalculations();
    EXPECT_EQ(form->Form4->windowTitle(), QString::fromUtf8("Obliczenia"));
    EXPECT_TRUE(form->Form4->noPairLabel->isVisible());
    EXPECT_FALSE(form->Form4->trianglesView->isVisible());
    EXPECT_EQ(form->Form4->noPairLabel->text(),
              QString::fromUtf8("Zaznacz kąt między napięciem a prądem („Zaznacz kąt…”), aby zobaczyć obliczenia."));

    TypeThePair();
    EXPECT_FALSE(form->Form4->noPairLabel->isVisible());
    EXPECT_TRUE(form->Form4->trianglesView->isVisible());
    // Peak values halve the product: S = 230 * 10 / 2 = 1150, P = 1150 * 0.8 = 920 and Q = 1150 *
    // 0.6 = 690. Z is a quotient, 23 * 0.8 = 18.40 and 23 * 0.6 = 13.80. The current lags, hence
    // "ind.".
    EXPECT_EQ(Calculations(),
              QString::fromUtf8("U1 – I1\n"
                                "Z = 23,00 Ω ∠ 36,87° = 18,40 + j13,80 Ω\n"
                                "P = 920,00 W   Q = 690,00 var   S = 1150,00 VA   cos φ = 0,80 (ind.)"));
    EXPECT_EQ(form->Form4->quantitiesText->font().family(), QStringLiteral("Liberation Mono"));
    EXPECT_TRUE(form->Form4->quantitiesText->isReadOnly());
    const QImage peakPicture = form->Form4->trianglesView->image();

    form->rmsAction->trigger();
    QApplication::processEvents();
    // The same numbers read as RMS lose the factor 1/2, so each power doubles, 1150 to 2300 for S.
    // The impedance stays, since the factor cancels in U/I.
    EXPECT_TRUE(Calculations().contains(QString::fromUtf8("P = 1840,00 W   Q = 1380,00 var   S = 2300,00 VA")))
        << Calculations().toStdString();
    EXPECT_TRUE(Calculations().contains(QString::fromUtf8("Z = 23,00 Ω ∠ 36,87°"))) << Calculations().toStdString();
    EXPECT_FALSE(form->Form4->trianglesView->image() == peakPicture) << "the triangles' labels say the new powers";

    // A second pair is listed, and choosing it draws its triangles.
    Type("I2 5 0");
    form->setAngleChooser([](const QStringList &) { return AngleMarker{"U1", "I2"}; });
    form->angleAction->trigger();
    QApplication::processEvents();
    QComboBox *list = form->Form4->pairList;
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->itemText(0), QString::fromUtf8("U1 – I1"));
    EXPECT_EQ(list->itemText(1), QString::fromUtf8("U1 – I2"));
    // A new pair is added to the list without taking over the choice, so the triangles still
    // belong to the first one.
    EXPECT_EQ(list->currentIndex(), 0);
    // The text holds the quantities of both pairs, split by an empty line; the list picks just
    // whose triangles are drawn.
    EXPECT_TRUE(Calculations().contains(QString::fromUtf8("\n\nU1 – I2\n"))) << Calculations().toStdString();
    const QImage first = form->Form4->trianglesView->image();
    list->setCurrentIndex(1);
    QApplication::processEvents();
    EXPECT_FALSE(form->Form4->trianglesView->image() == first);

    // Undo takes the second marker away, then the values back to peak.
    form->Undo();
    QApplication::processEvents();
    EXPECT_EQ(list->count(), 1);
    EXPECT_FALSE(Calculations().contains("I2"));
    form->Undo(); // the line I2
    form->Undo(); // RMS
    QApplication::processEvents();
    EXPECT_TRUE(Calculations().contains(QString::fromUtf8("P = 920,00 W"))) << Calculations().toStdString();
    // Hiding the current takes the pair away.
    Type("k I1");
    EXPECT_TRUE(form->Form4->noPairLabel->isVisible());
    EXPECT_EQ(list->count(), 0);

    // The triangles are drawn again at the window's new size.
    Type("I1 10 -36,87 b");
    form->setAngleChooser([](const QStringList &) { return AngleMarker{"U1", "I1"}; });
    form->angleAction->trigger();
    QApplication::processEvents();
    // A resize makes no undo step and types no line, so the new picture has to come from the
    // resize alone. Both the image and the settings it was painted from must have the new size.
    form->Form4->resize(form->Form4->size() + QSize(60, 40));
    QApplication::processEvents();
    EXPECT_EQ(form->Form4->trianglesView->image().size(), form->Form4->trianglesView->size());
    EXPECT_EQ(form->Form4->paintedSettings().width, form->Form4->trianglesView->width());
}

TEST_F(CalculationsTest, TrianglesAreTheCommandLinesPicture)
{
    TypeThePair();
    OpenCalculations();
    // Peak goes first because the window starts with it; the RMS choice is then made once and not
    // taken back.
    for (const bool rms : {false, true}) {
        SCOPED_TRACE(rms ? "rms" : "peak");
        if (rms) {
            form->rmsAction->trigger();
            QApplication::processEvents();
        }
        const QImage shown = form->Form4->trianglesView->image();
        const QSize size = form->Form4->trianglesView->size();
        ASSERT_EQ(shown.size(), size);

        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString log = dir.filePath("pair.fzr");
        {
            QFile file(log);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(form->session().log().Text().c_str());
        }
        const QString png = dir.filePath("triangles.png");
        std::ostringstream out, err;
        QStringList arguments{"fazorys",
                              log,
                              "--angle",
                              "U1,I1",
                              "--triangles-export",
                              png,
                              "--triangles-size",
                              QStringLiteral("%1x%2").arg(size.width()).arg(size.height())};
        // The choice of values leaves the log untouched, so the saved file can't carry it and the
        // option must.
        if (rms)
            arguments << "--values"
                      << "rms";
        // The log was typed with commas, so the command line has to read it with the same
        // separator.
        ASSERT_EQ(RunHeadless(arguments, ",", out, err), 0) << err.str();
        const QImage file(png);
        ASSERT_EQ(file.size(), shown.size());
        // A PNG may load in another pixel format than the window's image, and images of different
        // formats compare as unequal. Converting both leaves just the pixels to compare.
        EXPECT_TRUE(file.convertToFormat(QImage::Format_RGB32) == shown.convertToFormat(QImage::Format_RGB32))
            << "the window's triangles differ from the command line's";
    }
}

TEST_F(CalculationsTest, TrianglesExportWritesThePictureShown)
{
    TypeThePair();
    OpenCalculations();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("trojkaty.png");
    form->Form4->setExportChooser([&] { return ExportChoice(path, 2); });
    form->Form4->exportAction->trigger();
    const QImage written(path);
    const QSize size = form->Form4->trianglesView->size();
    // The chosen ratio multiplies the size in pixels: a view of 300 x 200 would give a file of 600
    // x 400.
    EXPECT_EQ(written.size(), size * 2);

    // At ratio 2 too the window's picture is the command line's.
    const QString log = dir.filePath("pair.fzr");
    {
        QFile file(log);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(form->session().log().Text().c_str());
    }
    const QString png = dir.filePath("cli.png");
    std::ostringstream out, err;
    // The size is given in the view's own pixels and the ratio apart from it, so both files come
    // out at twice that size.
    ASSERT_EQ(RunHeadless({"fazorys", log, "--angle", "U1,I1", "--pixel-ratio", "2", "--triangles-export", png,
                           "--triangles-size", QStringLiteral("%1x%2").arg(size.width()).arg(size.height())},
                          ",", out, err),
              0)
        << err.str();
    EXPECT_TRUE(QImage(png).convertToFormat(QImage::Format_RGB32) == written.convertToFormat(QImage::Format_RGB32))
        << "the window's triangles at ratio 2 differ from the command line's";
}

TEST_F(CalculationsTest, ThreePhaseSetIsTypedAsOneStep)
{
    Type("U0 1 0");
    const std::size_t steps = form->undoHistory().size();
    // The chooser is handed the window's separator, and the set it returns asks for line voltages
    // and load currents besides the phase voltages.
    form->setThreePhaseChooser([](const std::string &separator) {
        EXPECT_EQ(separator, ",");
        ThreePhaseSet set;
        set.lineVoltages = true;
        set.load = BalancedLoad{10, 0.8, PowerCharacter::Inductive};
        return std::optional<ThreePhaseSet>(set);
    });
    form->threePhaseAction->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(Log().startsWith("U0 1 0\nUA 230 0 b\nUB 230 -120 b\n")) << Log().toStdString();
    EXPECT_NEAR(Named("UB").angle.degrees(), -120, 1e-12);
    const VectorRecord &line = Named("UAB");
    // UAB = UA - UB, with a length of 230 * sqrt(3) = 398.3717 at 30 degrees; the tolerance covers
    // the rounding to two places.
    EXPECT_NEAR(line.magnitude, 398.37, 0.005);
    EXPECT_NEAR(line.angle.degrees(), 30, 1e-12);
    // The line voltage starts at the tip of UB rather than at the origin, so its arrow ends at the
    // tip of UA.
    EXPECT_EQ(line.originX, Named("UB").re);
    EXPECT_EQ(line.originY, Named("UB").im);
    EXPECT_NE(FindActiveVector(form->session().table(), "IC"), 0);
    EXPECT_TRUE(Listing().contains("UAB")) << Listing().toStdString();
    // The set types many lines, yet the history grows by one.
    EXPECT_EQ(form->undoHistory().size(), steps + 1);

    form->Undo();
    QApplication::processEvents();
    EXPECT_EQ(Log(), "U0 1 0\n");
    EXPECT_EQ(FindActiveVector(form->session().table(), "UA"), 0);
    form->Redo();
    QApplication::processEvents();
    EXPECT_NE(FindActiveVector(form->session().table(), "UAB"), 0);
}

// A set that fills the table stops at the line that finds no slot: the lines
// before it are drawn, and one undo takes them all away.
TEST_F(CalculationsTest, ThreePhaseSetStopsWhereTheTableIsFull)
{
    // Eighteen currents leave room for two more vectors: UA and UB go in, and UC is the line that
    // fails.
    for (int i = 1; i <= 18; ++i)
        Type(QStringLiteral("I%1 1 0").arg(i));
    const QString before = Log();
    form->setThreePhaseChooser([](const std::string &) { return std::optional<ThreePhaseSet>(ThreePhaseSet{}); });
    {
        BoxAnswerer boxes({"OK"});
        form->threePhaseAction->trigger();
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_TRUE(boxes.boxes()[0].text.contains(QString::fromUtf8("Tabela wektorów jest pełna")))
            << boxes.boxes()[0].text.toStdString();
    }
    QApplication::processEvents();
    EXPECT_TRUE(Listing().contains("UB=")) << Listing().toStdString();
    EXPECT_FALSE(Listing().contains("UC=")) << Listing().toStdString();
    form->Undo();
    QApplication::processEvents();
    EXPECT_EQ(Log(), before);
    EXPECT_FALSE(Listing().contains("UA="));
}

// The dialog itself, answered through its fields: the numbers read with the
// window's comma, Anuluj changing nothing, and a word that is no number
// said in the error box.
TEST_F(CalculationsTest, ThreePhaseDialogReadsItsFieldsWithTheSeparator)
{
    // Runs inside the dialog's own event loop, before the button is pressed. It checks the
    // starting values each time, so it also shows that neither a cancelled 100 nor an accepted
    // 115,5 is remembered: the next dialog starts at 230 again.
    const auto fill = [](const QString &voltage, bool lines, bool acb) {
        QWidget *dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        auto *box = dialog->findChild<QLineEdit *>("phaseVoltage");
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), "230");
        EXPECT_EQ(dialog->findChild<QLineEdit *>("powerFactor")->text(), "0,8");
        EXPECT_FALSE(dialog->findChild<QLineEdit *>("loadCurrent")->isEnabled());
        box->setText(voltage);
        dialog->findChild<QCheckBox *>("lineVoltages")->setChecked(lines);
        dialog->findChild<QComboBox *>("phaseSequence")->setCurrentIndex(acb ? 1 : 0);
    };
    {
        BoxAnswerer boxes({"Anuluj"});
        boxes.setWhileOpen([&](qsizetype) { fill("100", true, false); });
        form->threePhaseAction->trigger();
    }
    EXPECT_EQ(Log(), "");
    EXPECT_EQ(form->undoHistory().size(), 0u);
    {
        BoxAnswerer boxes({"OK"});
        boxes.setWhileOpen([&](qsizetype) { fill("115,5", false, true); });
        form->threePhaseAction->trigger();
    }
    QApplication::processEvents();
    // The reversed sequence swaps the angles of the other two phases: UB is at 120 and UC at -120.
    EXPECT_EQ(Log(), "UA 115,5 0 b\nUB 115,5 120 b\nUC 115,5 -120 b\n");
    EXPECT_EQ(FindActiveVector(form->session().table(), "UAB"), 0);
    {
        BoxAnswerer boxes({"OK", "OK"});
        // Two boxes open in turn, the dialog as index 0 and the error box as index 1; the second
        // has no fields to fill.
        boxes.setWhileOpen([&](qsizetype index) {
            if (index == 0)
                fill("115.5", true, false); // a point is no separator here
        });
        form->threePhaseAction->trigger();
        ASSERT_EQ(boxes.boxes().size(), 2);
        EXPECT_TRUE(boxes.boxes()[1].text.contains("115.5")) << boxes.boxes()[1].text.toStdString();
    }
    EXPECT_EQ(Log(), "UA 115,5 0 b\nUB 115,5 120 b\nUC 115,5 -120 b\n");
    // The refused entry leaves neither a line nor a step; the one step is the accepted set.
    EXPECT_EQ(form->undoHistory().size(), 1u);

    // Numbers outside the set's ranges keep OK disabled.
    {
        BoxAnswerer boxes({"Anuluj"});
        boxes.setWhileOpen([&](qsizetype) {
            QWidget *dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            QPushButton *ok = nullptr;
            for (QPushButton *button : dialog->findChildren<QPushButton *>())
                ok = button->text() == "OK" ? button : ok;
            ASSERT_NE(ok, nullptr);
            auto *voltage = dialog->findChild<QLineEdit *>("phaseVoltage");
            auto *factor = dialog->findChild<QLineEdit *>("powerFactor");
            auto *load = dialog->findChild<QCheckBox *>("balancedLoad");
            // A number that can be read but is out of range disables OK, while text that can't be
            // read leaves it enabled, so that pressing it can name the bad word.
            voltage->setText("0");
            EXPECT_FALSE(ok->isEnabled());
            voltage->setText("1e400"); // no number: OK says so
            EXPECT_TRUE(ok->isEnabled());
            voltage->setText("230");
            factor->setText("1,5");
            EXPECT_TRUE(ok->isEnabled()) << "the load is not asked for";
            // Ticking the load brings the power factor into the check, and the 1,5 already typed
            // disables OK at once.
            load->setChecked(true);
            EXPECT_FALSE(ok->isEnabled());
            // The upper limit belongs to the range: a factor of exactly 1 is accepted.
            factor->setText("1");
            EXPECT_TRUE(ok->isEnabled());
        });
        form->threePhaseAction->trigger();
    }
    EXPECT_EQ(form->undoHistory().size(), 1u);
}

} // namespace
} // namespace fazorys
