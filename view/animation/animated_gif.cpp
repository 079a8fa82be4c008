/*
 * Draws a phasor diagram, with waveforms beside it if given, at successive angles and packs one
 * turn into an animated GIF held in a string. AnimatedGif checks the frame count, then draws the
 * frames twice through DrawAnimationFrame: the first pass feeds Palette::Count, and after Settle
 * the second turns pixels into palette entries and writes them with giflib. FrameCanvas passes
 * lines on to the rasterizer and gathers names as labels, which AnimatedGif drops. Encoder errors
 * go to GifFailed, which throws, while unique_ptr deleters release giflib's objects.
 */
#include "view/animation/animated_gif.h"

#include "text/errors.h"
#include "view/raster/raster_canvas.h"
#include "view/scaled_canvas.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <memory>
#include <stdexcept>
#include <unordered_map>
#include <utility>

namespace fazorys {

namespace {

// The rasterizer's canvas, keeping the names asked for in the frame's pixels.
class FrameCanvas final : public Canvas
{
public:
    // Starting the raster `left` words into each row lets a renderer draw from x = 0 in its own
    // part of the frame. The stride stays that of the whole frame.
    FrameCanvas(std::uint32_t *bits, int left, int width, int height, std::ptrdiff_t stride,
                std::vector<FrameLabel> &labels)
        : m_raster(bits + left, width, height, stride)
        , m_left(left)
        , m_labels(labels)
    {
    }

    void SetPenColor(PenColor color) override { m_raster.SetPenColor(color); }
    void SetPenWidth(int width) override { m_raster.SetPenWidth(width); }
    void MoveTo(int x, int y) override { m_raster.MoveTo(x, y); }
    void LineTo(int x, int y) override { m_raster.LineTo(x, y); }
    void Rectangle(int x1, int y1, int x2, int y2) override { m_raster.Rectangle(x1, y1, x2, y2); }
    void PolylineTo(const CanvasPoint *points, std::size_t count) override { m_raster.PolylineTo(points, count); }
    void DrawLabel(int x, int y, int width, int height, std::string_view text, PenColor color) override
    {
        // The raster is already shifted, but a label is kept in frame coordinates: with m_left
        // 600, a name at x 10 is stored at 610. Both parts start at the top, so y needs no shift.
        m_labels.push_back({x + m_left, y, width, height, std::string(text), color});
    }

private:
    RasterCanvas m_raster;
    int m_left;
    std::vector<FrameLabel> &m_labels;
};

double FrameDegrees(int index, int frames)
{
    // The index stays below `frames`, so the last frame stops one step short of the full turn and
    // the loop does not show the same angle twice: of 72 frames, number 71 is at 355 degrees.
    return 360.0 * index / frames;
}

// A palette of at most 256 colours (0xFFRRGGBB) and the index of each colour
// the frames use.
class Palette
{
public:
    void Count(const std::uint32_t *row, int width)
    {
        // Pixels are counted in runs, so a row of one colour costs a single map update instead of
        // one per pixel. Reading row[0] needs a width of at least 1, which AnimationFrameSize
        // ensures.
        std::uint32_t last = row[0];
        std::uint64_t run = 0;
        for (int x = 0; x < width; ++x) {
            if (row[x] != last) {
                m_uses[last] += run;
                last = row[x];
                run = 0;
            }
            ++run;
        }
        // The loop adds a run only when the colour changes, so the run that reaches the row's end
        // is added here.
        m_uses[last] += run;
    }

    // Forms the palette: every colour, in the order of their values, when
    // they fit; else the most used (equal uses: the smaller value first).
    void Settle()
    {
        std::vector<std::pair<std::uint32_t, std::uint64_t>> colours(m_uses.begin(), m_uses.end());
        // Each colour occurs once as a key, so this order is complete and hides the unordered
        // map's own order, which may differ between builds.
        std::sort(colours.begin(), colours.end());
        if (colours.size() > 256) {
            // Being stable, this sort leaves equally used colours in the value order of the sort
            // before it, which decides who stays at the cut of 256.
            std::stable_sort(colours.begin(), colours.end(),
                             [](const auto &a, const auto &b) { return a.second > b.second; });
            colours.resize(256);
            std::sort(colours.begin(), colours.end());
        }
        for (const auto &colour : colours) {
            m_index[colour.first] = static_cast<GifByteType>(m_colours.size());
            m_colours.push_back(colour.first);
        }
    }

    const std::vector<std::uint32_t> &colours() const { return m_colours; }

