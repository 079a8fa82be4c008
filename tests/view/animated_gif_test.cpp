// The animated GIF read back with giflib's decoder: its frames, put together
// as a viewer does, against the renderers' own pictures.
#include "view/animation/animated_gif.h"

#include "view/scaled_canvas.h"
#include "view_test_support.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace fazorys {
namespace {

using testing_support::TableOf;

struct Decoded
{
    int width = 0, height = 0;
    std::vector<std::vector<std::uint32_t>> frames; // 0xFFRRGGBB, as a viewer shows each
    std::vector<int> delays;
    std::vector<int> disposals;
    bool loopsForever = false;
};

struct Reader
{
    const std::string *bytes;
    std::size_t at = 0;
};

int ReadBytes(GifFileType *gif, GifByteType *into, int count)
{
    auto *reader = static_cast<Reader *>(gif->UserData);
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(count), reader->bytes->size() - reader->at);
    std::memcpy(into, reader->bytes->data() + reader->at, n);
    reader->at += n;
    return static_cast<int>(n);
}

Decoded Decode(const std::string &bytes)
{
    Reader reader{&bytes};
    int error = 0;
    GifFileType *gif = DGifOpen(&reader, ReadBytes, &error);
    if (!gif)
        throw std::runtime_error("DGifOpen failed");
    std::unique_ptr<GifFileType, void (*)(GifFileType *)> closer(gif, [](GifFileType *g) {
        int e = 0;
        DGifCloseFile(g, &e);
    });
    if (DGifSlurp(gif) != GIF_OK)
        throw std::runtime_error("DGifSlurp failed");
    Decoded out;
    out.width = gif->SWidth;
    out.height = gif->SHeight;
    EXPECT_NE(gif->SColorMap, nullptr);
    std::vector<std::uint32_t> shown(static_cast<std::size_t>(out.width) * out.height, 0);
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage &image = gif->SavedImages[i];
        EXPECT_EQ(image.ImageDesc.ColorMap, nullptr) << "one palette for every frame";
        const GifImageDesc &d = image.ImageDesc;
        EXPECT_LE(d.Left + d.Width, out.width);
        EXPECT_LE(d.Top + d.Height, out.height);
        for (int y = 0; y < d.Height; ++y) {
            for (int x = 0; x < d.Width; ++x) {
                const GifColorType c = gif->SColorMap->Colors[image.RasterBits[y * d.Width + x]];
                shown[static_cast<std::size_t>(d.Top + y) * out.width + d.Left + x] =
                    0xFF000000u | (std::uint32_t{c.Red} << 16) | (std::uint32_t{c.Green} << 8) | c.Blue;
            }
        }
        out.frames.push_back(shown);
        GraphicsControlBlock control{};
        EXPECT_EQ(DGifSavedExtensionToGCB(gif, i, &control), GIF_OK);
        out.delays.push_back(control.DelayTime);
        out.disposals.push_back(control.DisposalMode);
        for (int b = 0; b + 1 < image.ExtensionBlockCount; ++b) {
            const ExtensionBlock &name = image.ExtensionBlocks[b];
            const ExtensionBlock &data = image.ExtensionBlocks[b + 1];
            if (name.Function == APPLICATION_EXT_FUNC_CODE && name.ByteCount == 11 &&
                std::memcmp(name.Bytes, "NETSCAPE2.0", 11) == 0 && data.Function == CONTINUE_EXT_FUNC_CODE &&
                data.ByteCount == 3 && data.Bytes[0] == 1 && data.Bytes[1] == 0 && data.Bytes[2] == 0)
                out.loopsForever = true;
        }
    }
    return out;
}

// The renderers' own picture at an instant, on a white surface.
std::vector<std::uint32_t> Diagram(const VectorTable &table, DiagramSettings settings, double degrees)
{
    settings.phase = {true, degrees};
    const int w = ScaledPixels(settings.width, settings.pixelRatio),
              h = ScaledPixels(settings.height, settings.pixelRatio);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h, 0xFFFFFFFFu);
    RasterCanvas canvas(pixels.data(), w, h, w);
    std::vector<std::string> listing;
    RedrawDiagram(table, settings, canvas, listing);
    return pixels;
}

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

const VectorTable kSeriesRl = TableOf({"U1 2 0 b", "I1 1.5 -40 b", "U2 1 50 b", "T U2 U1"});

