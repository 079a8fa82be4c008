// The real binary with --animation-export: the GIF's frames against the
// pictures --export writes, the waveforms beside the diagram with
// --waveform-size, and a bad --frames or a failed write leaving no file.
#include "tests/cli/binary_run.h"
#include "tests/support/file_faults.h"
#include "tests/support/gif_frames.h"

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

using fazorys::testing_support::DecodedGif;
using fazorys::testing_support::DecodeGif;

// Tests of good output decode the GIF and hold its frames, size and delays against PNGs made with
// the same options, or against bounds worked out from the sizes given. Tests of refusals and
// failures check the exit code, the message and which files remain in the temporary directory.
// Options found bad at the start must leave it empty, while an output that fails later must not
// take the others with it. Real failures are provoked by limiting the memory or file size the
// binary may use. Most runs read the example log named here, by a path fixed at build time.
const QString kSeriesRl = QStringLiteral(FAZORYS_EXAMPLES_DIR "/szeregowy_rl.fzr");

// The pixels of a PNG as the GIF's frames hold them (0xFFRRGGBB).
std::vector<std::uint32_t> PngPixels(const QString &path, int &width, int &height)
{
    // RGB32 keeps the top byte at 0xFF, which makes the pixels comparable as whole numbers. A
    // picture that cannot be read yields width 0, height 0 and no pixels, and the callers' size
    // checks then fail before any pixel is indexed.
    const QImage image = QImage(path).convertToFormat(QImage::Format_RGB32);
    width = image.width();
    height = image.height();
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < height; ++y) {
        // Rows are fetched one at a time, as QImage lays them out by scan line; each is 32-bit
        // aligned, so it can be read as whole pixels.
        const auto *row = reinterpret_cast<const std::uint32_t *>(image.constScanLine(y));
        pixels.insert(pixels.end(), row, row + width);
    }
    return pixels;
}

TEST(AnimationExport, TheFirstFrameIsThePictureAtTheStartOfTheTurn)
{
    // Names and the instant's text are painted on the frames by the
    // desktop's fonts, as on the PNG: the same pixels everywhere.
    for (const bool labels : {false, true}) {
        SCOPED_TRACE(labels ? "--labels" : "no names");
        QTemporaryDir dir;
        // Both runs get the same panel options, so the frame and the PNG can differ only through
        // the export itself.
        QStringList panel = {"--grid", "--axes", "--size", "400x300", "--grid-step", "20", kSeriesRl};
        if (labels)
            panel.prepend("--labels");
        ASSERT_EQ(RunBinary(dir.path(), QStringList{"--animation-export", "a.gif", "--frames", "12"} + panel), 0);
        ASSERT_EQ(RunBinary(dir.path(), QStringList{"--export", "p.png", "--phase", "0"} + panel), 0);
        const DecodedGif gif = DecodeGif(ReadAll(dir.filePath("a.gif")).toStdString());
        // Fatal, because frames 0 and 3 are indexed below.
        ASSERT_EQ(gif.frames.size(), 12u);
        EXPECT_TRUE(gif.loopsForever);
        int width = 0, height = 0;
        const std::vector<std::uint32_t> png = PngPixels(dir.filePath("p.png"), width, height);
        ASSERT_EQ(gif.width, width);
        ASSERT_EQ(gif.height, height);
        EXPECT_TRUE(gif.frames.front() == png) << "the first frame is --phase 0's picture, \"ωt = 0°\" and all";
        // Twelve frames step by 360 / 12 = 30 degrees, so frame 3 stands at 90.
        EXPECT_TRUE(gif.frames[3] != png) << "a quarter turn later the phasors stand elsewhere";
        // A turn of 4 s: 33 and 34 centiseconds spread over the frames.
        int turn = 0;
        for (int delay : gif.delays) {
            // 400 / 12 is not whole: eight delays of 33 and four of 34 make exactly 400, so
            // rounding must not lengthen or shorten the turn.
            EXPECT_TRUE(delay == 33 || delay == 34) << delay;
            turn += delay;
        }
        EXPECT_EQ(turn, 400);
    }
}

