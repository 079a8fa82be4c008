#include "view/animation/animated_gif.h"

#include "text/errors.h"
#include "view/animation/gif_lzw.h"
#include "view/animation/gif_palette.h"
#include "view/scaled_canvas.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <stdexcept>
#include <utility>

namespace fazorys {

namespace {

double FrameDegrees(int index, int frames)
{
    // The index stays below `frames`, so the last frame stops one step short of the full turn and
    // the loop does not show the same angle twice: of 72 frames, number 71 is at 355 degrees.
    return 360.0 * index / frames;
}

// The first and last columns where two rows differ, or false when they do
// not. Blocks of 16 pixels are compared four at a time, in vector registers
// (GCC's and Clang's vector types: SSE2 on the desktop, scalar words or
// WebAssembly's SIMD in the page).
bool ChangedColumns(const std::uint32_t *now, const std::uint32_t *before, int width, int &first, int &last)
{
    constexpr int kBlock = 16;
    using Four = std::uint32_t __attribute__((vector_size(16)));
    const auto differs = [&](int from) {
        Four difference{};
        for (int k = 0; k < kBlock; k += 4) {
            Four a, b;
            std::memcpy(&a, now + from + k, sizeof a);
            std::memcpy(&b, before + from + k, sizeof b);
            difference |= a ^ b;
        }
        return (difference[0] | difference[1] | difference[2] | difference[3]) != 0;
    };
    first = 0;
    while (first + kBlock <= width && !differs(first))
        first += kBlock;
    while (first < width && now[first] == before[first])
        ++first;
    if (first == width)
        return false;
    last = width - 1;
    while (last - kBlock + 1 > first && !differs(last - kBlock + 1))
        last -= kBlock;
    while (now[last] == before[last])
        --last;
    return true;
}

// The sink giflib writes through; what the sink throws is kept (giflib is C:
// nothing may be thrown through it) and thrown again once giflib returned.
struct SinkCall
{
    const GifByteSink &sink;
    std::exception_ptr thrown;
};

int WriteToSink(GifFileType *gif, const GifByteType *bytes, int count)
{
    SinkCall &call = *static_cast<SinkCall *>(gif->UserData);
    if (call.thrown)
        return 0;
    try {
        return count <= 0 || call.sink(bytes, static_cast<std::size_t>(count)) ? count : 0;
    } catch (...) {
        call.thrown = std::current_exception();
        return 0;
    }
}

[[noreturn]] void GifFailed(int error, const SinkCall *call = nullptr)
{
    if (call && call->thrown)
        std::rethrow_exception(call->thrown);
    const char *text = GifErrorString(error);
    throw std::runtime_error(std::string("GIF: ") + (text ? text : "encoder error"));
}

struct GifCloser
{
    void operator()(GifFileType *gif) const
    {
        int error = 0;
        // This runs only when an exception leaves AnimatedGif, since the normal path releases the
        // pointer first. The result is ignored because an error is already on its way.
        EGifCloseFile(gif, &error);
    }
};

struct MapFreer
{
    void operator()(ColorMapObject *map) const { GifFreeMapObject(map); }
};

} // namespace

FrameSize AnimationFrameSize(const DiagramSettings &diagram, const WaveformSettings *waveforms)
{
    FrameSize size{std::max(1, ScaledPixels(diagram.width, diagram.pixelRatio)),
                   std::max(1, ScaledPixels(diagram.height, diagram.pixelRatio))};
    if (waveforms) {
        size.width += std::max(0, ScaledPixels(waveforms->width, waveforms->pixelRatio));
        size.height = std::max(size.height, ScaledPixels(waveforms->height, waveforms->pixelRatio));
    }
    return size;
}

std::vector<CanvasLabel> DrawAnimationFrame(const VectorTable &table, const DiagramSettings &diagram,
                                           const WaveformSettings *waveforms, int index, int frames,
                                           std::uint32_t *pixels, std::ptrdiff_t stride)
{
    const FrameSize size = AnimationFrameSize(diagram, waveforms);
    // White where neither picture reaches; each canvas whitens its own part
    // as it writes its rows.
    const auto whiten = [&](int left, int width, int fromRow) {
        for (int y = std::max(fromRow, 0); y < size.height; ++y)
            std::fill_n(pixels + y * stride + left, width, 0xFFFFFFFFu);
    };
    const PhaseView phase{true, FrameDegrees(index, frames)};
    DiagramSettings turned = diagram;
    turned.phase = phase;
    const int diagramWidth = ScaledPixels(diagram.width, diagram.pixelRatio);
    const int diagramHeight = ScaledPixels(diagram.height, diagram.pixelRatio);
    whiten(0, diagramWidth, diagramHeight);
    LabelRasterCanvas canvas(pixels, diagramWidth, diagramHeight, stride);
    canvas.Fill(0xFFFFFFFFu);
    std::vector<std::string> listing;
    try {
        RedrawDiagram(table, turned, canvas, listing);
    } catch (const FazorysError &) {
        // The picture of a repaint that stopped.
    }
    canvas.Flush();
    std::vector<CanvasLabel> labels = canvas.TakeLabels();
    if (waveforms) {
        WaveformSettings at = *waveforms;
        at.phase = phase;
        const int width = ScaledPixels(at.width, at.pixelRatio), height = ScaledPixels(at.height, at.pixelRatio);
        whiten(diagramWidth, width, height);
        LabelRasterCanvas beside(pixels + diagramWidth, width, height, stride, diagramWidth);
        beside.Fill(0xFFFFFFFFu);
        try {
            RedrawWaveforms(table, at, beside);
        } catch (const FazorysError &) {
            // The partial picture, as an exported one.
        }
        beside.Flush();
        for (CanvasLabel &label : beside.TakeLabels())
            labels.push_back(std::move(label));
    }
    return labels;
}

int AnimationFrameDelay(int index, int frames)
{
    if (frames > kMaxFramesInATurn)
        return kMinFrameCentiseconds;
    const auto upTo = [&](int i) { return static_cast<long long>(kAnimationTurnCentiseconds) * i / frames; };
    return static_cast<int>(upTo(index + 1) - upTo(index));
}

bool AnimationWorkFits(int frames, const DiagramSettings &diagram, const WaveformSettings *waveforms)
{
    const FrameSize size = AnimationFrameSize(diagram, waveforms);
    return static_cast<std::uint64_t>(std::max(frames, 0)) * static_cast<std::uint64_t>(size.width) *
               static_cast<std::uint64_t>(size.height) <=
        kMaxAnimationWork;
}

double AnimationPixelRatioWithin(int frames, DiagramSettings diagram, const WaveformSettings *waveforms,
                                 double wanted)
{
    std::optional<WaveformSettings> beside;
    if (waveforms)
        beside = *waveforms;
    const auto fits = [&](double ratio) {
        diagram.pixelRatio = ratio;
        if (beside)
            beside->pixelRatio = ratio;
        return AnimationWorkFits(frames, diagram, beside ? &*beside : nullptr);
    };
    if (!(wanted > 1) || fits(wanted))
        return std::max(1.0, wanted);
    if (!fits(1))
        return 1;
    // The work grows with the ratio: the largest that fits, to a millionth.
    double low = 1, high = wanted;
    while (high - low > 1e-6) {
        const double middle = (low + high) / 2;
        (fits(middle) ? low : high) = middle;
    }
    return low;
}

AnimationChoice ChooseAnimation(const DiagramSettings &diagram, const WaveformSettings *shownWaveforms,
                                double pixelRatio, int frames)
{
    AnimationChoice choice{frames, diagram, std::nullopt};
    if (shownWaveforms)
        choice.waveforms = *shownWaveforms;
    const double ratio = AnimationPixelRatioWithin(frames, diagram, shownWaveforms, pixelRatio);
    choice.diagram.pixelRatio = ratio;
    if (choice.waveforms)
        choice.waveforms->pixelRatio = ratio;
    return choice;
}

void WriteAnimatedGif(const VectorTable &table, const DiagramSettings &diagram, const WaveformSettings *waveforms,
                      int frames, const GifByteSink &sink, const FrameLabelPainter &paintLabels)
{
    if (frames < kMinAnimationFrames || frames > kMaxAnimationFrames)
        throw std::invalid_argument("the number of frames must be 1 to 3600");
    // Each picture at least a pixel, as an exported picture.
    const auto refuseEmpty = [](int logicalWidth, int logicalHeight, double ratio) {
        const int width = ScaledPixels(logicalWidth, ratio), height = ScaledPixels(logicalHeight, ratio);
        if (width < 1 || height < 1)
            throw std::invalid_argument("the image size must be at least 1x1 pixels (got " + std::to_string(width) +
                                        "x" + std::to_string(height) + ").");
    };
    refuseEmpty(diagram.width, diagram.height, diagram.pixelRatio);
    if (waveforms)
        refuseEmpty(waveforms->width, waveforms->height, waveforms->pixelRatio);
    if (!AnimationWorkFits(frames, diagram, waveforms))
        throw std::invalid_argument("frames times device pixels per frame must be at most 8e9");
    const FrameSize size = AnimationFrameSize(diagram, waveforms);
    const std::size_t count = static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height);
    std::vector<std::uint32_t> frame(count), previous(count);
    const auto draw = [&](int index, std::vector<std::uint32_t> &into) {
        const std::vector<CanvasLabel> labels =
            DrawAnimationFrame(table, diagram, waveforms, index, frames, into.data(), size.width);
        if (paintLabels)
            paintLabels(into.data(), size.width, size.width, size.height, labels);
    };