TEST(AnimatedGif, EveryFrameIsTheDiagramAtItsInstant)
{
    const DiagramSettings settings = SmallDiagram();
    const int frames = 8;
    const Decoded gif = Decode(AnimatedGif(kSeriesRl, settings, nullptr, frames));
    ASSERT_EQ(gif.frames.size(), static_cast<std::size_t>(frames));
    EXPECT_EQ(gif.width, settings.width);
    EXPECT_EQ(gif.height, settings.height);
    EXPECT_TRUE(gif.loopsForever);
    for (int i = 0; i < frames; ++i) {
        EXPECT_EQ(gif.frames[static_cast<std::size_t>(i)], Diagram(kSeriesRl, settings, 45.0 * i)) << "frame " << i;
        EXPECT_EQ(gif.delays[static_cast<std::size_t>(i)], 50) << "one turn in 4 s";
        EXPECT_EQ(gif.disposals[static_cast<std::size_t>(i)], DISPOSE_DO_NOT);
    }
}

TEST(AnimatedGif, WaveformsStandBesideTheDiagramOnWhite)
{
    const DiagramSettings settings = SmallDiagram();
    WaveformSettings waveforms = WaveformSettingsFrom(settings, "20");
    waveforms.width = 150;
    waveforms.height = 200; // taller than the diagram: white below it
    const int frames = 3;
    const Decoded gif = Decode(AnimatedGif(kSeriesRl, settings, &waveforms, frames));
    ASSERT_EQ(gif.frames.size(), static_cast<std::size_t>(frames));
    ASSERT_EQ(gif.width, settings.width + waveforms.width);
    ASSERT_EQ(gif.height, waveforms.height);
    for (int i = 0; i < frames; ++i) {
        const auto &frame = gif.frames[static_cast<std::size_t>(i)];
        EXPECT_EQ(Block(frame, gif.width, 0, settings.width, settings.height), Diagram(kSeriesRl, settings, 120.0 * i));
        EXPECT_EQ(Block(frame, gif.width, settings.width, waveforms.width, waveforms.height),
                  Waveforms(kSeriesRl, waveforms, 120.0 * i));
        for (int y = settings.height; y < gif.height; ++y) {
            for (int x = 0; x < settings.width; ++x)
                ASSERT_EQ(frame[static_cast<std::size_t>(y) * gif.width + x], 0xFFFFFFFFu) << x << "," << y;
        }
    }
}

TEST(AnimatedGif, DrawnAtThePixelRatio)
{
    DiagramSettings settings = SmallDiagram();
    settings.pixelRatio = 1.5;
    const Decoded gif = Decode(AnimatedGif(kSeriesRl, settings, nullptr, 2));
    EXPECT_EQ(gif.width, 270);
    EXPECT_EQ(gif.height, 210);
    ASSERT_EQ(gif.frames.size(), 2u);
    EXPECT_EQ(gif.frames[1], Diagram(kSeriesRl, settings, 180));
}

TEST(AnimatedGif, SameBytesEveryTimeAndAFrameThatChangesNothingStaysSmall)
{
    const DiagramSettings settings = SmallDiagram();
    const std::string first = AnimatedGif(kSeriesRl, settings, nullptr, 6);
    EXPECT_EQ(first, AnimatedGif(kSeriesRl, settings, nullptr, 6));
    // An empty table turns nothing (the instant's text is a name, left out),
    // so every frame after the first is one unchanged pixel: a few bytes each.
    const std::string still = AnimatedGif(VectorTable{}, settings, nullptr, 4);
    const std::string single = AnimatedGif(VectorTable{}, settings, nullptr, 1);
    const Decoded gif = Decode(still);
    ASSERT_EQ(gif.frames.size(), 4u);
    EXPECT_EQ(gif.frames[3], Diagram(VectorTable{}, settings, 0));
    EXPECT_LE(still.size() - single.size(), 3u * 30u);
}

TEST(AnimatedGif, FrameCountsOutOfRangeAreRefusedAndDelaysFollowTheCount)
{
    const DiagramSettings settings = SmallDiagram();
    for (int frames : {0, -1, kMaxAnimationFrames + 1})
        EXPECT_THROW(AnimatedGif(kSeriesRl, settings, nullptr, frames), std::invalid_argument) << frames;
    const struct
    {
        int frames, delay;
    } cases[] = {{1, 400}, {72, 6}, {300, 2}};
    for (const auto &c : cases) {
        DiagramSettings tiny = settings;
        tiny.width = 20;
        tiny.height = 20;
        const Decoded gif = Decode(AnimatedGif(kSeriesRl, tiny, nullptr, c.frames));
        ASSERT_EQ(gif.delays.size(), static_cast<std::size_t>(c.frames));
        EXPECT_EQ(gif.delays.front(), c.delay) << c.frames;
        EXPECT_EQ(gif.frames.front(), Diagram(kSeriesRl, tiny, 0));
    }
}

} // namespace
} // namespace fazorys
