// The animated GIF read back with giflib's decoder: its frames, put together
// as a viewer does, against the renderers' own pictures.
#include "view/animation/animated_gif.h"

#include "tests/support/gif_frames.h"
#include "view/animation/gif_lzw.h"
#include "view/scaled_canvas.h"
#include "view_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace fazorys {
namespace {

using testing_support::DecodeGif;
using testing_support::TableOf;
using Decoded = testing_support::DecodedGif;

// The renderers' own picture at an instant, on a white surface.
std::vector<std::uint32_t> Diagram(const VectorTable &table, DiagramSettings settings, double degrees)
{
    // The settings are a copy, so fixing the instant here leaves the caller's own settings
    // unchanged.
    settings.phase = {true, degrees};
    const int w = ScaledPixels(settings.width, settings.pixelRatio),
              h = ScaledPixels(settings.height, settings.pixelRatio);
    // Opaque white is the ground the GIF is drawn on. The tests compare whole pixel vectors with
    // ==, so an untouched pixel has to match too.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h, 0xFFFFFFFFu);
    RasterCanvas canvas(pixels.data(), w, h, w);
    std::vector<std::string> listing;
    RedrawDiagram(table, settings, canvas, listing);
    return pixels;
}

// Counterpart of Diagram for the curves. The buffer takes width and height as they are, without
// ScaledPixels, so it suits pictures drawn at a pixel ratio of 1.
std::vector<std::uint32_t> Waveforms(const VectorTable &table, WaveformSettings settings, double degrees)
{
    settings.phase = {true, degrees};
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(settings.width) * settings.height, 0xFFFFFFFFu);
    RasterCanvas canvas(pixels.data(), settings.width, settings.height, settings.width);
    RedrawWaveforms(table, settings, canvas);
    return pixels;
}

// The block of `frame` (width `frameWidth`) at (left, 0) of the picture's size.
std::vector<std::uint32_t> Block(const std::vector<std::uint32_t> &frame, int frameWidth, int left, int width,
                                 int height)
{
    // The result has rows of `width` pixels without gaps, the layout of Diagram and Waveforms, so
    // it can be compared with theirs directly. `left` + `width` must not exceed `frameWidth`, or a
    // row would run on into the next one.
    std::vector<std::uint32_t> out;
    for (int y = 0; y < height; ++y) {
        const auto row = frame.begin() + static_cast<std::ptrdiff_t>(y) * frameWidth + left;
        out.insert(out.end(), row, row + width);
    }
    return out;
}

DiagramSettings SmallDiagram()
{
    DiagramSettings settings;
    settings.width = 180;
    settings.height = 140;
    settings.grid = true;
    settings.axes = true;
    settings.gridStep = 20;
    settings.labels = true; // names are left to the front ends: none in a frame
    return settings;
}

// Two voltages chained with T and a current, at angles that turn every arrow.
VectorTable SeriesRl()
{
    return TableOf({"U1 2 0 b", "I1 1.5 -40 b", "U2 1 50 b", "T U2 U1"});
}

// One image of `width` x `height` entries of `bits` bits as a GIF, its data
// formed by giflib's EGifPutLine or by GifLzwEncoder.
std::string OneImageGif(const std::vector<std::uint8_t> &pixels, int width, int height, int bits, bool ownEncoder)
{
    std::string bytes;
    int error = 0;
    GifFileType *gif = EGifOpen(&bytes, [](GifFileType *file, const GifByteType *data, int count) {
        static_cast<std::string *>(file->UserData)->append(reinterpret_cast<const char *>(data), count);
        return count;
    }, &error);
    ColorMapObject *map = GifMakeMapObject(1 << bits, nullptr);
    EXPECT_EQ(EGifPutScreenDesc(gif, width, height, 8, 0, map), GIF_OK);
    GifFreeMapObject(map);
    EXPECT_EQ(EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr), GIF_OK);
    GifLzwEncoder lzw(bits);
    lzw.Begin();
    for (int y = 0; y < height; ++y) {
        std::vector<std::uint8_t> row(pixels.begin() + y * width, pixels.begin() + (y + 1) * width);
        if (ownEncoder)
            lzw.Put(row.data(), row.size());
        else
            EXPECT_EQ(EGifPutLine(gif, row.data(), width), GIF_OK);
    }
    if (ownEncoder) {
        const std::vector<std::uint8_t> &blocks = lzw.End();
        for (std::size_t at = 0; at < blocks.size(); at += blocks[at] + 1u)
            EXPECT_EQ(EGifPutCodeNext(gif, blocks.data() + at), GIF_OK);
        EXPECT_EQ(EGifPutCodeNext(gif, nullptr), GIF_OK);
    }
    EXPECT_EQ(EGifCloseFile(gif, &error), GIF_OK);
    return bytes;
}

