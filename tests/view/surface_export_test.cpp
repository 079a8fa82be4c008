/*
 * Exports small drawings as PNG, SVG and PDF into a temporary directory, reads the files back and
 * checks their size, content and error messages. A drawing callback goes to ExportSurface, which
 * answers with an empty string on success and with a message naming the path on failure. The
 * failure tests also check what is left on disk, with a size limit, a full file system or a
 * missing directory in the way. The last tests need no file: they check ImageCanvas alone and
 * against PainterCanvas, pixel by pixel. The program has its own main because the Qt application
 * object must exist before the tests run.
 */
#include "view/pdf_canvas.h"
#include "view/qt/image_canvas.h"
#include "view/qt/surface_export.h"

#include "tests/support/file_faults.h"
#include "tests/support/painter_canvas.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <climits>
#include <cmath>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fazorys {
namespace {

// A PenColor holds red in its lowest byte and blue in the third, the reverse of Qt's QRgb. The
// tests therefore expect qRgb(255, 0, 0) for kRed.
constexpr PenColor kRed = 0x000000FFu;
constexpr PenColor kBlue = 0x00FF0000u;

// A 6-px red frame around the surface and a blue line from (10, 20) to (30, 20).
void DrawSample(Canvas &canvas, int width, int height)
{
    canvas.SetPenColor(kRed);
    // The pen is centred on the edge, so of its 6 pixels 3 fall inside the surface: columns 0 to 2
    // are red and column 3 is not.
    canvas.SetPenWidth(6);
    // The rectangle comes before the line because it also fills its inside with white and would
    // cover a line drawn earlier.
    canvas.Rectangle(0, 0, width, height);
    canvas.SetPenColor(kBlue);
    canvas.SetPenWidth(1);
    canvas.MoveTo(10, 20);
    canvas.LineTo(30, 20);
}

// A file that cannot be opened reads as empty, the same as an empty file, so callers notice it
// through their checks on the content.
QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The assertions need a void function and leave just this helper when they fail; the calling test
// goes on.
void WriteAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// GoogleTest builds a new fixture for every test, so tests get a directory of their own and may
// reuse names such as d.pdf. The directory goes away with the fixture.
class SurfaceExportTest : public testing::Test
{
protected:
    QString PathOf(const QString &name) const { return m_dir.filePath(name); }

    // Returns ExportSurface's message unchanged, empty when the export worked. The size is passed
    // twice, to the export and to the drawing, so that the frame runs along the edges of the
    // surface.
    QString Export(const QString &name, ImageFormat format, int width, int height)
    {
        return ExportSurface(PathOf(name), format, width, height,
                             [=](Canvas &canvas) { DrawSample(canvas, width, height); });
    }

    QTemporaryDir m_dir;
};

TEST(ImageFormatForPathTest, ReadsTheEndingIgnoringCase)
{
    const struct
    {
        const char *path;
        std::optional<ImageFormat> format;
    } cases[] = {
        {"diagram.png", ImageFormat::Png}, {"DIAGRAM.PNG", ImageFormat::Png},
        {"a/b.c/d.Svg", ImageFormat::Svg}, {"out.pdf", ImageFormat::Pdf},
        {"out.PdF", ImageFormat::Pdf},     {"x.png.txt", std::nullopt},
        {"x.svgz", std::nullopt},          {"png", std::nullopt},
        {"x.jpg", std::nullopt},           {"", std::nullopt},
    };
    // The text after the last dot decides: "x.png.txt" is no PNG, and the dot in the directory of
    // "a/b.c/d.Svg" does not matter. A bare "png" has no dot and so no format.
    for (const auto &c : cases)
        EXPECT_EQ(ImageFormatForPath(QString::fromUtf8(c.path)), c.format) << c.path;
}

TEST_F(SurfaceExportTest, PngHasTheSizeAndTheDrawnPixels)
{
    ASSERT_EQ(Export("d.png", ImageFormat::Png, 40, 30), QString());
    const QImage image(PathOf("d.png"));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(40, 30));
    EXPECT_EQ(image.pixel(1, 1), qRgb(255, 0, 0)); // frame
    // The last pixel of the image, so the frame must reach the right and bottom edges as well.
    EXPECT_EQ(image.pixel(39, 29), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(3, 3), qRgb(255, 255, 255));   // just inside the 3-px frame
    EXPECT_EQ(image.pixel(10, 20), qRgb(0, 0, 255));     // line start
    EXPECT_EQ(image.pixel(30, 20), qRgb(255, 255, 255)); // line end is left unpainted
}

