#pragma once

#include "view/canvas.h"
#include "view/image_format.h"

#include <QString>

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

namespace fazorys {

// The format named by the path's ending (.png, .svg, .pdf, case-insensitive), or nullopt.
std::optional<ImageFormat> ImageFormatForPath(const QString &path);

// Draws `draw` on a fresh width x height surface of that format and writes it to `path`.
// Returns an empty string on success, else a clear message naming the path and the reason.
// SVG and PDF come from the toolkit-free writers the page uses too
// (`SvgCanvas`, `PdfCanvas`); PDF pages are width x height pixels at 96 dpi.
// The file is written whole or
// not at all, as SaveFile writes it (a FIFO or a device is written in place).
QString ExportSurface(const QString &path, ImageFormat format, int width, int height,
                      const std::function<void(Canvas &)> &draw);

// Writes a file formed elsewhere (an animation) as ExportSurface writes its
// pictures: whole or not at all, with the same message on failure.
QString ExportBytes(const QString &path, std::string_view bytes);

// Writes an animation to `path` as `write` forms it (WriteAnimatedGif's
// sink), never holding it whole, saved as ExportBytes saves. A forming that
// fails (the memory for its frames, the work beyond its bound) is said as
// the file's failure, as a failed write is; nothing is thrown.
QString ExportAnimationFile(const QString &path,
                            const std::function<void(const std::function<bool(const unsigned char *, std::size_t)> &)>
                                &write);

} // namespace fazorys
