#pragma once

#include "model/vector_table.h"
#include "view/canvas.h"
#include "view/diagram/diagram_renderer.h"
#include "view/waveform/waveform_renderer.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fazorys {

// The number of frames an animation may have: one to 3600 (a tenth of a
// degree apart), 72 (5 degrees apart) unless asked otherwise.
inline constexpr int kMinAnimationFrames = 1;
inline constexpr int kMaxAnimationFrames = 3600;
inline constexpr int kDefaultAnimationFrames = 72;

// One turn of the animation lasts this long, whatever the number of frames.
inline constexpr int kAnimationTurnCentiseconds = 400;

// A name a renderer asked to draw on a frame, in the frame's device pixels.
// A frame holds the rasterizer's pixels alone: names are drawn by each front
// end's own fonts, which differ between the desktop and the browser, and an
// animation is the same file from every front end.
struct FrameLabel
{
    int x, y, width, height;
    std::string text;
    PenColor color;
};

// The size of a frame: the diagram at its pixel ratio, and with waveforms the
// waveforms at theirs to its right, the taller of the two giving the height.
struct FrameSize
{
    int width, height;
};
FrameSize AnimationFrameSize(const DiagramSettings &diagram, const WaveformSettings *waveforms);

// Draws frame `index` of `frames` into `pixels` (rows `stride` words apart,
// the frame's size): white, the diagram at the top left turned by
// 360 * index / frames degrees with the instant shown, and the waveforms at
// the same instant beside it. A repaint that stops at an error leaves what it
// drew, as an exported picture does. Returns the names drawn.
std::vector<FrameLabel> DrawAnimationFrame(const VectorTable &table, const DiagramSettings &diagram,
                                           const WaveformSettings *waveforms, int index, int frames,
                                           std::uint32_t *pixels, std::ptrdiff_t stride);

// An animated GIF of one turn of the diagram (and, when given, the waveforms
// beside it) in `frames` frames, looping forever, one turn in 4 seconds.
// One palette serves every frame: the colours the frames use, exactly when
// there are at most 256 of them, else the 256 most used with every other
// colour drawn as the nearest of them. Each frame after the first holds only
// the box of pixels that changed. The bytes depend on nothing but the
// arguments, in every build. Throws std::invalid_argument for a count of
// frames out of range.
std::string AnimatedGif(const VectorTable &table, const DiagramSettings &diagram, const WaveformSettings *waveforms,
                        int frames);

} // namespace fazorys