    // The entry of a colour: its own, or the nearest (the first of equals).
    GifByteType IndexOf(std::uint32_t colour)
    {
        // A colour is missing here only when Settle had to drop some; with 256 colours or fewer,
        // each counted one finds its own entry.
        const auto found = m_index.find(colour);
        if (found != m_index.end())
            return found->second;
        const auto channel = [](std::uint32_t c, int shift) { return static_cast<int>((c >> shift) & 0xFF); };
        long best = -1;
        GifByteType bestIndex = 0;
        for (std::size_t i = 0; i < m_colours.size(); ++i) {
            // The distance is the sum of squared channel differences, the top byte left out:
            // 0xFF102030 and 0xFF112032 are 1 + 0 + 4 = 5 apart.
            long distance = 0;
            for (int shift : {16, 8, 0}) {
                const long d = channel(colour, shift) - channel(m_colours[i], shift);
                distance += d * d;
            }
            if (best < 0 || distance < best) {
                best = distance;
                bestIndex = static_cast<GifByteType>(i);
            }
        }
        // The match is remembered, so the search through the palette runs once for each dropped
        // colour, not for each pixel.
        m_index.emplace(colour, bestIndex);
        return bestIndex;
    }

private:
    std::unordered_map<std::uint32_t, std::uint64_t> m_uses;
    std::unordered_map<std::uint32_t, GifByteType> m_index;
    std::vector<std::uint32_t> m_colours;
};

int WriteToString(GifFileType *gif, const GifByteType *bytes, int count)
{
    // UserData is the string given to EGifOpen. Returning the full count tells giflib that the
    // write succeeded.
    static_cast<std::string *>(gif->UserData)->append(reinterpret_cast<const char *>(bytes), count);
    return count;
}

[[noreturn]] void GifFailed(int error)
{
    // GifErrorString returns null for a code it does not know, and a null pointer must not be
    // added to a std::string.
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

std::vector<FrameLabel> DrawAnimationFrame(const VectorTable &table, const DiagramSettings &diagram,
                                           const WaveformSettings *waveforms, int index, int frames,
                                           std::uint32_t *pixels, std::ptrdiff_t stride)
{
    const FrameSize size = AnimationFrameSize(diagram, waveforms);
    // Only size.width words of each row are filled; when the stride is larger, the words between
    // rows stay as they were.
    for (int y = 0; y < size.height; ++y)
        std::fill_n(pixels + y * stride, size.width, 0xFFFFFFFFu);
    const PhaseView phase{true, FrameDegrees(index, frames)};
    std::vector<FrameLabel> labels;
    DiagramSettings turned = diagram;
    turned.phase = phase;
    const int diagramWidth = ScaledPixels(diagram.width, diagram.pixelRatio);
    {
        FrameCanvas canvas(pixels, 0, diagramWidth, ScaledPixels(diagram.height, diagram.pixelRatio), stride, labels);
        // The repaint needs somewhere to put its listing, which is not used for a frame.
        std::vector<std::string> listing;
        try {
            RedrawDiagram(table, turned, canvas, listing);
        } catch (const FazorysError &) {
            // The picture of a repaint that stopped.
        }
    }
    if (waveforms) {
        WaveformSettings at = *waveforms;
        at.phase = phase;
        FrameCanvas canvas(pixels, diagramWidth, ScaledPixels(at.width, at.pixelRatio),
                           ScaledPixels(at.height, at.pixelRatio), stride, labels);
        // It has its own try block, so the waveforms are drawn even when the diagram's repaint
        // stopped.
        try {
            RedrawWaveforms(table, at, canvas);
        } catch (const FazorysError &) {
            // The partial picture, as an exported one.
        }
    }
    return labels;
}

std::string AnimatedGif(const VectorTable &table, const DiagramSettings &diagram, const WaveformSettings *waveforms,
                        int frames)
{
    if (frames < kMinAnimationFrames || frames > kMaxAnimationFrames)
        throw std::invalid_argument("the number of frames must be 1 to 3600");
    const FrameSize size = AnimationFrameSize(diagram, waveforms);
    // Both factors are widened before the product, which could otherwise overflow an int.
    const std::size_t count = static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height);
    std::vector<std::uint32_t> frame(count), previous(count);
    const auto draw = [&](int index, std::vector<std::uint32_t> &into) {
        DrawAnimationFrame(table, diagram, waveforms, index, frames, into.data(), size.width);
    };

    // Two passes: the colours of every frame first (one palette precedes the
    // frames in the file), then the frames, drawn again rather than kept.
    Palette palette;
    for (int index = 0; index < frames; ++index) {
        draw(index, frame);
        for (int y = 0; y < size.height; ++y)
            palette.Count(frame.data() + static_cast<std::size_t>(y) * size.width, size.width);
    }
    palette.Settle();

    // Declared before `gif`, so it is destroyed after it: closing the encoder during an exception
    // still writes into this string.
    std::string bytes;
    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(EGifOpen(&bytes, WriteToString, &error));
    if (!gif)
        GifFailed(error);
    // The control and loop extensions belong to GIF89a. The version goes out with the screen
    // descriptor, so it must be set before that.
    EGifSetGifVersion(gif.get(), true);
    // A frame after the first leaves the pixels that did not change
    // transparent, which compress to almost nothing, when an entry is free
    // for that.
    const int colourCount = static_cast<int>(palette.colours().size());
    const int transparent = colourCount < 256 ? colourCount : NO_TRANSPARENT_COLOR;
    // A colour table has a power of two entries, at least two.
    int bits = 1;
    // With 12 colours the transparent entry is number 12, so 13 entries are needed and bits stops
    // at 4, a table of 16.
    while ((1 << bits) < colourCount + (transparent >= 0 ? 1 : 0))
        ++bits;
    std::unique_ptr<ColorMapObject, MapFreer> map(GifMakeMapObject(1 << bits, nullptr));
    if (!map)
        GifFailed(E_GIF_ERR_NOT_ENOUGH_MEM);
    for (std::size_t i = 0; i < palette.colours().size(); ++i) {
        const std::uint32_t c = palette.colours()[i];
        // Each cast keeps the low byte alone: 0xFF102030 >> 16 is 0xFF10, which becomes red 0x10.
        map->Colors[i] = {static_cast<GifByteType>(c >> 16), static_cast<GifByteType>(c >> 8),
                          static_cast<GifByteType>(c)};
    }
    if (EGifPutScreenDesc(gif.get(), size.width, size.height, 8, 0, map.get()) == GIF_ERROR)
        GifFailed(gif->Error);
    // Loop forever: the NETSCAPE2.0 block with a count of 0.
    static const GifByteType kLoopName[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    static const GifByteType kLoopForever[] = {1, 0, 0};
    if (EGifPutExtensionLeader(gif.get(), APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
        EGifPutExtensionBlock(gif.get(), sizeof kLoopName, kLoopName) == GIF_ERROR ||
        EGifPutExtensionBlock(gif.get(), sizeof kLoopForever, kLoopForever) == GIF_ERROR ||
        EGifPutExtensionTrailer(gif.get()) == GIF_ERROR)
        GifFailed(gif->Error);

    GraphicsControlBlock control{};
    // Leaving each frame in place is what lets later ones store just a box and transparent pixels.
    control.DisposalMode = DISPOSE_DO_NOT;
    control.UserInputFlag = false;
    // Browsers draw delays below 2 centiseconds slower, not faster.
    control.DelayTime = std::max(2, (kAnimationTurnCentiseconds + frames / 2) / frames);
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType firstControl[4], laterControl[4];
    EGifGCBToExtension(&control, firstControl);
    control.TransparentColor = transparent;
    EGifGCBToExtension(&control, laterControl);

    std::vector<GifByteType> line(static_cast<std::size_t>(size.width));
    for (int index = 0; index < frames; ++index) {
        draw(index, frame);
        // A frame after the first holds the box of the pixels that changed
        // (one pixel when none did); the rest stays from the frame before.
        int left = 0, top = 0, right = size.width - 1, bottom = size.height - 1;
        if (index > 0) {
            // The box starts inside out, so the first changed row sets all its sides, and a right
            // side still at -1 means that nothing changed.
            left = size.width, top = size.height, right = -1, bottom = -1;
            for (int y = 0; y < size.height; ++y) {
                const std::uint32_t *now = frame.data() + static_cast<std::size_t>(y) * size.width;
                const std::uint32_t *before = previous.data() + static_cast<std::size_t>(y) * size.width;
                int first = 0;
                while (first < size.width && now[first] == before[first])
                    ++first;
                if (first == size.width)
                    continue;
                int last = size.width - 1;
                // No bound is needed, as the scan from the left has found a differing pixel at
                // which this one must stop.
                while (now[last] == before[last])
                    --last;
                left = std::min(left, first);
                right = std::max(right, last);
                top = std::min(top, y);
                bottom = y;
            }
            if (right < 0)
                left = top = right = bottom = 0;
        }
        const int width = right - left + 1;
        // The control block applies to the image after it, so it is written first. An unchanged
        // frame still gets one, with a one-pixel image, and so keeps its share of the time.
        if (EGifPutExtension(gif.get(), GRAPHICS_EXT_FUNC_CODE, 4, index == 0 ? firstControl : laterControl) ==
                GIF_ERROR ||
            EGifPutImageDesc(gif.get(), left, top, width, bottom - top + 1, false, nullptr) == GIF_ERROR)
            GifFailed(gif->Error);
        for (int y = top; y <= bottom; ++y) {
            const std::uint32_t *row = frame.data() + static_cast<std::size_t>(y) * size.width + left;
            const std::uint32_t *before = previous.data() + static_cast<std::size_t>(y) * size.width + left;
            for (int x = 0; x < width; ++x) {
                // Without a free entry, unchanged pixels inside the box are written again in their
                // own colours.
                line[static_cast<std::size_t>(x)] = index > 0 && transparent >= 0 && row[x] == before[x]
                    ? static_cast<GifByteType>(transparent)
                    : palette.IndexOf(row[x]);
            }
            if (EGifPutLine(gif.get(), line.data(), width) == GIF_ERROR)
                GifFailed(gif->Error);
        }
        // The frame just written becomes the one to compare with; the older buffer is fully
        // overwritten by the next draw.
        std::swap(frame, previous);
    }
    // Closing writes the end of the file and can fail, so it is done by hand. Releasing first
    // prevents a second close, and the error comes through `error` because the GIF object is gone
    // by then.
    GifFileType *open = gif.release();
    if (EGifCloseFile(open, &error) == GIF_ERROR)
        GifFailed(error);
    return bytes;
}

} // namespace fazorys
