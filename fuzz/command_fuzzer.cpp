// Command lines, each followed by a repaint of the diagram (with its listing)
// and of the waveforms on small raster surfaces.
//
// Input: command lines separated by LF, optionally followed by a NUL byte and
// bytes that choose the settings. Plain command text therefore works as a
// seed, and runs against the four-line example's four phasors so that S, T and
// K have something to act on.
#include "model/command_interpreter.h"
#include "text/errors.h"
#include "text/utf8.h"
#include "view/diagram/diagram_renderer.h"
#include "view/diagram/fit_scales.h"
#include "view/raster/raster_canvas.h"
#include "view/waveform/waveform_renderer.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace fazorys;

class AnsweringHost final : public CommandHost
{
public:
    explicit AnsweringHost(bool answer)
        : m_answer(answer)
    {
    }
    bool ConfirmClear() override { return m_answer; }
    void ClearLog() override { }

private:
    bool m_answer;
};

struct Settings
{
    DiagramSettings diagram;
    WaveformSettings waveform;
    bool answer = true;
    bool fit = false; // both scales fitted to the view before every repaint
};

// A surface of exactly width x height pixels: any write past it is a heap
// overflow the address sanitizer reports.
struct Surface
{
    Surface(int width, int height)
        : pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0u)
        , canvas(pixels.data(), width, height, width)
    {
    }
    std::vector<std::uint32_t> pixels;
    RasterCanvas canvas;
};

Settings ChooseSettings(std::string_view bytes)
{
    Settings s;
    s.diagram.width = 48;
    s.diagram.height = 36;
    s.diagram.grid = true;
    s.diagram.axes = true;
    s.diagram.gridStep = 8;
    // Wider than 4 margins, so a period has pixels.
    s.waveform.width = 120;
    s.waveform.height = 48;
    s.waveform.gridStepText = "8";
    if (bytes.empty())
        return s;

    FuzzedDataProvider in(reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size());
    static const char *const separators[] = {".", ",", "", "\xd9\xab"};
    const std::string separator = in.PickValueInArray(separators);
    s.diagram.decimalSeparator = s.waveform.decimalSeparator = separator;
    s.diagram.width = in.ConsumeIntegralInRange(0, 64);
    s.diagram.height = in.ConsumeIntegralInRange(0, 64);
    s.diagram.grid = in.ConsumeBool();
    s.diagram.axes = in.ConsumeBool();
    s.diagram.gridStep = in.ConsumeIntegral<int>();
    s.waveform.width = in.ConsumeIntegralInRange(0, 160);
    s.waveform.height = in.ConsumeIntegralInRange(0, 64);
    s.answer = in.ConsumeBool();
    s.diagram.scaleU = s.waveform.scaleU = in.ConsumeRandomLengthString(24);
    s.diagram.scaleI = s.waveform.scaleI = in.ConsumeRandomLengthString(24);
    s.waveform.gridStepText = in.ConsumeRandomLengthString(16);
    // Taken last, so the seeds written before they were keep their meaning.
    s.diagram.labels = in.ConsumeBool();
    s.fit = in.ConsumeBool();
    s.diagram.labelValues = in.ConsumeBool();
    s.waveform.labels = s.diagram.labels;
    // Angle markers between the example's phasors, what the lines add, or
    // names no phasor has.
    static const char *const names[] = {"U1", "u2", "Ux", "I1", "", "UR", "I"};
    for (int count = in.ConsumeIntegralInRange(0, 3); count > 0; --count) {
        AngleMarker marker{in.PickValueInArray(names), in.PickValueInArray(names)};
        if (in.ConsumeBool())
            marker.to = in.ConsumeRandomLengthString(12);
        s.diagram.angleMarkers.push_back(std::move(marker));
    }
    return s;
}

void CheckTable(const VectorTable &table)
{
    for (int slot = 1; slot <= MaxVectors; ++slot) {
        const VectorRecord &r = table[slot];
        if (r.active == 0)
            continue;
        if (CharacterCount(r.name) > MaxNameLength)
            std::abort(); // a name longer than its field
        if (r.kind != Voltage && r.kind != Current)
            std::abort(); // an active phasor of no kind
    }
}

void Repaint(const VectorTable &table, Settings s)
{
    if (s.fit) {
        // As the window's "Dopasuj skale" does: the boxes take the fitted
        // texts, and the waveforms read the same boxes.
        FitDiagramScales(table, s.diagram).ApplyTo(s.diagram);
        s.waveform.scaleU = s.diagram.scaleU;
        s.waveform.scaleI = s.diagram.scaleI;
    }
    Surface diagram(s.diagram.width, s.diagram.height);
    std::vector<std::string> listing;
    try {
        RedrawDiagram(table, s.diagram, diagram.canvas, listing);
        int active = 0;
        for (int slot = 1; slot <= MaxVectors; ++slot)
            active += table[slot].active != 0;
        if (listing.size() != 3u * static_cast<std::size_t>(active))
            std::abort(); // a complete repaint lists every active phasor
    } catch (const FazorysError &) {
        // A scale that does not convert: the repaint stops, as it should.
        if (s.fit)
            std::abort(); // a fitted text reads back as a scale, and the kind without one is never read
    }
    if (listing.size() % 3 != 0)
        std::abort(); // a phasor is listed whole or not at all
    for (const ResolvedMarker &marker : ResolveMarkers(table, s.diagram.angleMarkers)) {
        const AngleValue &v = marker.value;
        if (!(v.degrees > -180 && v.degrees <= 180))
            std::abort(); // an angle outside (-180, 180]
        if (v.powerFactor && !(*v.powerFactor >= -1 && *v.powerFactor <= 1))
            std::abort(); // a power factor that is no cosine
        if (table[marker.fromSlot].active == 0 || table[marker.toSlot].active == 0)
            std::abort(); // a marker on a deleted phasor
    }

    Surface waveform(s.waveform.width, s.waveform.height);
    try {
        RedrawWaveforms(table, s.waveform, waveform.canvas);
    } catch (const FazorysError &) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    const std::size_t nul = input.find('\0');
    const std::string_view lines = input.substr(0, nul);
    const Settings settings =
        ChooseSettings(nul == std::string_view::npos ? std::string_view() : input.substr(nul + 1));
    const std::string &separator = settings.diagram.decimalSeparator;

    VectorTable table;
    AnsweringHost host(settings.answer);
    for (const char *line : {"U1 3 4 k", "U2 10 60 b", "s Ux U1 U2", "I1 -2 0 k"})
        ExecuteCommand(table, line, ".", host);

    // At most 64 lines per input: longer inputs add nothing the fuzzer can
    // not reach by other means, and keep every run short.
    std::size_t start = 0;
    for (int count = 0; count < 64 && start <= lines.size(); ++count) {
        std::size_t end = lines.find('\n', start);
        if (end == std::string_view::npos)
            end = lines.size();
        try {
            ExecuteCommand(table, lines.substr(start, end - start), separator, host);
        } catch (const FazorysError &) {
            // Reported to the user; the table keeps what was stored before.
        }
        CheckTable(table);
        Repaint(table, settings);
        start = end + 1;
    }
    return 0;
}