TEST(GifLzwEncoder, FormsGiflibsBytesAtEveryWidthThroughTheTablesClearing)
{
    std::mt19937 random(7);
    // Noise fills the table (4096 codes) many times over; runs of one entry
    // make long strings; one pixel and one entry are the smallest images.
    struct Case
    {
        int bits, width, height;
        int runs; // 0: noise, else runs up to this long
    };
    for (const Case c : {Case{1, 1, 1, 0}, Case{1, 97, 61, 0}, Case{2, 300, 200, 0}, Case{3, 1, 5000, 0},
                         Case{4, 640, 480, 40}, Case{5, 333, 777, 3}, Case{8, 512, 300, 0}, Case{8, 1024, 700, 500}}) {
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(c.width) * c.height);
        std::uniform_int_distribution<int> entry(0, (1 << c.bits) - 1), run(1, std::max(1, c.runs));
        for (std::size_t i = 0; i < pixels.size();) {
            const auto value = static_cast<std::uint8_t>(entry(random));
            for (int n = c.runs ? run(random) : 1; n > 0 && i < pixels.size(); --n)
                pixels[i++] = value;
        }
        const std::string giflib = OneImageGif(pixels, c.width, c.height, c.bits, false);
        EXPECT_EQ(OneImageGif(pixels, c.width, c.height, c.bits, true), giflib)
            << c.bits << " bits, " << c.width << "x" << c.height;
    }
}

TEST(AnimatedGif, EveryFrameIsTheDiagramAtItsInstant)
{
    const VectorTable seriesRl = SeriesRl();
    const DiagramSettings settings = SmallDiagram();
    const int frames = 8;
    const Decoded gif = DecodeGif(AnimatedGif(seriesRl, settings, nullptr, frames));
    ASSERT_EQ(gif.frames.size(), static_cast<std::size_t>(frames));
    EXPECT_EQ(gif.width, settings.width);
    EXPECT_EQ(gif.height, settings.height);
    EXPECT_TRUE(gif.loopsForever);
    // Eight frames share one turn, so frame i stands at 360 / 8 * i = 45 * i degrees. GIF delays
    // count hundredths of a second: 400 / 8 = 50.
    for (int i = 0; i < frames; ++i) {
        EXPECT_EQ(gif.frames[static_cast<std::size_t>(i)], Diagram(seriesRl, settings, 45.0 * i)) << "frame " << i;
        EXPECT_EQ(gif.delays[static_cast<std::size_t>(i)], 50) << "one turn in 4 s";
        // Each frame stays in place under the next one; the see-through pixels depend on this, as
        // they show what was there before.
        EXPECT_EQ(gif.disposals[static_cast<std::size_t>(i)], DISPOSE_DO_NOT);
        // The first frame has nothing beneath it and must be complete, so it alone has no
        // transparent colour (a negative index).
        EXPECT_EQ(gif.transparent[static_cast<std::size_t>(i)] >= 0, i > 0) << "unchanged pixels are see-through";
    }
}

