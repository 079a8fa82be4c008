// The toolkit-free SVG writer against Qt's: the same drawings, written by both
// and rendered by the same SVG renderer, must give the same pixels.
#include "model/command_log.h"
#include "model/session.h"
#include "tests/support/painter_canvas.h"
#include "view/diagram/diagram_renderer.h"
#include "view/svg_canvas.h"
#include "view/waveform/waveform_renderer.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace fazorys {
namespace {

using Draw = std::function<void(Canvas &)>;

QByteArray QtSvg(int width, int height, const Draw &draw)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(QSize(width, height));
    generator.setViewBox(QRect(0, 0, width, height));
    generator.setResolution(96);
    QPainter painter(&generator);
    {
        PainterCanvas canvas(&painter, width, height);
        draw(canvas);
    }
    painter.end();
    return buffer.data();
}

QByteArray OwnSvg(int width, int height, const Draw &draw)
{
    SvgCanvas canvas(width, height);
    draw(canvas);
    return QByteArray::fromStdString(canvas.Document());
}

// The document rendered on white, or a null image when the renderer refuses it.
QImage Rendered(const QByteArray &svg, int width, int height)
{
    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        return {};
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(0, 0, width, height));
    return image;
}

// Forwards only the names to another canvas.
class LabelsOnly final : public Canvas
{
public:
    explicit LabelsOnly(Canvas &target)
        : m_target(target)
    {
    }
    void SetPenColor(PenColor) override { }
    void SetPenWidth(int) override { }
    void MoveTo(int, int) override { }
    void LineTo(int, int) override { }
    void Rectangle(int, int, int, int) override { }
    void DrawLabel(int x, int y, int width, int height, std::string_view text, PenColor color) override
    {
        m_target.DrawLabel(x, y, width, height, text, color);
    }

private:
    Canvas &m_target;
};

// The pixels the names' ink touches, and two around them: there the renderer
// lays the text out from a centre of its own rather than from Qt's start, a
// hundredth of a pixel apart, and anti-aliases the glyphs' edges a little
// differently.
QImage NamesMask(int width, int height, const Draw &draw)
{
    QImage names(width, height, QImage::Format_RGB32);
    names.fill(Qt::white);
    {
        QPainter painter(&names);
        PainterCanvas canvas(&painter, width, height);
        LabelsOnly labels(canvas);
        draw(labels);
    }
    QImage mask(width, height, QImage::Format_Grayscale8);
    mask.fill(0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (names.pixel(x, y) != qRgb(255, 255, 255))
                for (int dy = -2; dy <= 2; ++dy)
                    for (int dx = -2; dx <= 2; ++dx)
                        if (mask.valid(x + dx, y + dy))
                            mask.setPixel(x + dx, y + dy, 255);
    return mask;
}

int ChannelDistance(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b)),
                     std::abs(qAlpha(a) - qAlpha(b))});
}

// Where the pictures differ: how many pixels, within which box, and the
// first of them; "" when they are the same. Under the names' mask the
// anti-aliased edges may differ by a little.
std::string Differences(const QImage &a, const QImage &b, const QImage &mask)
{
    constexpr int kGlyphEdgeTolerance = 32;
    int count = 0, left = a.width(), top = a.height(), right = -1, bottom = -1;
    std::ostringstream first;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const int allowed = qGray(mask.pixel(x, y)) != 0 ? kGlyphEdgeTolerance : 0;
            if (ChannelDistance(a.pixel(x, y), b.pixel(x, y)) <= allowed)
                continue;
            if (count++ == 0)
                first << "first at " << x << "," << y << ": Qt's " << std::hex << a.pixel(x, y) << ", ours "
                      << b.pixel(x, y);
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    if (count == 0)
        return {};
    std::ostringstream out;
    out << count << " pixels in " << left << "," << top << "-" << right << "," << bottom << "; " << first.str();
    return out.str();
}