TEST_F(SurfaceExportTest, SvgIsWellFormedWithTheSizeAndTitle)
{
    ASSERT_EQ(Export("d.svg", ImageFormat::Svg, 40, 30), QString());
    const QByteArray svg = ReadAll(PathOf("d.svg"));
    QXmlStreamReader xml(svg);
    bool sawRoot = false;
    QString title;
    // The reader also reports its end after a syntax error, so leaving the loop proves nothing by
    // itself; hasError below tells a complete document from a broken one.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        // The first start element of an XML document is its root, so the name and the viewBox are
        // checked there and titles are looked for only after it.
        if (!sawRoot) {
            sawRoot = true;
            EXPECT_EQ(xml.name(), QLatin1String("svg"));
            EXPECT_EQ(xml.attributes().value("viewBox"), QLatin1String("0 0 40 30"));
        } else if (xml.name() == QLatin1String("title")) {
            title = xml.readElementText();
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_TRUE(sawRoot);
    EXPECT_EQ(title, QStringLiteral("Fazorys"));
    EXPECT_TRUE(svg.contains("#ff0000")) << "the frame colour is missing";
    EXPECT_TRUE(svg.contains("#0000ff")) << "the line colour is missing";
}

TEST_F(SurfaceExportTest, VectorFilesCarryNoFarOffCoordinates)
{
    // The ends lie at the limits of int, where a plain difference such as INT_MAX - INT_MIN no
    // longer fits in an int. Both a thin and a wide pen go through the same points.
    auto draw = [](Canvas &canvas) {
        canvas.SetPenColor(kBlue);
        for (int width : {1, 6}) {
            canvas.SetPenWidth(width);
            canvas.MoveTo(INT_MIN, 5);
            canvas.LineTo(INT_MAX, 7);
            canvas.LineTo(3, INT_MIN);
            canvas.Rectangle(INT_MIN, INT_MIN, INT_MAX, 12);
        }
    };
    ASSERT_EQ(ExportSurface(PathOf("far.svg"), ImageFormat::Svg, 40, 30, draw), QString());
    const QString svg = QString::fromUtf8(ReadAll(PathOf("far.svg")));
    EXPECT_TRUE(svg.contains(QLatin1String("#0000ff")));
    // Every number drawn (after the header with its namespace years) stays
    // within a few pen widths of the page.
    const QString body = svg.mid(svg.indexOf(QLatin1String("</title>")));
    // The exponent belongs to the pattern so that a number like 1e9 is read whole and not as 1 and
    // 9. Colours are scanned too: "#0000ff" yields 0000, which is 0, but a colour such as
    // "#336699" would read as 336699 and fail the limit, so the choice of blue matters.
    const QRegularExpression number(QStringLiteral(R"(-?\d+(\.\d+)?(e[+-]?\d+)?)"));
    auto match = number.globalMatch(body);
    while (match.hasNext()) {
        const QString text = match.next().captured(0);
        EXPECT_LT(std::abs(text.toDouble()), 1000.0) << text.toStdString();
    }
}

TEST_F(SurfaceExportTest, PdfHasOnePageOfTheSurfaceSizeAt96Dpi)
{
    // 96 pixels are 72 points, to the fraction of a point.
    const struct
    {
        // A point is 1/72 inch and a pixel 1/96, so sizes shrink by 0.75: 80 x 60 becomes 60 x 45,
        // and 803 x 601 becomes 602.25 x 450.75. The second row fails if the size is rounded to
        // whole points.
        int width, height;
        const char *mediaBox;
    } cases[] = {{80, 60, "[0 0 60 45]"}, {803, 601, "[0 0 602.25 450.75]"}};
    const QRegularExpression mediaBox(QStringLiteral(R"(/MediaBox\s*(\[[^\]]*\]))"));
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        ASSERT_EQ(Export("d.pdf", ImageFormat::Pdf, c.width, c.height), QString());
        const QByteArray pdf = ReadAll(PathOf("d.pdf"));
        EXPECT_TRUE(pdf.startsWith("%PDF"));
        // Latin-1 turns every byte into one character, so the binary parts of the file cannot
        // upset the search. Pages are counted by their MediaBox entries, which must stand in the
        // file as plain text.
        auto match = mediaBox.globalMatch(QString::fromLatin1(pdf));
        int pages = 0;
        while (match.hasNext()) {
            EXPECT_EQ(match.next().captured(1).toStdString(), c.mediaBox);
            ++pages;
        }
        EXPECT_EQ(pages, 1);
    }
}