TEST(AnimationExport, TheWaveformsBesideKeepTheirNames)
{
    QTemporaryDir dir;
    const QStringList panel = {"--labels", "--size", "300x200", "--waveform-size", "260x200", kSeriesRl};
    ASSERT_EQ(RunBinary(dir.path(), QStringList{"--animation-export", "a.gif", "--frames", "4"} + panel), 0);
    ASSERT_EQ(
        RunBinary(dir.path(), QStringList{"--export", "p.png", "--waveform-export", "w.png", "--phase", "0"} + panel),
        0);
    const DecodedGif gif = DecodeGif(ReadAll(dir.filePath("a.gif")).toStdString());
    ASSERT_EQ(gif.frames.size(), 4u);
    int width = 0, height = 0, waveWidth = 0, waveHeight = 0;
    const std::vector<std::uint32_t> diagram = PngPixels(dir.filePath("p.png"), width, height);
    const std::vector<std::uint32_t> waves = PngPixels(dir.filePath("w.png"), waveWidth, waveHeight);
    ASSERT_EQ(gif.width, width + waveWidth);
    ASSERT_EQ(gif.height, height);
    // Equal heights let one y index both pictures, and leave no strip of the frame without a
    // counterpart.
    ASSERT_EQ(waveHeight, height);
    // Mismatches are counted, so a wrong frame gives one failure and not one for each of its
    // 112000 pixels.
    int differing = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < gif.width; ++x) {
            // Left of the seam the pixel comes from the diagram; from there on x - width is the
            // column in the waveforms, for example x = 300 is their column 0.
            const std::uint32_t want = x < width ? diagram[static_cast<std::size_t>(y) * width + x]
                                                 : waves[static_cast<std::size_t>(y) * waveWidth + x - width];
            differing += gif.frames.front()[static_cast<std::size_t>(y) * gif.width + x] != want;
        }
    }
    EXPECT_EQ(differing, 0);
}

TEST(AnimationExport, WaveformSizePutsTheWaveformsBesideTheDiagram)
{
    QTemporaryDir dir;
    ASSERT_EQ(RunBinary(dir.path(),
                        {"--animation-export", "a.gif", "--frames", "2", "--size", "300x200", "--waveform-size",
                         "200x260", "--pixel-ratio", "1.5", kSeriesRl}),
              0);
    const DecodedGif gif = DecodeGif(ReadAll(dir.filePath("a.gif")).toStdString());
    EXPECT_EQ(gif.frames.size(), 2u);
    // The widths add up and the larger height counts, both times the ratio: (300 + 200) × 1.5 =
    // 750 and 260 × 1.5 = 390.
    EXPECT_EQ(gif.width, 750);
    EXPECT_EQ(gif.height, 390);
    // Without --waveform-size the diagram alone, 72 frames by default.
    ASSERT_EQ(RunBinary(dir.path(), {"--animation-export", "b.gif", "--size", "60x40", kSeriesRl}), 0);
    const DecodedGif alone = DecodeGif(ReadAll(dir.filePath("b.gif")).toStdString());
    EXPECT_EQ(alone.frames.size(), 72u);
    EXPECT_EQ(alone.width, 60);
    EXPECT_EQ(alone.height, 40);
}

TEST(AnimationExport, FitKeepsEveryArrowAndCurveInsideAtEveryFrame)
{
    // 230 V along the real axis fits a 600x300 diagram at ωt = 0 at 50 V/dz
    // (184 px of 280), but a quarter turn later it would stand 184 px above
    // a centre 150 px from the top; the waveforms beside have 80 px.
    QTemporaryDir dir;
    {
        // The inner block closes the file, so its buffered bytes are on disk before the binary
        // reads it.
        QFile log(dir.filePath("in.fzr"));
        ASSERT_TRUE(log.open(QIODevice::WriteOnly));
        log.write("U1 230 0 b\r\nI1 10 -37 b\r\n");
    }
    constexpr int kWidth = 600, kHeight = 300, kWaveHeight = 200, kMargin = 20;
    // 24 frames step by 15 degrees, so the arrows are seen both along and across the 300 px
    // height, the tighter side.
    ASSERT_EQ(RunBinary(dir.path(),
                        {"--animation-export", "a.gif", "--frames", "24", "--fit", "--size", "600x300",
                         "--waveform-size", "260x200", "in.fzr"}),
              0);
    const DecodedGif gif = DecodeGif(ReadAll(dir.filePath("a.gif")).toStdString());
    ASSERT_EQ(gif.frames.size(), 24u);
    ASSERT_EQ(gif.width, kWidth + 260);
    for (std::size_t f = 0; f < gif.frames.size(); ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        int arrowPixels = 0, curvePixels = 0, outside = 0;
        for (int y = 0; y < gif.height; ++y) {
            for (int x = 0; x < gif.width; ++x) {
                const std::uint32_t p = gif.frames[f][static_cast<std::size_t>(y) * gif.width + x];
                // Only pure blue and pure red count, the colours of the voltage and the current;
                // blended edge pixels are passed over.
                if (p != 0xFF0000FFu && p != 0xFFFF0000u)
                    continue;
                if (x < kWidth) {
                    // A 3-pixel shaft and its arrowhead reach a few pixels
                    // beyond their ends; the margin is 20.
                    ++arrowPixels;
                    // Allows 5 px beyond the margin: x from 15 to 585 and y from 15 to 285.
                    outside +=
                        x < kMargin - 5 || x > kWidth - kMargin + 5 || y < kMargin - 5 || y > kHeight - kMargin + 5;
                } else {
                    ++curvePixels;
                    // Allows rows 18 to 182. The frame is 300 high and the waveforms 200, so a
                    // curve running on below its own picture is counted as well.
                    outside += y < kMargin - 2 || y > kWaveHeight - kMargin + 2;
                }
            }
        }
        // Without enough coloured pixels, a blank frame would pass the check for strays below.
        EXPECT_GT(arrowPixels, 100);
        // Asks for more than 360 pixels, the equivalent of 180 columns for each of two curves.
        EXPECT_GT(curvePixels, 2 * 180);
        EXPECT_EQ(outside, 0);
    }
}

