#pragma once

#include "model/vector_table.h"
#include "view/canvas.h"
#include "view/diagram/diagram_renderer.h"
#include "view/raster/label_raster_canvas.h"
#include "view/waveform/waveform_renderer.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace fazorys {

// The number of frames an animation may have: one to 3600 (a tenth of a
// degree apart), 72 (5 degrees apart) unless asked otherwise.
inline constexpr int kMinAnimationFrames = 1;
inline constexpr int kMaxAnimationFrames = 3600;
inline constexpr int kDefaultAnimationFrames = 72;

// One turn of the animation lasts this long up to kMaxFramesInATurn frames;
// above, every frame lasts kMinFrameCentiseconds (a turn lasts N / 50 s).
inline constexpr int kAnimationTurnCentiseconds = 400;
inline constexpr int kMinFrameCentiseconds = 2;
inline constexpr int kMaxFramesInATurn = kAnimationTurnCentiseconds / kMinFrameCentiseconds;

// The delay of frame `index` of `frames`, in centiseconds: the turn's 400 cs
// spread so that the first i frames last floor(400 i / N) cs together; 2 cs
// each above 200 frames (browsers draw shorter delays slower, not faster).
int AnimationFrameDelay(int index, int frames);

// The work an animation may take: frames times device pixels per frame (3600
// frames of the default diagram with the waveforms beside it fit).
inline constexpr std::uint64_t kMaxAnimationWork = 8'000'000'000;

// The rasterizer's pixels of a frame leave its names (CanvasLabel, in the
// frame's device pixels) out: they are drawn by each front end's own fonts,
// as in its PNG, through a FrameLabelPainter.
// Paints a frame's names over its pixels (0xFFRRGGBB, rows `stride` words
// apart, width x height), as the front end paints them on its pictures.
using FrameLabelPainter = std::function<void(std::uint32_t *pixels, std::ptrdiff_t stride, int width, int height,
                                             const std::vector<CanvasLabel> &labels)>;

// The size of a frame: the diagram at its pixel ratio, and with waveforms the
// waveforms at theirs to its right, the taller of the two giving the height.
struct FrameSize
{
    int width, height;
};
FrameSize AnimationFrameSize(const DiagramSettings &diagram, const WaveformSettings *waveforms);

// Whether `frames` frames of that size stay within kMaxAnimationWork.
bool AnimationWorkFits(int frames, const DiagramSettings &diagram, const WaveformSettings *waveforms);

// The largest pixel ratio from 1 up to `wanted` (given to the diagram and the
// waveforms alike) at which `frames` frames fit kMaxAnimationWork; 1 when
// none does (AnimatedGif then refuses).
double AnimationPixelRatioWithin(int frames, DiagramSettings diagram, const WaveformSettings *waveforms,
                                 double wanted);

// What a front end's GIF shows unless told otherwise: one turn in `frames`
// frames (kDefaultAnimationFrames), the diagram as painted and, when the
// waveforms are shown, the waveforms beside it, both at `pixelRatio` lowered
// where the frames' work would pass kMaxAnimationWork
// (AnimationPixelRatioWithin).
struct AnimationChoice
{
    int frames;
    DiagramSettings diagram;
    std::optional<WaveformSettings> waveforms;

    const WaveformSettings *beside() const { return waveforms ? &*waveforms : nullptr; }
};
AnimationChoice ChooseAnimation(const DiagramSettings &diagram, const WaveformSettings *shownWaveforms,
                                double pixelRatio, int frames = kDefaultAnimationFrames);

// Takes the GIF's bytes as they are formed; false stops the export.
using GifByteSink = std::function<bool(const unsigned char *bytes, std::size_t count)>;

// Draws frame `index` of `frames` into `pixels` (rows `stride` words apart,
// the frame's size): white, the diagram at the top left turned by
// 360 * index / frames degrees with the instant shown, and the waveforms at
// the same instant beside it. A repaint that stops at an error leaves what it
// drew, as an exported picture does. Returns the names drawn.
std::vector<CanvasLabel> DrawAnimationFrame(const VectorTable &table, const DiagramSettings &diagram,
                                           const WaveformSettings *waveforms, int index, int frames,
                                           std::uint32_t *pixels, std::ptrdiff_t stride);

// An animated GIF of one turn of the diagram (and, when given, the waveforms
// beside it) in `frames` frames, looping forever, delayed by
// AnimationFrameDelay.
// One palette serves every frame: the colours the frames use, exactly when
// there are at most 256 of them, else 255 of them (the first frame's before
// the others', the most used first) with every other colour drawn as the
// nearest of them. Each frame after the first holds only
// the box of pixels that changed. `paintLabels`, when given, paints each
// frame's names after the rasterizer and before the colours are counted;
// without it the frames hold no names. The bytes depend on nothing but the
// arguments (and the painter's pixels), in every build. Throws
// std::invalid_argument for a count of frames out of range or work beyond
// kMaxAnimationWork (before drawing anything), std::runtime_error when the
// sink refuses bytes, and std::bad_alloc when the frames do not fit in memory.
// The bytes go to `sink` as they are formed: the memory taken grows with the
// number of frames only by each frame's box (16 bytes, 57 KB at 3600 frames).
void WriteAnimatedGif(const VectorTable &table, const DiagramSettings &diagram, const WaveformSettings *waveforms,
                      int frames, const GifByteSink &sink, const FrameLabelPainter &paintLabels = {});

// The same GIF whole, in memory.
std::string AnimatedGif(const VectorTable &table, const DiagramSettings &diagram, const WaveformSettings *waveforms,
                        int frames, const FrameLabelPainter &paintLabels = {});

} // namespace fazorys