TEST(AnimatedGif, ALaterFrameHoldsOnlyTheBoxThatChangedAndShowsTheWholePicture)
{
    // The waveforms beside the diagram: their cursor and the diagram's arrows
    // change, the axes, the grid's edges and the white below do not.
    const VectorTable seriesRl = SeriesRl();
    const DiagramSettings settings = SmallDiagram();
    WaveformSettings waveforms = WaveformSettingsFrom(settings, "20");
    waveforms.width = 150;
    waveforms.height = 200;
    const int frames = 12;
    const Decoded gif = DecodeGif(AnimatedGif(seriesRl, settings, &waveforms, frames));
    ASSERT_EQ(gif.frames.size(), static_cast<std::size_t>(frames));
    EXPECT_EQ(gif.boxes[0].width * gif.boxes[0].height, gif.width * gif.height);
    std::vector<std::uint32_t> before;
    for (int i = 0; i < frames; ++i) {
        // The picture as the renderers draw it at the frame's instant.
        std::vector<std::uint32_t> picture(static_cast<std::size_t>(gif.width) * gif.height, 0xFFFFFFFFu);
        const auto diagram = Diagram(seriesRl, settings, 30.0 * i);
        const auto wave = Waveforms(seriesRl, waveforms, 30.0 * i);
        for (int y = 0; y < gif.height; ++y) {
            for (int x = 0; x < gif.width; ++x) {
                std::uint32_t &p = picture[static_cast<std::size_t>(y) * gif.width + x];
                if (x < settings.width && y < settings.height)
                    p = diagram[static_cast<std::size_t>(y) * settings.width + x];
                else if (x >= settings.width)
                    p = wave[static_cast<std::size_t>(y) * waveforms.width + x - settings.width];
            }
        }
        ASSERT_EQ(gif.frames[static_cast<std::size_t>(i)], picture) << "frame " << i;
        if (i > 0) {
            // The frame's box: the smallest that holds every changed pixel.
            int left = gif.width, top = gif.height, right = -1, bottom = -1;
            for (int y = 0; y < gif.height; ++y) {
                for (int x = 0; x < gif.width; ++x) {
                    const std::size_t at = static_cast<std::size_t>(y) * gif.width + x;
                    if (picture[at] != before[at]) {
                        left = std::min(left, x), right = std::max(right, x);
                        top = std::min(top, y), bottom = std::max(bottom, y);
                    }
                }
            }
            ASSERT_GE(right, 0) << "frame " << i << " changes";
            const Decoded::Box box = gif.boxes[static_cast<std::size_t>(i)];
            EXPECT_EQ(box.left, left) << "frame " << i;
            EXPECT_EQ(box.top, top) << "frame " << i;
            EXPECT_EQ(box.width, right - left + 1) << "frame " << i;
            EXPECT_EQ(box.height, bottom - top + 1) << "frame " << i;
            EXPECT_LT(box.width * box.height, gif.width * gif.height) << "frame " << i;
        }
        before = std::move(picture);
    }
}

TEST(AnimatedGif, WaveformsStandBesideTheDiagramOnWhite)
{
    const VectorTable seriesRl = SeriesRl();
    const DiagramSettings settings = SmallDiagram();
    WaveformSettings waveforms = WaveformSettingsFrom(settings, "20");
    waveforms.width = 150;
    waveforms.height = 200; // taller than the diagram: white below it
    const int frames = 3;
    const Decoded gif = DecodeGif(AnimatedGif(seriesRl, settings, &waveforms, frames));
    ASSERT_EQ(gif.frames.size(), static_cast<std::size_t>(frames));
    // The widths add up, 180 + 150 = 330, while the height is that of the taller picture, 200.
    ASSERT_EQ(gif.width, settings.width + waveforms.width);
    ASSERT_EQ(gif.height, waveforms.height);
    for (int i = 0; i < frames; ++i) {
        const auto &frame = gif.frames[static_cast<std::size_t>(i)];
        // Both pictures start at the top: the diagram at x = 0, the curves at x = 180. Three
        // frames are 120 degrees apart.
        EXPECT_EQ(Block(frame, gif.width, 0, settings.width, settings.height), Diagram(seriesRl, settings, 120.0 * i));
        EXPECT_EQ(Block(frame, gif.width, settings.width, waveforms.width, waveforms.height),
                  Waveforms(seriesRl, waveforms, 120.0 * i));
        // Rows 140 to 199 under the diagram belong to neither picture and have to be filled with
        // white.
        for (int y = settings.height; y < gif.height; ++y) {
            for (int x = 0; x < settings.width; ++x)
                ASSERT_EQ(frame[static_cast<std::size_t>(y) * gif.width + x], 0xFFFFFFFFu) << x << "," << y;
        }
    }
}