TEST(AnimationExport, BadFramesAndPathsAreRefusedBeforeAnythingIsWritten)
{
    QTemporaryDir dir;
    // 0 and 3601 lie just outside the range; the others are a sign, a fraction, letters, nothing,
    // trailing text and a zero written with several digits.
    for (const char *frames : {"0", "3601", "-3", "1.5", "abc", "", "72x", "00000"}) {
        SCOPED_TRACE(frames);
        QByteArray errors;
        // --save is a valid output of its own, so an empty directory afterwards shows that the
        // refusal came before any writing.
        EXPECT_EQ(
            RunBinary(dir.path(), {"--animation-export", "a.gif", "--frames", frames, "--save", "b.fzr"}, &errors), 2);
        EXPECT_EQ(errors.toStdString(), "fazorys: --frames wants a whole number from 1 to 3600, for example 72\n");
        EXPECT_EQ(Entries(dir.path()), QStringList());
    }
    QByteArray errors;
    EXPECT_EQ(RunBinary(dir.path(), {"--animation-export", "a.png", "--save", "b.fzr"}, &errors), 2);
    EXPECT_EQ(errors.toStdString(), "fazorys: --animation-export wants a path ending in .gif: a.png\n");
    // Both paths name the same file though they are spelled differently, so comparing the bare
    // strings would not catch the clash.
    EXPECT_EQ(RunBinary(dir.path(), {"--animation-export", "a.gif", "--export", "./a.gif"}), 2);
    EXPECT_EQ(Entries(dir.path()), QStringList());
}

// `fazorys args` with the address space limited to `kilobytes`, as
// `ulimit -v` limits it.
int RunBinaryWithin(const QString &dir, int kilobytes, const QStringList &args, QByteArray *errors)
{
    QProcess process;
    process.setWorkingDirectory(dir);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LC_ALL", "C");
    // The child must not depend on a display or on a Qt platform chosen by the surroundings.
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        env.remove(name);
    process.setProcessEnvironment(env);
    // The word after the script becomes $0, here the binary, and the rest become "$@", whose
    // quotes keep arguments with spaces whole. The limit is inherited through exec, which also
    // makes the exit code the binary's own. If ulimit fails, the binary is not started.
    process.start("/bin/sh", QStringList{"-c", QStringLiteral("ulimit -v %1 && exec \"$0\" \"$@\"").arg(kilobytes),
                                         FAZORYS_BINARY} +
                                 args);
    // -1 covers a failed start as well as two minutes without an end, and cannot be mistaken for
    // the expected 2; errors is then left as it was.
    if (!process.waitForFinished(120000))
        return -1;
    *errors = process.readAllStandardError();
    return process.exitCode();
}

TEST(AnimationExport, AGifTooLargeForTheMemoryFailsAloneAndTheOtherOutputsAreWritten)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer's shadow memory does not fit under an address-space limit";
#endif
    QTemporaryDir dir;
    QByteArray errors;
    // One frame is 100 million pixels, or 400 MB at four bytes each, against about 614 MB for the
    // whole process. It stays far below the bound of 8e9 pixels, so the run is not refused at the
    // start but fails while making the GIF.
    EXPECT_EQ(RunBinaryWithin(dir.path(), 600000,
                              {"--animation-export", "g.gif", "--frames", "1", "--size", "10000x10000", "--save",
                               "s.fzr", kSeriesRl},
                              &errors),
              2);
    EXPECT_TRUE(errors.startsWith("fazorys: Cannot write \"g.gif\": ")) << errors.toStdString();
    // The saved log must equal the example byte for byte, so the failure has not cut it short.
    EXPECT_EQ(ReadAll(dir.filePath("s.fzr")), ReadAll(kSeriesRl));
    EXPECT_EQ(Entries(dir.path()), QStringList{"s.fzr"});
}

