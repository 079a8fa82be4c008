/*
 * Decodes a GIF held in memory into full-size frames that tests can compare pixel by pixel.
 * DecodeGif lets giflib pull the bytes through ReadGifBytes, then paints each image's own
 * rectangle over one canvas and stores a copy of it per frame. What giflib cannot open or read
 * throws, while a broken expectation about the palette or the rectangles is reported as a test
 * failure and decoding goes on.
 */
#pragma once

// An animated GIF read back with giflib's decoder, its frames put together
// as a viewer shows them.

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace fazorys::testing_support {

struct DecodedGif
{
    int width = 0, height = 0;
    std::vector<std::vector<std::uint32_t>> frames; // 0xFFRRGGBB, as a viewer shows each
    std::vector<int> delays;
    std::vector<int> disposals;
    std::vector<int> transparent; // each frame's transparent entry, or -1
    struct Box
    {
        int left, top, width, height;
    };
    std::vector<Box> boxes; // each frame's rectangle of pixels in the file
    bool loopsForever = false;
};

// The read position giflib's callback works from; it reaches the callback through UserData and
// does not own the bytes.
struct GifReader
{
    const std::string *bytes;
    std::size_t at = 0;
};

inline int ReadGifBytes(GifFileType *gif, GifByteType *into, int count)
{
    auto *reader = static_cast<GifReader *>(gif->UserData);
    // Near the end fewer bytes are left than asked for; the short count returned is how giflib
    // learns that the data ran out.
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(count), reader->bytes->size() - reader->at);
    std::memcpy(into, reader->bytes->data() + reader->at, n);
    reader->at += n;
    return static_cast<int>(n);
}

inline DecodedGif DecodeGif(const std::string &bytes)
{
    GifReader reader{&bytes};
    int error = 0;
    GifFileType *gif = DGifOpen(&reader, ReadGifBytes, &error);
    if (!gif)
        throw std::runtime_error("DGifOpen failed");
    // Closes the decoder on every way out, the throws below included. It is declared after the
    // reader, so it is destroyed first, while the reader still exists.
    std::unique_ptr<GifFileType, void (*)(GifFileType *)> closer(gif, [](GifFileType *g) {
        int e = 0;
        DGifCloseFile(g, &e);
    });
    if (DGifSlurp(gif) != GIF_OK)
        throw std::runtime_error("DGifSlurp failed");
    DecodedGif out;
    out.width = gif->SWidth;
    out.height = gif->SHeight;
    EXPECT_NE(gif->SColorMap, nullptr);
    // Starts with alpha 0, so a pixel no frame has painted stays 0 and differs from painted black,
    // 0xFF000000. It is not cleared between frames.
    std::vector<std::uint32_t> shown(static_cast<std::size_t>(out.width) * out.height, 0);
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage &image = gif->SavedImages[i];
        EXPECT_EQ(image.ImageDesc.ColorMap, nullptr) << "one palette for every frame";
        GraphicsControlBlock control{};
        EXPECT_EQ(DGifSavedExtensionToGCB(gif, i, &control), GIF_OK);
        out.delays.push_back(control.DelayTime);
        out.disposals.push_back(control.DisposalMode);
        out.transparent.push_back(control.TransparentColor);
        const GifImageDesc &d = image.ImageDesc;
        out.boxes.push_back({d.Left, d.Top, d.Width, d.Height});
        EXPECT_LE(d.Left + d.Width, out.width);
        EXPECT_LE(d.Top + d.Height, out.height);
        for (int y = 0; y < d.Height; ++y) {
            for (int x = 0; x < d.Width; ++x) {
                const int index = image.RasterBits[y * d.Width + x];
                // Without a transparent entry TransparentColor is -1, which no index from 0 to 255
                // equals, so every pixel is painted.
                if (index == control.TransparentColor)
                    continue; // the frame before shows through
                const GifColorType c = gif->SColorMap->Colors[index];
                // Moves a pixel from its box to the canvas: with width 10, Top 2 and Left 3, the
                // box's pixel (1, 1) lands at (2 + 1) * 10 + 3 + 1 = 34.
                shown[static_cast<std::size_t>(d.Top + y) * out.width + d.Left + x] =
                    0xFF000000u | (std::uint32_t{c.Red} << 16) | (std::uint32_t{c.Green} << 8) | c.Blue;
            }
        }
        out.frames.push_back(shown);
        // The loop extension is a pair of blocks, the application name and then its data, so
        // neighbours are examined together. Data 1, 0, 0 is the sub-block id 1 followed by a
        // 16-bit repeat count of 0, which means endless.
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

} // namespace fazorys::testing_support
