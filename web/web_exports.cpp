// The page's pictures and files: the diagram, the waveforms and the
// triangles on the page's surfaces, and the SVG and PDF files the desktop's
// export writes.
#include "web/web_session.h"

#include "view/animation/animated_gif.h"
#include "view/pdf_canvas.h"
#include "view/svg_canvas.h"
#include "view/triangles/triangles_renderer.h"
#include "view/waveform/waveform_renderer.h"
#include "web/js_values.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace fazorys {

namespace {

std::array<std::uint64_t, MaxVectors> StampsOf(const VectorTable &table)
{
    std::array<std::uint64_t, MaxVectors> stamps{};
    for (int slot = 1; slot <= MaxVectors; ++slot)
        stamps[static_cast<std::size_t>(slot - 1)] = table.Stamp(slot);
    return stamps;
}

} // namespace

bool WebSession::PictureIsDrawn() const
{
    // A picture depends on nothing but the table and the settings, so the
    // same pair again would draw every pixel and name as they are. The
    // table's stamps tell that no record of it was written since.
    if (!m_drawn)
        return false;
    DiagramSettings drawn = m_settings;
    drawn.pixelRatio = m_pixelRatio;
    return m_drawn->second == drawn && m_drawn->first == StampsOf(m_diagram.Painted());
}

std::vector<std::string> WebSession::listing() const
{
    // The pass that drew the picture on show formed its listing too.
    return PictureIsDrawn() ? m_drawnListing : m_diagram.Listing();
}

bool WebSession::drawDiagram()
{
    if (PictureIsDrawn())
        return false;
    const auto stamps = StampsOf(m_diagram.Painted());
    DiagramSettings drawn = m_settings;
    drawn.pixelRatio = m_pixelRatio;
    m_diagramSurface.Resize(ScaledPixels(m_settings.width, m_pixelRatio),
                            ScaledPixels(m_settings.height, m_pixelRatio));
    LabelRasterCanvas &canvas = m_diagramSurface.Begin();
    m_drawn.reset(); // until this picture and its listing are whole
    m_diagram.Draw(canvas, m_pixelRatio, &m_drawnListing);
    m_diagramSurface.Finish();
    m_drawn.emplace(stamps, std::move(drawn));
    return true;
}

emscripten::val WebSession::diagramLabels() const
{
    return LabelsOf(m_diagramSurface.labels());
}

std::string WebSession::drawWaveforms(int width, int height)
{
    m_waveSurface.Resize(ScaledPixels(width, m_pixelRatio), ScaledPixels(height, m_pixelRatio));
    std::string error = DrawWaveformsOn(m_waveSurface.Begin(), width, height, m_pixelRatio);
    m_waveSurface.Finish();
    return error;
}

emscripten::val WebSession::waveformLabels() const
{
    return LabelsOf(m_waveSurface.labels());
}

std::vector<PairQuantities> WebSession::MarkedPairs() const
{
    return MarkedPairQuantities(m_session.table(), ResolveMarkers(m_session.table(), m_settings.angleMarkers),
                                m_settings.values);
}

std::string WebSession::quantitiesText() const
{
    return QuantitiesText(m_session.table(), MarkedPairs(), m_settings.decimalSeparator, m_settings.characterWords);
}

std::vector<std::string> WebSession::quantityPairs() const
{
    std::vector<std::string> headings;
    for (const PairQuantities &pair : MarkedPairs()) {
        const std::string text =
            PairQuantitiesText(m_session.table(), pair, m_settings.decimalSeparator, m_settings.characterWords);
        headings.push_back(text.substr(0, text.find('\n')));
    }
    return headings;
}

std::optional<PairQuantities> WebSession::MarkedPair(int index) const
{
    std::vector<PairQuantities> pairs = MarkedPairs();
    if (index < 0 || static_cast<std::size_t>(index) >= pairs.size())
        return std::nullopt;
    return std::move(pairs[static_cast<std::size_t>(index)]);
}

void WebSession::DrawTrianglesOn(Canvas &canvas, const PairQuantities &pair, int width, int height,
                                 double pixelRatio) const
{
    TrianglesSettings settings = TrianglesSettingsFrom(m_settings);
    settings.width = width;
    settings.height = height;
    settings.pixelRatio = pixelRatio;
    RedrawTriangles(pair, settings, canvas);
}

bool WebSession::drawTriangles(int index, int width, int height)
{
    const std::optional<PairQuantities> pair = MarkedPair(index);
    if (!pair)
        return false;
    m_trianglesSurface.Resize(ScaledPixels(width, m_pixelRatio), ScaledPixels(height, m_pixelRatio));
    DrawTrianglesOn(m_trianglesSurface.Begin(), *pair, width, height, m_pixelRatio);
    m_trianglesSurface.Finish();
    return true;
}