void ExpectSameDrawing(int width, int height, const Draw &draw)
{
    const QImage qt = Rendered(QtSvg(width, height, draw), width, height);
    const QImage own = Rendered(OwnSvg(width, height, draw), width, height);
    ASSERT_FALSE(own.isNull()) << "the renderer refuses our document";
    // Qt's generator writes control characters of names as they are, which
    // XML forbids, and its renderer then refuses the whole file; ours leaves
    // them out, and that drawing has nothing to compare with.
    if (qt.isNull())
        return;
    EXPECT_EQ(Differences(qt, own, NamesMask(width, height, draw)), "");
}

struct Case
{
    std::string name;
    std::string log;
};

std::vector<Case> CaseFolders()
{
    std::vector<Case> cases;
    for (const auto &entry : std::filesystem::directory_iterator(FAZORYS_CASES_DIR)) {
        std::ifstream file(entry.path() / "input.fzr", std::ios::binary);
        if (!file)
            continue;
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        try {
            LogFileDecoder decoder(1 << 20);
            decoder.Add(bytes);
            cases.push_back({entry.path().filename().string(), decoder.Finish()});
        } catch (const std::exception &) {
            // A file the program refuses draws nothing to compare.
        }
    }
    return cases;
}

// Logs of phasors of every size, far off the page included, with names of
// several alphabets, so that strokes get cut at the page's edge and labels
// crowd.
std::vector<Case> GeneratedLogs()
{
    std::vector<Case> cases;
    const char *names[] = {"U1", "U2", "Ux", "I1", "I2", "Ia", "Uąę", "I<&>"};
    for (unsigned seed = 1; seed <= 12; ++seed) {
        std::mt19937 random(seed);
        std::ostringstream log;
        const int lines = 2 + static_cast<int>(random() % 8);
        for (int i = 0; i < lines; ++i) {
            const double magnitude = std::ldexp(1.0 + random() % 1000 / 1000.0, static_cast<int>(random() % 30) - 6);
            log << names[random() % 8] << ' ' << magnitude << ' ' << static_cast<int>(random() % 720) - 360;
            if (random() % 3 == 0)
                log << " b";
            log << "\r\n";
        }
        cases.push_back({"seed " + std::to_string(seed), log.str()});
    }
    return cases;
}

TEST(SvgCanvasAgainstQtTest, DiagramsAndWaveformsRenderTheSame)
{
    std::vector<Case> cases = CaseFolders();
    ASSERT_FALSE(cases.empty()) << "no case folders in " << FAZORYS_CASES_DIR;
    for (Case &generated : GeneratedLogs())
        cases.push_back(std::move(generated));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Session session;
        session.setConfirm([] { return true; });
        DiagramSettings settings;
        settings.width = 320;
        settings.height = 240;
        settings.grid = settings.axes = settings.labels = true;
        DeferredDiagram diagram(settings);
        try {
            session.OpenLog(
                c.log, [&] { diagram.Repaint(session.table()); }, false);
        } catch (const std::exception &) {
            // The replay stops where the program stops; what it drew stays.
        }
        ExpectSameDrawing(settings.width, settings.height, [&](Canvas &canvas) { diagram.Draw(canvas); });

        WaveformSettings waveform;
        waveform.width = 300;
        waveform.height = 200;
        ExpectSameDrawing(waveform.width, waveform.height, [&](Canvas &canvas) {
            try {
                RedrawWaveforms(session.table(), waveform, canvas);
            } catch (const std::exception &) {
                // Both writers get the same partial picture.
            }
        });
    }
}

// Frames of odd and even widths, lines cut at the page's edge and names that
// XML must escape.
TEST(SvgCanvasAgainstQtTest, PrimitivesRenderTheSame)
{
    ExpectSameDrawing(60, 40, [](Canvas &canvas) {
        for (int width : {1, 2, 3, 6}) {
            canvas.SetPenColor(0x00336699u * static_cast<unsigned>(width));
            canvas.SetPenWidth(width);
            canvas.Rectangle(width * 5, width * 3, 58 - width, 38 - width * 2);
            canvas.MoveTo(-2000000000, 7 * width);
            canvas.LineTo(30, 20);
            canvas.LineTo(2000000000, 1000000);
            canvas.LineTo(5, 5);
        }
        canvas.DrawLabel(10, 10, 36, 14, "a<b&c>\"d'", 0x000080FFu);
    });
}

} // namespace
} // namespace fazorys

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