// The window's PDF is the page's: the core's writer, byte for byte, names
// included.
TEST_F(SurfaceExportTest, PdfIsTheCoreWritersDocument)
{
    // The labels hold Greek, Cyrillic, Polish and mathematical characters, so the comparison
    // covers text beyond ASCII. Two documents made one after the other can be equal only while the
    // writer puts nothing in them that changes between runs, such as the time.
    auto draw = [](Canvas &canvas) {
        DrawSample(canvas, 120, 90);
        canvas.DrawLabel(10, 40, 100, 14, "\u03c6 = \u221230.00\u00b0", kRed);
        canvas.DrawLabel(10, 60, 100, 14, "\u0422\u043e\u043a \u0105\u2220", kBlue);
    };
    ASSERT_EQ(ExportSurface(PathOf("d.pdf"), ImageFormat::Pdf, 120, 90, draw), QString());
    PdfCanvas canvas(120, 90);
    draw(canvas);
    EXPECT_EQ(ReadAll(PathOf("d.pdf")).toStdString(), canvas.Document());
}

TEST_F(SurfaceExportTest, FailuresNameThePathAndLeaveNoFile)
{
    const QString missingDir = PathOf("no/such/dir");
    for (const char *name : {"d.png", "d.svg", "d.pdf"}) {
        const QString path = missingDir + QLatin1Char('/') + QLatin1String(name);
        // The optional can be dereferenced unchecked because the three names above end in known
        // formats.
        const ImageFormat format = *ImageFormatForPath(path);
        const QString message = ExportSurface(path, format, 40, 30, [](Canvas &canvas) { DrawSample(canvas, 40, 30); });
        EXPECT_TRUE(message.contains(QLatin1String(name))) << message.toStdString();
        EXPECT_FALSE(QFile::exists(path));
    }
}