TEST(AnimatedGif, DrawnAtThePixelRatio)
{
    const VectorTable seriesRl = SeriesRl();
    DiagramSettings settings = SmallDiagram();
    settings.pixelRatio = 1.5;
    const Decoded gif = DecodeGif(AnimatedGif(seriesRl, settings, nullptr, 2));
    // 180 * 1.5 = 270 and 140 * 1.5 = 210.
    EXPECT_EQ(gif.width, 270);
    EXPECT_EQ(gif.height, 210);
    ASSERT_EQ(gif.frames.size(), 2u);
    // Diagram draws at the same ratio, so the frame has to equal a picture drawn at 270 by 210,
    // not a smaller one enlarged. The second of two frames is half a turn on.
    EXPECT_EQ(gif.frames[1], Diagram(seriesRl, settings, 180));
}

TEST(AnimatedGif, SameBytesEveryTimeAndAFrameThatChangesNothingStaysSmall)
{
    const VectorTable seriesRl = SeriesRl();
    const DiagramSettings settings = SmallDiagram();
    const std::string first = AnimatedGif(seriesRl, settings, nullptr, 6);
    EXPECT_EQ(first, AnimatedGif(seriesRl, settings, nullptr, 6));
    // An empty table turns nothing (the instant's text is a name, left out),
    // so every frame after the first is one unchanged pixel: a few bytes each.
    const std::string still = AnimatedGif(VectorTable{}, settings, nullptr, 4);
    // A single frame carries the header, the colours and the full picture; taking its size away
    // leaves the cost of the three later frames, at most 30 bytes each.
    const std::string single = AnimatedGif(VectorTable{}, settings, nullptr, 1);
    const Decoded gif = DecodeGif(still);
    ASSERT_EQ(gif.frames.size(), 4u);
    // The last frame stands at 270 degrees but equals the picture at 0, as grid and axes do not
    // turn.
    EXPECT_EQ(gif.frames[3], Diagram(VectorTable{}, settings, 0));
    EXPECT_LE(still.size() - single.size(), 3u * 30u);
}

TEST(AnimatedGif, APainterNamesEachFrameAndManyColoursFallToTheNearestOfTheMostUsed)
{
    const VectorTable seriesRl = SeriesRl();
    const DiagramSettings settings = SmallDiagram();
    const int frames = 4;
    // A painter that writes a block of 32x16 colours, all different, over
    // the top left corner of every frame but the first, and a block of 8x8
    // others, each used once, on the first: with the diagram's own that is
    // over 256 colours.
    std::vector<std::string> corners;
    const auto gradient = [](int x, int y) {
        return 0xFF000000u | (static_cast<std::uint32_t>(x * 8) << 16) | (static_cast<std::uint32_t>(y * 16) << 8) |
            static_cast<std::uint32_t>((x + y) * 5);
    };
    const auto firstOnly = [](int x, int y) { return 0xFF7F0001u | (static_cast<std::uint32_t>(x * 8 + y) << 8); };
    const FrameLabelPainter painter = [&](std::uint32_t *pixels, std::ptrdiff_t stride, int width, int height,
                                          const std::vector<CanvasLabel> &labels) {
        EXPECT_EQ(width, settings.width);
        EXPECT_EQ(height, settings.height);
        EXPECT_EQ(stride, width);
        for (const CanvasLabel &label : labels)
            if (label.text.rfind("ωt = ", 0) == 0)
                corners.push_back(label.text);
        EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](const CanvasLabel &l) { return l.text == "U1"; }));
        if (!corners.empty() && corners.back() == "ωt = 0°") {
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x)
                    pixels[y * stride + x] = firstOnly(x, y);
            return;
        }
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 32; ++x)
                pixels[y * stride + x] = gradient(x, y);
    };
    const std::string bytes = AnimatedGif(seriesRl, settings, nullptr, frames, painter);
    // Each frame is drawn twice, for the palette and for the file, named
    // each time at its own instant.
    EXPECT_EQ(corners,
              (std::vector<std::string>{"ωt = 0°", "ωt = 90°", "ωt = 180°", "ωt = 270°", "ωt = 0°", "ωt = 90°",
                                        "ωt = 180°", "ωt = 270°"}));
    EXPECT_EQ(bytes, AnimatedGif(seriesRl, settings, nullptr, frames, painter));
    EXPECT_NE(bytes, AnimatedGif(seriesRl, settings, nullptr, frames)) << "without a painter, no block";

    // The palette is the colours the file shows (each one a colour drawn),
    // the first frame's all among them: it shows as drawn. Every other
    // colour drawn shows as its nearest entry, the first of equals in the
    // order of their values.
    const Decoded gif = DecodeGif(bytes);
    ASSERT_EQ(gif.frames.size(), static_cast<std::size_t>(frames));
    std::set<std::uint32_t> shown;
    for (const auto &frame : gif.frames)
        shown.insert(frame.begin(), frame.end());
    EXPECT_EQ(shown.size(), 255u) << "one entry stays free for the unchanged pixels";
    EXPECT_EQ(gif.transparent[1], 255);
    const auto distance = [](std::uint32_t a, std::uint32_t b) {
        long sum = 0;
        for (int shift : {16, 8, 0}) {
            const long d = static_cast<long>((a >> shift) & 0xFF) - static_cast<long>((b >> shift) & 0xFF);
            sum += d * d;
        }
        return sum;
    };
    int mapped = 0;
    for (int index = 0; index < frames; ++index) {
        std::vector<std::uint32_t> drawn = Diagram(seriesRl, settings, 90.0 * index);
        if (index == 0) {
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x)
                    drawn[static_cast<std::size_t>(y) * settings.width + x] = firstOnly(x, y);
            EXPECT_TRUE(gif.frames.front() == drawn) << "the first frame's colours come first";
        }
        for (int y = 0; y < 16 && index > 0; ++y)
            for (int x = 0; x < 32; ++x)
                drawn[static_cast<std::size_t>(y) * settings.width + x] = gradient(x, y);
        for (std::size_t at = 0; at < drawn.size(); ++at) {
            std::uint32_t nearest = drawn[at];
            if (!shown.count(nearest)) {
                ++mapped;
                long best = -1;
                for (std::uint32_t entry : shown) {
                    if (best < 0 || distance(entry, drawn[at]) < best) {
                        best = distance(entry, drawn[at]);
                        nearest = entry;
                    }
                }
            }
            ASSERT_EQ(gif.frames[static_cast<std::size_t>(index)][at], nearest) << "frame " << index << " at " << at;
        }
    }
    EXPECT_GT(mapped, 0);
}