TEST(AnimationExport, WorkBeyondTheBoundIsRefusedBeforeAnythingIsWritten)
{
    // 81 frames of 10000 x 10000 pixels, or 41 with the waveforms as large
    // beside, or 21 at twice the ratio: above 8e9 pixels in all.
    const QStringList cases[] = {
        {"--frames", "81", "--size", "10000x10000"},
        {"--frames", "41", "--size", "10000x10000", "--waveform-size", "10000x10000"},
        {"--frames", "3600", "--size", "1128x743", "--waveform-size", "942x822", "--pixel-ratio", "1.2"},
    };
    // In the last case no single option is extreme, since 3600 frames are allowed. A frame is
    // (1128 + 942) x 822 at 1.2 squared, about 2.45 million device pixels, and 3600 of them make
    // about 8.8e9.
    for (const QStringList &options : cases) {
        SCOPED_TRACE(options.join(' ').toStdString());
        QTemporaryDir dir;
        QByteArray errors;
        EXPECT_EQ(RunBinary(dir.path(), QStringList{"--animation-export", "a.gif", "--save", "b.fzr"} + options +
                                            QStringList{kSeriesRl},
                            &errors),
                  2);
        EXPECT_EQ(errors.toStdString(), "fazorys: --frames times the device pixels of a GIF's frame must be at most "
                                        "8000000000: give fewer frames, a smaller size or ratio\n");
        EXPECT_EQ(Entries(dir.path()), QStringList());
    }
}

TEST(AnimationExport, AnEmptySizeIsRefusedAsExportRefusesIt)
{
    const struct
    {
        QStringList options;
        const char *file;
    } cases[] = {
        {{"--export", "p.png", "--size", "0x0"}, "p.png"},
        {{"--animation-export", "a.gif", "--size", "0x0"}, "a.gif"},
        {{"--animation-export", "a.gif", "--size", "400x0"}, "a.gif"},
        {{"--waveform-export", "w.png", "--waveform-size", "0x0"}, "w.png"},
        {{"--animation-export", "a.gif", "--waveform-size", "0x0"}, "a.gif"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.options.join(' ').toStdString());
        QTemporaryDir dir;
        QByteArray errors;
        // Unlike a bad --frames, an empty size fails only the picture it belongs to: the exit code
        // is 2, yet the log is still saved.
        EXPECT_EQ(RunBinary(dir.path(), c.options + QStringList{"--save", "s.fzr", kSeriesRl}, &errors), 2);
        // Each case must keep its size as the last option, since the message is expected to quote
        // it.
        const QString size = c.options.last();
        EXPECT_EQ(errors.toStdString(), QStringLiteral("fazorys: Cannot write \"%1\": the image size must be at "
                                                       "least 1x1 pixels (got %2).\n")
                                            .arg(c.file, size)
                                            .toStdString());
        EXPECT_EQ(Entries(dir.path()), QStringList{"s.fzr"}) << "the other outputs are written";
    }
}

TEST(AnimationExport, HelpSaysWhatTheFramesHoldHowLongTheyLastAndTheBound)
{
    QTemporaryDir dir;
    QByteArray out;
    ASSERT_EQ(RunBinary(dir.path(), {"--help"}, nullptr, &out), 0);
    // Folds line breaks and indents into single spaces, so that a phrase is found even where the
    // help text wraps it.
    const QString help = QString::fromUtf8(out).simplified();
    EXPECT_FALSE(help.contains("Names are not drawn")) << "--labels draws them";
    // The two durations meet at 200 frames: 200 × 0.02 s = 4 s. Beyond that the turn grows, for
    // example to 8 s for 400 frames.
    for (const char *said : {"the names with --labels or --label-values", "A turn lasts 4 s up to 200 frames",
                             "every frame lasts 0.02 s (a turn N/50 s)",
                             "N times the device pixels of a frame is at most 8000000000"})
        EXPECT_TRUE(help.contains(QString::fromUtf8(said))) << said;
}

TEST(AnimationExport, AFailedWriteLeavesTheOldFileWhole)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("a.gif");
    {
        // The block closes the file, so the old content is on disk before the binary is started.
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old content");
    }
    QByteArray errors;
    {
        // The binary inherits the limit: its GIF cannot be written whole.
        fazorys::testing_support::FileSizeLimit limit(512);
        // The run must fail while writing and not on its options, which are all valid.
        EXPECT_EQ(RunBinary(dir.path(), {"--animation-export", "a.gif", kSeriesRl}, &errors), 2);
    }
    EXPECT_TRUE(errors.startsWith("fazorys: Cannot write \"")) << errors.toStdString();
    EXPECT_EQ(ReadAll(target), QByteArray("old content"));
    // No partly written file may stay beside the old one.
    EXPECT_EQ(Entries(dir.path()), QStringList{"a.gif"});
    // A folder that does not exist ends in the same exit code.
    EXPECT_EQ(RunBinary(dir.path(), {"--animation-export", "no/such/folder/a.gif", kSeriesRl}), 2);
}

} // namespace
