// The real binary with --pixel-ratio: PNG files at the size times the ratio,
// SVG files as without it, and a ratio that is no number from 1 to 4 refused
// before anything is written.
#include "tests/cli/binary_run.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using fazorys::cli_testing::Entries;
using fazorys::cli_testing::ReadAll;
using fazorys::cli_testing::RunBinary;

TEST(PixelRatio, RatiosOutsideOneToFourAreRefusedBeforeAnythingIsWritten)
{
    QTemporaryDir dir;
    // The values 0.5 and 4.01 lie just past either end of the range. The value nan compares false
    // with both bounds, so a check that only rejects what is below 1 or above 4 would let it
    // through, and 2x starts with a valid number but has a tail.
    for (const char *ratio : {"0.5", "0", "4.01", "-2", "abc", "nan", "inf", "2x", ""}) {
        SCOPED_TRACE(ratio);
        QByteArray errors;
        EXPECT_EQ(RunBinary(dir.path(), {"--pixel-ratio", ratio, "--export", "a.png", "--save", "b.fzr"}, &errors), 2);
        EXPECT_EQ(errors.toStdString(), "fazorys: --pixel-ratio wants a number from 1 to 4, for example 2 or 1.5\n");
        EXPECT_EQ(Entries(dir.path()), QStringList());
    }
}

TEST(PixelRatio, PngsPastTheLargestSurfaceAreRefusedBeforeAnythingIsWritten)
{
    QTemporaryDir dir;
    // One side past 10000 is enough: 5001 doubled is 10002 though the height is only 200, and 3400
    // tripled is 10200. A width of 5000 doubled is exactly 10000 and is accepted below, so the
    // limit itself is still allowed.
    const QList<QStringList> cases = {
        {"--size", "10000x10000", "--pixel-ratio", "4", "--export", "a.png"},
        {"--size", "5001x100", "--pixel-ratio", "2", "--export", "a.png"},
        {"--waveform-size", "100x3400", "--pixel-ratio", "3", "--waveform-export", "w.png"},
    };
    for (const QStringList &args : cases) {
        SCOPED_TRACE(args.join(' ').toStdString());
        QByteArray errors;
        EXPECT_EQ(RunBinary(dir.path(), args + QStringList{"--save", "b.fzr"}, &errors), 2);
        EXPECT_EQ(errors.toStdString(),
                  "fazorys: --pixel-ratio makes a PNG larger than 10000x10000 pixels: give a smaller size or ratio\n");
        EXPECT_EQ(Entries(dir.path()), QStringList());
    }
    // The vector files stay logical, so a large size there is no PNG's.
    EXPECT_EQ(RunBinary(dir.path(), {"--size", "5000x100", "--pixel-ratio", "2", "--export", "a.png"}), 0);
    EXPECT_EQ(RunBinary(dir.path(), {"--size", "10000x100", "--pixel-ratio", "4", "--export", "a.svg"}), 0);
}

TEST(PixelRatio, PngFilesGrowAndSvgFilesStayLogical)
{
    QTemporaryDir dir;
    QFile log(dir.filePath("in.fzr"));
    ASSERT_TRUE(log.open(QIODevice::WriteOnly));
    log.write("U1 3 4\nI1 1 -2\n");
    log.close();
    const QStringList common = {"--grid", "--axes", "--size", "301x201", "in.fzr"};
    ASSERT_EQ(
        RunBinary(dir.path(),
                  common +
                      QStringList{"--export", "one.png", "--export", "one.svg", "--waveform-export", "one_waves.png"}),
        0);
    // At 1.5 the sides are no whole numbers: 301 gives 451.5 and 201 gives 301.5, and the picture
    // must be 452 by 302, so a half goes up.
    for (const auto &[ratio, tag, width, height] :
         {std::tuple{"2", "two", 602, 402}, {"1.5", "half", 452, 302}, {"4", "four", 1204, 804}}) {
        SCOPED_TRACE(ratio);
        const QString png = QString(tag) + ".png", svg = QString(tag) + ".svg", waves = QString(tag) + "_waves.png";
        ASSERT_EQ(RunBinary(dir.path(),
                            common +
                                QStringList{"--pixel-ratio", ratio, "--export", png, "--export", svg,
                                            "--waveform-export", waves}),
                  0);
        const QImage picture(dir.filePath(png));
        EXPECT_EQ(picture.size(), QSize(width, height));
        const QImage curves(dir.filePath(waves));
        // The product is compared exactly, so at 1.5 this holds only while the default waveform
        // width is even.
        EXPECT_EQ(curves.width(), QImage(dir.filePath("one_waves.png")).width() * QString(ratio).toDouble());
        EXPECT_EQ(ReadAll(dir.filePath(svg)), ReadAll(dir.filePath("one.svg")));
    }
    // The picture at 2 has 2-pixel axes where the one at 1 has 1-pixel axes.
    const QImage one(dir.filePath("one.png")), two(dir.filePath("two.png"));
    // With 301 columns the middle one is 150, where the vertical axis stands. Row 70 keeps clear
    // of the horizontal axis in row 100.
    EXPECT_EQ(one.pixel(150, 70), qRgb(0, 0, 0));
    EXPECT_EQ(one.pixel(151, 70), qRgb(255, 255, 255));
    EXPECT_EQ(two.pixel(300, 140), qRgb(0, 0, 0));
    EXPECT_EQ(two.pixel(301, 140), qRgb(0, 0, 0));
    // Column 150 at ratio 2 covers columns 300 and 301. White on both sides shows that the line is
    // neither blurred nor shifted.
    EXPECT_EQ(two.pixel(302, 140), qRgb(255, 255, 255));
    EXPECT_EQ(two.pixel(299, 140), qRgb(255, 255, 255));
}

} // namespace