TEST(AnimatedGif, FrameCountsOutOfRangeAndEmptyPicturesAreRefused)
{
    const VectorTable seriesRl = SeriesRl();
    const DiagramSettings settings = SmallDiagram();
    for (int frames : {0, -1, kMaxAnimationFrames + 1})
        EXPECT_THROW(AnimatedGif(seriesRl, settings, nullptr, frames), std::invalid_argument) << frames;
    // A picture of no pixels is refused as an exported picture is, not
    // written as one pixel.
    const struct
    {
        int diagramWidth, diagramHeight, waveWidth, waveHeight;
        const char *size;
    } empty[] = {{0, 0, -1, -1, "0x0"}, {180, 0, -1, -1, "180x0"}, {180, 140, 0, 0, "0x0"}};
    for (const auto &c : empty) {
        DiagramSettings diagram = settings;
        diagram.width = c.diagramWidth;
        diagram.height = c.diagramHeight;
        WaveformSettings waveforms;
        waveforms.width = c.waveWidth;
        waveforms.height = c.waveHeight;
        try {
            AnimatedGif(seriesRl, diagram, c.waveWidth < 0 ? nullptr : &waveforms, 2);
            ADD_FAILURE() << "a GIF of " << c.size;
        } catch (const std::invalid_argument &e) {
            EXPECT_EQ(e.what(), std::string("the image size must be at least 1x1 pixels (got ") + c.size + ").");
        }
    }
}

TEST(AnimatedGif, DelaysMakeATurnLastFourSecondsUpTo200FramesThenTwoCentisecondsEach)
{
    const VectorTable seriesRl = SeriesRl();
    DiagramSettings tiny = SmallDiagram();
    tiny.width = 20;
    tiny.height = 20;
    const struct
    {
        int frames;
        std::set<int> delays; // the delays the frames take
        int turn;             // centiseconds in all
    } cases[] = {{1, {400}, 400},   {12, {33, 34}, 400},   {72, {5, 6}, 400},
                 {200, {2}, 400},   {201, {2}, 402},       {300, {2}, 600}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.frames);
        const Decoded gif = DecodeGif(AnimatedGif(seriesRl, tiny, nullptr, c.frames));
        ASSERT_EQ(gif.delays.size(), static_cast<std::size_t>(c.frames));
        int turn = 0;
        for (std::size_t i = 0; i < gif.delays.size(); ++i) {
            turn += gif.delays[i];
            EXPECT_TRUE(c.delays.count(gif.delays[i])) << "frame " << i << ": " << gif.delays[i];
            // The first i frames last floor(400 i / N) cs together: no
            // frame runs ahead of its instant by a centisecond or more.
            if (c.frames <= 200) {
                EXPECT_EQ(turn, 400 * static_cast<int>(i + 1) / c.frames) << "frame " << i;
            }
        }
        EXPECT_EQ(turn, c.turn);
        EXPECT_EQ(gif.frames.front(), Diagram(seriesRl, tiny, 0));
    }
}