std::string WebSession::trianglesSvg(int index, int width, int height) const
{
    const std::optional<PairQuantities> pair = MarkedPair(index);
    if (!pair)
        return {};
    SvgCanvas canvas(width, height);
    DrawTrianglesOn(canvas, *pair, width, height);
    return canvas.Document();
}

emscripten::val WebSession::trianglesPdf(int index, int width, int height)
{
    const std::optional<PairQuantities> pair = MarkedPair(index);
    if (!pair)
        return emscripten::val::null();
    PdfCanvas canvas(width, height);
    DrawTrianglesOn(canvas, *pair, width, height);
    return KeepFile(canvas.Document());
}

emscripten::val WebSession::trianglesLabels() const
{
    return LabelsOf(m_trianglesSurface.labels());
}

std::string WebSession::diagramSvg() const
{
    SvgCanvas canvas(m_settings.width, m_settings.height);
    m_diagram.Draw(canvas);
    return canvas.Document();
}

emscripten::val WebSession::diagramPdf()
{
    PdfCanvas canvas(m_settings.width, m_settings.height);
    m_diagram.Draw(canvas);
    return KeepFile(canvas.Document());
}

std::string WebSession::waveformSvg(int width, int height)
{
    SvgCanvas canvas(width, height);
    DrawWaveformsOn(canvas, width, height);
    return canvas.Document();
}

emscripten::val WebSession::waveformPdf(int width, int height)
{
    PdfCanvas canvas(width, height);
    DrawWaveformsOn(canvas, width, height);
    return KeepFile(canvas.Document());
}

std::string WebSession::DrawWaveformsOn(Canvas &canvas, int width, int height, double pixelRatio) const
{
    WaveformSettings settings = WaveformSettingsFrom(m_settings, m_gridStepText);
    settings.width = width;
    settings.height = height;
    settings.pixelRatio = pixelRatio;
    return BoxTextOf([&] { RedrawWaveforms(m_session.table(), settings, canvas); });
}

emscripten::val WebSession::diagramGif(int waveWidth, int waveHeight, int frames, const emscripten::val &paintLabels)
{
    // At the canvas's device pixels, as the PNG, or at the largest ratio
    // below within the bound of an animation's work.
    WaveformSettings waveforms = WaveformSettingsFrom(m_settings, m_gridStepText);
    waveforms.width = waveWidth;
    waveforms.height = waveHeight;
    const bool beside = waveWidth > 0 && waveHeight > 0;
    const AnimationChoice gif = ChooseAnimation(m_settings, beside ? &waveforms : nullptr, m_pixelRatio, frames);
    // The frame's 0xFFRRGGBB words as the RGBA bytes of an ImageData, and
    // back after the page's canvas painted the names over them.
    std::vector<std::uint32_t> rgba;
    const auto swapRedBlue = [](std::uint32_t c) {
        return (c & 0xFF00FF00u) | ((c >> 16) & 0xFFu) | ((c & 0xFFu) << 16);
    };
    const FrameLabelPainter painter = [&](std::uint32_t *pixels, std::ptrdiff_t stride, int width, int height,
                                          const std::vector<CanvasLabel> &labels) {
        if (labels.empty())
            return;
        rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                rgba[static_cast<std::size_t>(y) * width + x] = swapRedBlue(pixels[y * stride + x]);
        // The names first: the view over the memory is made last, so nothing
        // can move the memory under it before the page writes through it.
        const emscripten::val list = LabelsOf(labels);
        paintLabels(emscripten::val(
                        emscripten::typed_memory_view(rgba.size() * 4, reinterpret_cast<std::uint8_t *>(rgba.data()))),
                    width, height, list);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels[y * stride + x] = swapRedBlue(rgba[static_cast<std::size_t>(y) * width + x]);
    };
    // Formed into a buffer that grows as the GIF is written; a GIF that
    // cannot be formed (too little memory for its frames) is the box's text.
    std::string bytes;
    const std::string problem = BoxTextOf([&] {
        WriteAnimatedGif(
            m_diagram.Painted(), gif.diagram, gif.beside(), gif.frames,
            [&](const unsigned char *data, std::size_t count) {
                bytes.append(reinterpret_cast<const char *>(data), count);
                return true;
            },
            painter);
    });
    if (!problem.empty()) {
        m_file.clear();
        m_file.shrink_to_fit();
        return emscripten::val(problem);
    }
    return KeepFile(std::move(bytes));
}

int WebSession::animationFrames() const
{
    return kDefaultAnimationFrames;
}

emscripten::val WebSession::KeepFile(std::string bytes)
{
    m_file = std::move(bytes);
    return emscripten::val(
        emscripten::typed_memory_view(m_file.size(), reinterpret_cast<const std::uint8_t *>(m_file.data())));
}

} // namespace fazorys