TEST_F(SurfaceExportTest, FailedWritesLeaveTheOldFileAsItWas)
{
    // Each format under a file-size limit below its size, and on a full disk:
    // the export fails with the system's reason (and nothing else on standard
    // error), and the old file keeps every byte.
    const QByteArray old = "the old picture\n";
    for (const char *ending : {"png", "svg", "pdf"}) {
        const QString name = QStringLiteral("d.%1").arg(QLatin1String(ending));
        const ImageFormat format = *ImageFormatForPath(name);
        // A complete export comes first to learn the size of the file; half of that is then a
        // limit the second export must hit partway.
        ASSERT_EQ(Export(QStringLiteral("whole.") + ending, format, 400, 300), QString());
        const qint64 size = QFileInfo(PathOf(QStringLiteral("whole.") + ending)).size();
        ASSERT_GT(size, 2);
        SCOPED_TRACE(testing::Message() << ending << ", " << size << " bytes");

        // The old file is written before the limit is set, so that the limit bears on the export
        // alone.
        WriteAll(PathOf(name), old);
        QString message;
        QByteArray printed;
        {
            testing_support::FileSizeLimit limit(static_cast<rlim_t>(size / 2));
            ASSERT_TRUE(limit.set());
            // The capture lives in the inner block together with the limit, so both end before the
            // checks below run. Its text has to be fetched while it is still there.
            testing_support::StderrCapture capture;
            message = Export(name, format, 400, 300);
            printed = capture.Text();
        }
        // The words after the colon are the system's text for EFBIG, and further down for ENOSPC,
        // so the cause must survive from the failed write into the message.
        EXPECT_EQ(message.toStdString(),
                  QStringLiteral("Cannot write \"%1\": File too large").arg(PathOf(name)).toStdString());
        EXPECT_EQ(printed.toStdString(), "");
        EXPECT_EQ(ReadAll(PathOf(name)).toStdString(), old.toStdString());

        // The result is not checked, because a directory left from an earlier ending makes mkdir
        // return false.
        QDir(m_dir.path()).mkdir(QStringLiteral("small"));
        testing_support::SmallTmpfs disk(PathOf(QStringLiteral("small")));
        // Without the mount this ending has been tested under the size limit only.
        if (!disk.mounted())
            continue; // only root mounts a file system
        const QString onDisk = QStringLiteral("small/") + name;
        // The old file must be in place before Fill uses up the remaining space.
        WriteAll(PathOf(onDisk), old);
        disk.Fill();
        {
            testing_support::StderrCapture capture;
            message = Export(onDisk, format, 400, 300);
            printed = capture.Text();
        }
        EXPECT_EQ(message.toStdString(),
                  QStringLiteral("Cannot write \"%1\": No space left on device").arg(PathOf(onDisk)).toStdString());
        EXPECT_EQ(printed.toStdString(), "");
        EXPECT_EQ(ReadAll(PathOf(onDisk)).toStdString(), old.toStdString());
        // Hidden files are listed too, so a temporary file with a leading dot would show. The list
        // comes sorted by name, which puts "d." before "filler", the file that fills the disk.
        EXPECT_EQ(QDir(PathOf(QStringLiteral("small"))).entryList(QDir::Files | QDir::Hidden),
                  (QStringList{name, QStringLiteral("filler")}))
            << "no half-written file is left beside it";
    }
}