TEST(AnimatedGif, WorkBeyondTheBoundIsRefusedBeforeDrawingAndThePageRatioStaysWithinIt)
{
    // The default sizes with the waveforms beside: 3600 frames fit.
    DiagramSettings diagram;
    diagram.width = 1128;
    diagram.height = 743;
    WaveformSettings waveforms;
    waveforms.width = 942;
    waveforms.height = 822;
    EXPECT_TRUE(AnimationWorkFits(kMaxAnimationFrames, diagram, &waveforms));
    // 81 frames of 10000 x 10000 pixels are 8.1e9: refused before the frames'
    // 800 MB are taken or anything is drawn (a painter would be called).
    DiagramSettings huge = SmallDiagram();
    huge.width = huge.height = 10000;
    EXPECT_TRUE(AnimationWorkFits(80, huge, nullptr));
    EXPECT_FALSE(AnimationWorkFits(81, huge, nullptr));
    bool painted = false;
    const FrameLabelPainter painter = [&](std::uint32_t *, std::ptrdiff_t, int, int, const std::vector<CanvasLabel> &) {
        painted = true;
    };
    EXPECT_THROW(AnimatedGif(SeriesRl(), huge, nullptr, 81, painter), std::invalid_argument);
    EXPECT_FALSE(painted);

    // The page's ratio: kept where it fits, else the largest that fits.
    diagram.pixelRatio = waveforms.pixelRatio = 3;
    EXPECT_DOUBLE_EQ(AnimationPixelRatioWithin(72, diagram, &waveforms, 3), 3);
    const double lowered = AnimationPixelRatioWithin(3600, diagram, &waveforms, 3);
    ASSERT_LT(lowered, 3);
    ASSERT_GE(lowered, 1);
    const auto fitsAt = [&](double ratio) {
        DiagramSettings d = diagram;
        WaveformSettings w = waveforms;
        d.pixelRatio = w.pixelRatio = ratio;
        return AnimationWorkFits(3600, d, &w);
    };
    EXPECT_TRUE(fitsAt(lowered));
    EXPECT_FALSE(fitsAt(lowered + 0.001));
}

TEST(AnimatedGif, TheSinkTakesTheBytesAsTheyAreFormedAndItsFailuresStopTheGif)
{
    const VectorTable seriesRl = SeriesRl();
    const DiagramSettings settings = SmallDiagram();
    const std::string whole = AnimatedGif(seriesRl, settings, nullptr, 6);
    std::string streamed;
    int pieces = 0;
    WriteAnimatedGif(seriesRl, settings, nullptr, 6, [&](const unsigned char *bytes, std::size_t count) {
        streamed.append(reinterpret_cast<const char *>(bytes), count);
        ++pieces;
        return true;
    });
    EXPECT_EQ(streamed, whole);
    EXPECT_GT(pieces, 6) << "the frames are handed over as they are encoded";

    EXPECT_THROW(WriteAnimatedGif(seriesRl, settings, nullptr, 6,
                                  [](const unsigned char *, std::size_t) { return false; }),
                 std::runtime_error);
    // What a sink throws comes back through giflib unchanged.
    std::size_t taken = 0;
    EXPECT_THROW(WriteAnimatedGif(seriesRl, settings, nullptr, 6,
                                  [&](const unsigned char *, std::size_t count) {
                                      taken += count;
                                      if (taken > whole.size() / 2)
                                          throw std::bad_alloc();
                                      return true;
                                  }),
                 std::bad_alloc);
}

} // namespace
} // namespace fazorys