    // Two passes: the colours of every frame first (one palette precedes the
    // frames in the file), then the frames, drawn (and named) again rather
    // than kept: a turn of large frames would not fit in memory.
    // A frame's colours are counted where it differs from the frame before.
    // Each frame's box of changed pixels is kept from the first pass (16
    // bytes a frame): the second compares only the rows and columns inside.
    struct Box
    {
        int left, top, right, bottom;
    };
    std::vector<Box> boxes(static_cast<std::size_t>(frames), Box{0, 0, size.width - 1, size.height - 1});
    Palette palette;
    for (int index = 0; index < frames; ++index) {
        draw(index, frame);
        Box changed{size.width, size.height, -1, -1};
        for (int y = 0; y < size.height; ++y) {
            const std::uint32_t *now = frame.data() + static_cast<std::size_t>(y) * size.width;
            const std::uint32_t *before = previous.data() + static_cast<std::size_t>(y) * size.width;
            int first = 0, last = 0;
            if (index == 0) {
                palette.CountRow(now, size.width);
            } else if (ChangedColumns(now, before, size.width, first, last)) {
                palette.CountChange(now, before, first, last);
                changed = {std::min(changed.left, first), std::min(changed.top, y), std::max(changed.right, last), y};
            }
        }
        // A frame after the first holds the box of the pixels that changed
        // (one pixel when none did); the rest stays from the frame before.
        if (index > 0)
            boxes[static_cast<std::size_t>(index)] = changed.right < 0 ? Box{0, 0, 0, 0} : changed;
        palette.EndFrame(index == 0);
        std::swap(frame, previous);
    }
    palette.Settle();