TEST_F(SurfaceExportTest, AFifoIsWrittenThroughAndStays)
{
    const QString path = PathOf("pipe.svg");
    const QByteArray name = QFile::encodeName(path);
    ASSERT_EQ(::mkfifo(name.constData(), 0644), 0);
    // The reading end is opened first and without blocking. A plain open would wait for a writer,
    // and opening for writing would wait for a reader, and here one thread does both.
    const int reader = ::open(name.constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    // Nobody reads until the export returns, so the whole picture must fit in the pipe's buffer; a
    // much larger drawing would make this call hang.
    EXPECT_EQ(Export("pipe.svg", ImageFormat::Svg, 40, 30).toStdString(), "");
    QByteArray svg;
    char buffer[4096];
    // With the writing end closed, read hands out what is buffered and then returns 0, which ends
    // the loop.
    for (ssize_t n; (n = ::read(reader, buffer, sizeof buffer)) > 0;)
        svg.append(buffer, n);
    ::close(reader);
    EXPECT_TRUE(svg.trimmed().endsWith("</svg>")) << svg.right(40).toStdString();
    struct stat st;
    // The path must still be the pipe itself. An export that wrote a temporary file and renamed it
    // over the path would leave a regular file here.
    ASSERT_EQ(::lstat(name.constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(SurfaceExportTest, SizesBelowOnePixelAreRefused)
{
    const struct
    {
        int width, height;
    } sizes[] = {{0, 10}, {10, 0}, {0, 0}, {-3, 5}};
    for (ImageFormat format : {ImageFormat::Png, ImageFormat::Svg, ImageFormat::Pdf}) {
        for (const auto &size : sizes) {
            // The format is given apart from the name, so the ending "out" can serve all three
            // formats.
            const QString message = Export("tiny.out", format, size.width, size.height);
            EXPECT_TRUE(message.contains(QLatin1String("1x1"))) << message.toStdString();
            EXPECT_TRUE(message.contains(QLatin1String("tiny.out"))) << message.toStdString();
            EXPECT_FALSE(QFile::exists(PathOf("tiny.out")));
        }
    }
}

TEST(ImageCanvasTest, CopiesOfTheImageDoNotSeeLaterDrawing)
{
    ImageCanvas canvas(8, 8);
    canvas.SetPenColor(kBlue);
    canvas.Rectangle(0, 0, 8, 8);
    // QImage copies share their pixels until one of them is changed. The canvas must therefore
    // detach before drawing on, or the line through (3, 4) would appear in this copy as well.
    const QImage before = canvas.image();
    canvas.MoveTo(2, 4);
    canvas.LineTo(6, 4);
    EXPECT_EQ(before.pixel(3, 4), qRgb(255, 255, 255));
    EXPECT_EQ(canvas.image().pixel(3, 4), qRgb(0, 0, 255));
}

TEST(ImageCanvasTest, ResizeGivesANewSizeAndKeepsThePen)
{
    ImageCanvas canvas(4, 4);
    canvas.SetPenColor(kRed);
    canvas.SetPenWidth(6);
    canvas.resize(12, 10);
    EXPECT_EQ(canvas.image().size(), QSize(12, 10));
    EXPECT_EQ(canvas.image().format(), QImage::Format_RGB32);
    // The frame shows that both pen settings outlived the resize: red at (2, 2) proves the colour,
    // and white at (3, 3) right beside it proves the width of 6, half of it inside.
    canvas.Rectangle(0, 0, 12, 10);
    EXPECT_EQ(canvas.image().pixel(2, 2), qRgb(255, 0, 0));
    EXPECT_EQ(canvas.image().pixel(3, 3), qRgb(255, 255, 255));

    canvas.resize(0, 5); // a null image that ignores drawing
    EXPECT_TRUE(canvas.image().isNull());
    // No result to check: the call just has to return without touching pixels that do not exist.
    canvas.Rectangle(0, 0, 5, 5);
}

// Frames are what the vector files and the screen most visibly share: the
// painter must put the bands on the same pixels as the rasterizer.
TEST(PainterCanvasTest, RectangleFramesMatchTheRasterCanvas)
{
    // The cases take odd and even widths, since an even band cannot lie evenly about its pixel:
    // width 6 at 0 covers -3 to 2. The last one has its left and right sides far off the surface,
    // so just the horizontal bands show.
    constexpr int W = 20, H = 16;
    const struct
    {
        int width, x1, y1, x2, y2;
    } cases[] = {{1, 2, 3, 17, 12}, {2, 5, 5, 12, 9},  {3, 4, 4, 15, 11},
                 {6, 0, 0, W, H},   {6, 3, 2, 14, 12}, {6, -100, 4, 2000000000, 9}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "width " << c.width << " (" << c.x1 << "," << c.y1 << ")-(" << c.x2 << ","
                                        << c.y2 << ")");
        ImageCanvas raster(W, H);
        raster.SetPenColor(0x00FFFFFFu); // a white frame round a white fill: a clean page
        raster.Rectangle(-10, -10, W + 10, H + 10);
        // The same pixel format as the raster canvas, so whole pixel values can be compared.
        QImage painted(W, H, QImage::Format_RGB32);
        painted.fill(Qt::white);
        {
            // The inner block ends the painter before the image is read; the canvas is declared
            // after the painter it uses and so goes first.
            QPainter painter(&painted);
            PainterCanvas vector(&painter, W, H);
            // The casts give both pointers one type, which the braced list needs, and the same
            // calls then reach both canvases.
            for (Canvas *canvas : {static_cast<Canvas *>(&raster), static_cast<Canvas *>(&vector)}) {
                canvas->SetPenColor(kRed);
                canvas->SetPenWidth(c.width);
                canvas->Rectangle(c.x1, c.y1, c.x2, c.y2);
            }
        }
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                EXPECT_EQ(painted.pixel(x, y), raster.image().pixel(x, y)) << "pixel " << x << "," << y;
    }
}

} // namespace
} // namespace fazorys

int main(int argc, char **argv)
{
    // GoogleTest takes its own options out of the argument list before Qt sees it.
    testing::InitGoogleTest(&argc, argv);
    // The export code needs a GUI application but no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt picks its platform plugin while this object is built, so the variable must be set before.
    // The object has to outlive the tests.
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
