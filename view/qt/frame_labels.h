#pragma once

#include "view/animation/animated_gif.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fazorys {

// Paints an animation frame's names over its pixels with PaintLabel, as a PNG
// export paints them on its image: the frame's 0xFFRRGGBB words are a
// QImage::Format_RGB32 image in place, not a copy. A FrameLabelPainter.
void PaintFrameLabels(std::uint32_t *pixels, std::ptrdiff_t stride, int width, int height,
                      const std::vector<CanvasLabel> &labels);

} // namespace fazorys