    int error = 0;
    SinkCall call{sink, nullptr};
    std::unique_ptr<GifFileType, GifCloser> gif(EGifOpen(&call, WriteToSink, &error));
    if (!gif)
        GifFailed(error, &call);
    EGifSetGifVersion(gif.get(), true);
    // A frame after the first leaves the pixels that did not change
    // transparent, which compress to almost nothing, when an entry is free
    // for that.
    const int colourCount = static_cast<int>(palette.colours().size());
    const int transparent = colourCount < 256 ? colourCount : NO_TRANSPARENT_COLOR;
    // A colour table has a power of two entries, at least two.
    int bits = 1;
    while ((1 << bits) < colourCount + (transparent >= 0 ? 1 : 0))
        ++bits;
    std::unique_ptr<ColorMapObject, MapFreer> map(GifMakeMapObject(1 << bits, nullptr));
    if (!map)
        GifFailed(E_GIF_ERR_NOT_ENOUGH_MEM);
    for (std::size_t i = 0; i < palette.colours().size(); ++i) {
        const std::uint32_t c = palette.colours()[i];
        map->Colors[i] = {static_cast<GifByteType>(c >> 16), static_cast<GifByteType>(c >> 8),
                          static_cast<GifByteType>(c)};
    }
    if (EGifPutScreenDesc(gif.get(), size.width, size.height, 8, 0, map.get()) == GIF_ERROR)
        GifFailed(gif->Error, &call);
    // Loop forever: the NETSCAPE2.0 block with a count of 0.
    static const GifByteType kLoopName[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    static const GifByteType kLoopForever[] = {1, 0, 0};
    if (EGifPutExtensionLeader(gif.get(), APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
        EGifPutExtensionBlock(gif.get(), sizeof kLoopName, kLoopName) == GIF_ERROR ||
        EGifPutExtensionBlock(gif.get(), sizeof kLoopForever, kLoopForever) == GIF_ERROR ||
        EGifPutExtensionTrailer(gif.get()) == GIF_ERROR)
        GifFailed(gif->Error, &call);

    std::vector<GifByteType> line(static_cast<std::size_t>(size.width));
    // The images' data by GifLzwEncoder, the same bytes as EGifPutLine's.
    GifLzwEncoder lzw(bits);
    for (int index = 0; index < frames; ++index) {
        draw(index, frame);
        const auto [left, top, right, bottom] = boxes[static_cast<std::size_t>(index)];
        GraphicsControlBlock control{};
        control.DisposalMode = DISPOSE_DO_NOT;
        control.UserInputFlag = false;
        control.DelayTime = AnimationFrameDelay(index, frames);
        control.TransparentColor = index == 0 ? NO_TRANSPARENT_COLOR : transparent;
        GifByteType extension[4];
        EGifGCBToExtension(&control, extension);
        const int width = right - left + 1;
        if (EGifPutExtension(gif.get(), GRAPHICS_EXT_FUNC_CODE, 4, extension) == GIF_ERROR ||
            EGifPutImageDesc(gif.get(), left, top, width, bottom - top + 1, false, nullptr) == GIF_ERROR)
            GifFailed(gif->Error, &call);
        const bool keepsUnchanged = index > 0 && transparent >= 0;
        lzw.Begin();
        for (int y = top; y <= bottom; ++y) {
            const std::uint32_t *row = frame.data() + static_cast<std::size_t>(y) * size.width;
            const std::uint32_t *before = previous.data() + static_cast<std::size_t>(y) * size.width;
            // Only the row's changed columns are looked at; the rest of the
            // box is transparent.
            int from = left, to = right;
            if (keepsUnchanged) {
                if (ChangedColumns(row + left, before + left, width, from, to))
                    from += left, to += left;
                else
                    from = right + 1, to = right;
                std::fill(line.begin(), line.begin() + width, static_cast<GifByteType>(transparent));
            }
            // Runs of one colour are the rule: its entry is looked up once a run.
            std::uint32_t lastColour = from <= to ? row[from] : 0;
            GifByteType lastIndex = from <= to ? palette.IndexOf(lastColour) : 0;
            for (int x = from; x <= to; ++x) {
                const std::uint32_t colour = row[x];
                if (keepsUnchanged && colour == before[x])
                    continue;
                if (colour != lastColour) {
                    lastColour = colour;
                    lastIndex = palette.IndexOf(colour);
                }
                line[static_cast<std::size_t>(x - left)] = lastIndex;
            }
            lzw.Put(line.data(), static_cast<std::size_t>(width));
        }
        const std::vector<std::uint8_t> &blocks = lzw.End();
        for (std::size_t at = 0; at < blocks.size(); at += blocks[at] + 1u) {
            if (EGifPutCodeNext(gif.get(), blocks.data() + at) == GIF_ERROR)
                GifFailed(gif->Error, &call);
        }
        if (EGifPutCodeNext(gif.get(), nullptr) == GIF_ERROR)
            GifFailed(gif->Error, &call);
        std::swap(frame, previous);
    }
    GifFileType *open = gif.release();
    if (EGifCloseFile(open, &error) == GIF_ERROR)
        GifFailed(error, &call);
}

std::string AnimatedGif(const VectorTable &table, const DiagramSettings &diagram, const WaveformSettings *waveforms,
                        int frames, const FrameLabelPainter &paintLabels)
{
    std::string bytes;
    WriteAnimatedGif(
        table, diagram, waveforms, frames,
        [&](const unsigned char *data, std::size_t count) {
            bytes.append(reinterpret_cast<const char *>(data), count);
            return true;
        },
        paintLabels);
    return bytes;
}

} // namespace fazorys
