// The window on a screen of two device pixels per pixel (QT_SCALE_FACTOR=2
// set by this program's main): the diagram and the waveforms are drawn at
// that ratio, and an export is drawn at the ratio chosen for it.
#include "window_fixture.h"

#include "app/gui/diagram_view.h"
#include "app/gui/waveform_window.h"

#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>

namespace fazorys {
namespace {

using HighDensityTest = MainWindowTest;

TEST_F(HighDensityTest, DiagramAndWaveformsAreDrawnAtTheWidgetsRatio)
{
    ASSERT_EQ(form->w->devicePixelRatioF(), 2.0) << "this program sets QT_SCALE_FACTOR=2";
    Type("U1 3 4");
    QApplication::processEvents();
    const QImage &picture = form->w->image();
    EXPECT_EQ(picture.devicePixelRatio(), 2.0);
    EXPECT_EQ(picture.size(), 2 * form->w->size());
    // The vertical axis of a 2-pixel pen, the frame 12 pixels (6 inside).
    form->CheckOs->click();
    QApplication::processEvents();
    const QImage axes = form->w->image();
    const int axisX = 2 * (form->w->width() / 2);
    EXPECT_EQ(axes.pixel(axisX, 100), qRgb(0, 0, 0));
    EXPECT_EQ(axes.pixel(axisX + 1, 100), qRgb(0, 0, 0));
    EXPECT_EQ(axes.pixel(axisX - 1, 100), qRgb(255, 255, 255));
    EXPECT_EQ(axes.pixel(axisX + 2, 100), qRgb(255, 255, 255));
    EXPECT_EQ(axes.pixel(300, 5), qRgb(128, 128, 128));
    EXPECT_EQ(axes.pixel(300, 6), qRgb(255, 255, 255));

    form->BitBtn4->click();
    QApplication::processEvents();
    const QImage &waves = form->Form3->ws->image();
    EXPECT_EQ(waves.devicePixelRatio(), 2.0);
    EXPECT_EQ(waves.size(), 2 * form->Form3->ws->size());
}

TEST_F(HighDensityTest, PicturesOfAnotherRatioAreDrawnAgainAtTheScreens)
{
    // As after a move to a screen of another ratio: the picture on show was
    // drawn at 1, and the next paint asks for one at the control's ratio.
    Type("U1 3 4");
    form->BitBtn4->click();
    QApplication::processEvents();
    for (DiagramView *view : {form->w, form->Form3->ws}) {
        const QImage sharp = view->image();
        view->setImage(QImage(view->size(), QImage::Format_RGB32), 1);
        view->repaint();
        // The request, the repaint and the picture each wait for the event
        // loop once.
        for (int turn = 0; turn < 3; ++turn)
            QApplication::processEvents();
        EXPECT_EQ(view->image().devicePixelRatio(), 2.0) << view->objectName().toStdString();
        EXPECT_EQ(view->image(), sharp) << view->objectName().toStdString();
    }
}

TEST_F(HighDensityTest, ExportsAtTheChosenRatio)
{
    Type("U1 3 4");
    QTemporaryDir dir;
    const QSize logical = form->w->size();
    struct Case
    {
        const char *name;
        double ratio;
        QSize size;
    };
    for (const Case &c : {Case{"one.png", 1, logical}, {"three.png", 3, 3 * logical}, {"half.png", 1.5, QSize()}}) {
        const QString path = dir.filePath(c.name);
        form->setExportChooser([path, c] { return ExportChoice{path, c.ratio}; });
        form->exportAction->trigger();
        const QImage exported(path);
        const QSize expected = c.size.isValid()
            ? c.size
            : QSize(qRound(logical.width() * 1.5 + 0.001), qRound(logical.height() * 1.5 + 0.001));
        EXPECT_EQ(exported.size(), expected) << c.name;
    }
    // An SVG file stays in the window's own pixels whatever the choice.
    const QString svg = dir.filePath("d.svg");
    form->setExportChooser([svg] { return ExportChoice{svg, 3}; });
    form->exportAction->trigger();
    QFile file(svg);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains(QStringLiteral("width=\"%1\"").arg(logical.width()).toUtf8()));
}

} // namespace
} // namespace fazorys
