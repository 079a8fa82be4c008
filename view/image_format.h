#pragma once

namespace fazorys {

// The file formats a drawing can be saved in.
enum class ImageFormat { Png, Svg, Pdf };

// The pixel ratio a picture file of `format` is drawn at when the raster
// pictures are drawn at `ratio`: a PNG at the ratio (its pixels are device
// pixels), an SVG or a PDF at 1 (their coordinates stay logical pixels and
// the reader scales them).
constexpr double FilePixelRatio(ImageFormat format, double ratio)
{
    return format == ImageFormat::Png ? ratio : 1.0;
}

} // namespace fazorys
