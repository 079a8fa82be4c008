// The page's view of the core: one Session with the panel's settings, the
// deferred diagram and the surfaces the page shows. Every error comes back as
// the text the error box shows; nothing here throws into JavaScript.
#include "model/command_log.h"
#include "model/log_change.h"
#include "model/session.h"
#include "model/share_link.h"
#include "model/state_json.h"
#include "text/errors.h"
#include "text/number_text.h"
#include "text/terminal_text.h"
#include "ui/instructions/instruction_text.h"
#include "view/diagram/diagram_renderer.h"
#include "view/diagram/fit_scales.h"
#include "view/diagram/panel_link.h"
#include "view/pdf_canvas.h"
#include "view/svg_canvas.h"
#include "view/waveform/waveform_renderer.h"
#include "web/js_values.h"
#include "web/web_surface.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace fazorys {

namespace {

// The error box's text for an exception.
std::string BoxText(const std::exception &e)
{
    return ErrorBoxText(e.what());
}

} // namespace

// The page's working state. Settings are set from the panel before each
// repaint, as the window reads its controls at every repaint.
class WebSession
{
public:
    explicit WebSession(std::string separator)
        : m_session(separator)
        , m_diagram(m_settings)
    {
        m_settings.decimalSeparator = separator;
        m_session.setConfirm([this] { return m_answer; });
        m_session.setLogDiscarded([this](std::string text) { m_logChange.Discarded(std::move(text)); });
    }

    // The panel's settings, read by the next repaint.
    void setSeparator(const std::string &separator)
    {
        m_settings.decimalSeparator = separator;
        m_session.setDecimalSeparator(separator);
    }
    void setDiagramSize(int width, int height)
    {
        m_settings.width = width;
        m_settings.height = height;
    }
    void setGrid(bool on) { m_settings.grid = on; }
    void setAxes(bool on) { m_settings.axes = on; }
    void setLabels(bool on) { m_settings.labels = on; }
    void setLabelValues(bool on) { m_settings.labelValues = on; }

    // The angle markers, kept beside the table: [[from, to], ...].
    emscripten::val angleMarkers() const { return MarkersToJs(m_settings.angleMarkers); }
    // Sets them as an undo step brings them back; the next repaint drops
    // those whose phasors are gone.
    void setAngleMarkers(const emscripten::val &list) { m_settings.angleMarkers = MarkersFromJs(list); }
    // "Zaznacz kąt…": a pair already marked changes nothing. "" or the
    // error box's text.
    std::string addAngleMarker(const std::string &from, const std::string &to)
    {
        try {
            AddAngleMarker(m_settings.angleMarkers, {from, to});
        } catch (const std::exception &e) {
            return BoxText(e);
        }
        return "";
    }
    // The names of the active phasors in slot order, for "Zaznacz kąt…".
    std::vector<std::string> activeNames() const
    {
        std::vector<std::string> names;
        for (int slot = 1; slot <= MaxVectors; ++slot) {
            if (m_session.table()[slot].active != 0)
                names.push_back(m_session.table()[slot].name);
        }
        return names;
    }
    // The grid step box's text: the diagram takes its value, the waveforms
    // read the text itself.
    void setGridStepText(const std::string &text)
    {
        m_gridStepText = text;
        m_settings.gridStep = SpinValueFromText(text);
    }
    void setScales(const std::string &scaleU, const std::string &scaleI)
    {
        m_settings.scaleU = scaleU;
        m_settings.scaleI = scaleI;
    }
    int gridStep() const { return m_settings.gridStep; }

    void setLogCapacity(double capacity) { m_session.setLogCapacity(static_cast<std::size_t>(capacity)); }
    double logCapacity() const { return static_cast<double>(m_session.logCapacity()); }

    // The diagram repaint: every effect but the pixels and the listing now,
    // the picture when the page asks for it. "" or the error box's text.
    std::string repaint()
    {
        try {
            RepaintDiagram();
            return {};
        } catch (const std::exception &e) {
            return BoxText(e);
        }
    }

    // A typed line: logged, run with `answer` to "Jesteś pewny?", repainted.
    std::string runTypedLine(const std::string &line, bool answer)
    {
        m_answer = answer;
        try {
            m_session.RunTypedLine(line);
            RepaintDiagram();
            return {};
        } catch (const std::exception &e) {
            return BoxText(e);
        }
    }

    // The same in two halves, so the page can ask the question of C between
    // them as the window asks it: with the line already in the log.
    std::string logTypedLine(const std::string &line)
    {
        try {
            m_session.LogTypedLine(line);
            return {};
        } catch (const std::exception &e) {
            return BoxText(e);
        }
    }
    std::string runLoggedLine(const std::string &line, bool answer)
    {
        m_answer = answer;
        try {
            m_session.RunLine(line);
            RepaintDiagram();
            return {};
        } catch (const std::exception &e) {
            return BoxText(e);
        }
    }

    bool lineAsksToClear(const std::string &line) const { return m_session.LineAsksToClear(line); }

    // A log file's bytes read whole, turned into its text by the reading
    // rules; nothing else changes. "" or the error box's text.
    std::string decodeLog(const std::string &bytes)
    {
        m_pending.reset();
        try {
            LogFileDecoder decoder(m_session.logCapacity());
            decoder.Add(bytes);
            m_pending = decoder.Finish();
            return {};
        } catch (const std::exception &e) {
            return BoxText(e);
        }
    }

    static bool holdsDataAfterNul(const std::string &bytes) { return HoldsDataAfterNul(bytes); }

    // Runs the opening "c" with `answer` and makes the decoded text the log.
    std::string beginOpen(bool answer)
    {
        m_failure.reset();
        m_answer = answer;
        try {
            m_replayed = 0;
            m_session.BeginOpenLog(m_pending ? std::move(*m_pending) : std::string());
            m_pending.reset();
            return {};
        } catch (const std::exception &e) {
            return Fail(e);
        }
    }

    bool replayDone() const { return m_session.ReplayDone(); }
    bool nextLineAsks() const
    {
        return !m_session.ReplayDone() && m_session.LineAsksToClear(m_session.NextReplayLine());
    }

    // Runs at most `budget` lines of the replay, each followed by a repaint,
    // and stops before a line that asks the question unless it is the first
    // (whose answer is `answer`). "" or the error box's text.
    std::string replay(int budget, bool answer)
    {
        m_answer = answer;
        try {
            for (int n = 0; n < budget && !m_session.ReplayDone(); ++n) {
                if (n > 0 && nextLineAsks())
                    break;
                m_session.StepReplay([this] {
                    RepaintDiagram();
                    ++m_replayed;
                });
            }
            return {};
        } catch (const std::exception &e) {
            return Fail(e);
        }
    }

    // A link to `pageUrl` (its own fragment dropped) carrying the log and the
    // panel's settings as last given, with the up-downs' positions:
    // {url} or {error} with the error box's text.
    emscripten::val makeLink(const std::string &pageUrl, int upDownU, int upDownI) const
    {
        emscripten::val out = emscripten::val::object();
        try {
            const ShareLink link = PanelLink(m_session.log().Text(), m_settings, m_gridStepText, upDownU, upDownI);
            out.set("url", MakeShareUrl(pageUrl, link));
        } catch (const std::exception &e) {
            out.set("error", BoxText(e));
        }
        return out;
    }

    // Reads a link (a whole URL) for an open: its log becomes the text
    // beginOpen takes, as decodeLog's does, and its settings are returned
    // for the panel: {scaleU, scaleI, upDownU, upDownI, gridStep, grid,
    // axes, labels, labelValues, angles}, or {error} with nothing changed.
    emscripten::val readLink(const std::string &url)
    {
        emscripten::val out = emscripten::val::object();
        try {
            ShareLink link = ReadShareUrl(url, m_session.logCapacity());
            out.set("scaleU", link.scaleU);
            out.set("scaleI", link.scaleI);
            out.set("upDownU", link.upDownU);
            out.set("upDownI", link.upDownI);
            out.set("gridStep", link.gridStep);
            out.set("grid", link.grid);
            out.set("axes", link.axes);
            out.set("labels", link.labels);
            out.set("labelValues", link.labelValues);
            out.set("angles", MarkersToJs(link.angles));
            m_pending = std::move(link.log);
        } catch (const std::exception &e) {
            out.set("error", BoxText(e));
        }
        return out;
    }

    // Lines of the current open that ran with their repaint.
    double replayedLines() const { return static_cast<double>(m_replayed); }

    int failedLine() const { return m_failure ? static_cast<int>(m_failure->line) : 0; }

    // Fits both scales as "Dopasuj skale" does; the page moves its up-downs
    // and boxes to the result and repaints.
    emscripten::val fitScales() const
    {
        const FittedScales fitted = FitDiagramScales(m_session.table(), m_settings);
        emscripten::val out = emscripten::val::object();
        const auto put = [&](const char *key, const std::optional<FittedScale> &scale) {
            if (!scale)
                return;
            emscripten::val item = emscripten::val::object();
            item.set("position", scale->position);
            item.set("text", scale->text);
            out.set(key, item);
        };
        put("voltage", fitted.voltage);
        put("current", fitted.current);
        return out;
    }

    // A failure that is not a line of the last open (a fit), kept for the
    // state when no other failure is.
    void noteFailure(const std::string &message)
    {
        if (!m_failure)
            m_failure = ReplayFailure{0, message};
    }

    // Draws the last repaint's picture; the page reads it with diagramPixels.
    void drawDiagram()
    {
        m_diagramSurface.Resize(m_settings.width, m_settings.height);
        m_diagramSurface.Begin();
        m_diagram.Draw(m_diagramSurface);
        m_diagramSurface.Finish();
    }
    emscripten::val diagramPixels() const { return m_diagramSurface.Pixels(); }
    emscripten::val diagramLabels() const { return LabelsOf(m_diagramSurface); }
    int diagramWidth() const { return m_diagramSurface.width(); }
    int diagramHeight() const { return m_diagramSurface.height(); }

    // The waveforms of the current table with the panel's boxes; what was
    // drawn before an error stays. "" or the error box's text.
    std::string drawWaveforms(int width, int height)
    {
        m_waveSurface.Resize(width, height);
        m_waveSurface.Begin();
        std::string error = DrawWaveformsOn(m_waveSurface, width, height);
        m_waveSurface.Finish();
        return error;
    }
    emscripten::val waveformPixels() const { return m_waveSurface.Pixels(); }
    emscripten::val waveformLabels() const { return LabelsOf(m_waveSurface); }

    // The files the desktop's export writes: the last repaint's diagram at
    // the panel's size, and the waveforms of the current table at
    // width x height with the panel's boxes (as far as they get before an
    // error, as the desktop writes them). The PDF's bytes stay valid until
    // the next call that forms a file.
    std::string diagramSvg() const
    {
        SvgCanvas canvas(m_settings.width, m_settings.height);
        m_diagram.Draw(canvas);
        return canvas.Document();
    }
    emscripten::val diagramPdf()
    {
        PdfCanvas canvas(m_settings.width, m_settings.height);
        m_diagram.Draw(canvas);
        return KeepFile(canvas.Document());
    }
    std::string waveformSvg(int width, int height)
    {
        SvgCanvas canvas(width, height);
        DrawWaveformsOn(canvas, width, height);
        return canvas.Document();
    }
    emscripten::val waveformPdf(int width, int height)
    {
        PdfCanvas canvas(width, height);
        DrawWaveformsOn(canvas, width, height);
        return KeepFile(canvas.Document());
    }

    std::vector<std::string> listing() const { return m_diagram.Listing(); }

    // The log's text from byte `from` on (the page appends what is new).
    std::string logText(double from) const
    {
        const std::string &text = m_session.log().Text();
        const std::size_t start = std::min(static_cast<std::size_t>(from), text.size());
        return text.substr(start);
    }
    double logLength() const { return static_cast<double>(m_session.log().Text().size()); }
    // The bytes "Zapisz" writes.
    emscripten::val logBytes() const
    {
        const std::string &text = m_session.log().Text();
        return emscripten::val(
            emscripten::typed_memory_view(text.size(), reinterpret_cast<const std::uint8_t *>(text.data())));
    }
    int logLineCount() const { return static_cast<int>(m_session.log().LineCount()); }
    std::string logLine(int index) const { return std::string(m_session.log().Line(static_cast<std::size_t>(index))); }

    std::string stateJson() const
    {
        // The markers' angles only when there are markers, as on the command line.
        const std::vector<ResolvedMarker> angles = ResolveMarkers(m_session.table(), m_settings.angleMarkers);
        return StateJson(m_session.table(), m_session.log(), m_diagram.Listing(), m_failure,
                         m_settings.angleMarkers.empty() ? nullptr : &angles);
    }

private:
    // A marker whose phasor was deleted (or renamed away) is gone for good.
    void RepaintDiagram()
    {
        DropUnresolvedMarkers(m_session.table(), m_settings.angleMarkers);
        m_diagram.Repaint(m_session.table());
    }

public:
    // Undo steps: the table before and after a step and its change of the
    // log; the page keeps the panel's settings beside each.
    void beginStep()
    {
        m_stepTable = m_session.table();
        m_logChange.Begin();
    }
    // The step's id, or -1 when it changed neither the table nor the log.
    int endStep()
    {
        LogChange log = m_logChange.Finish();
        if (m_session.table() == m_stepTable && log.removed == log.added)
            return -1;
        const int id = m_nextStep++;
        m_steps[id] = CoreStep{std::move(m_stepTable), m_session.table(), std::move(log)};
        return id;
    }
    void applyStep(int id, bool undo)
    {
        const auto found = m_steps.find(id);
        if (found == m_steps.end())
            return;
        const CoreStep &step = found->second;
        m_session.table() = undo ? step.before : step.after;
        step.log.ApplyTo(m_session.log(), undo);
    }
    void dropStep(int id) { m_steps.erase(id); }

private:
    struct CoreStep
    {
        VectorTable before, after;
        LogChange log;
    };

    // The waveforms with the panel's boxes on `canvas`; "" or the error box's text.
    std::string DrawWaveformsOn(Canvas &canvas, int width, int height) const
    {
        WaveformSettings settings = WaveformSettingsFrom(m_settings, m_gridStepText);
        settings.width = width;
        settings.height = height;
        try {
            RedrawWaveforms(m_session.table(), settings, canvas);
            return {};
        } catch (const std::exception &e) {
            return BoxText(e);
        }
    }

    emscripten::val KeepFile(std::string bytes)
    {
        m_file = std::move(bytes);
        return emscripten::val(
            emscripten::typed_memory_view(m_file.size(), reinterpret_cast<const std::uint8_t *>(m_file.data())));
    }

    std::string Fail(const std::exception &e)
    {
        std::string text = BoxText(e);
        m_failure = ReplayFailure{m_session.failedLine(), text};
        return text;
    }

    Session m_session;
    DiagramSettings m_settings;
    DeferredDiagram m_diagram;
    std::string m_gridStepText = "40";
    bool m_answer = true;
    std::optional<std::string> m_pending;
    std::size_t m_replayed = 0;
    std::optional<ReplayFailure> m_failure;
    WebSurface m_diagramSurface;
    WebSurface m_waveSurface;
    std::string m_file; // the last PDF formed, read by the page
    LogChangeRecorder m_logChange{m_session.log()};
    VectorTable m_stepTable;
    std::map<int, CoreStep> m_steps;
    int m_nextStep = 0;
};

namespace {

std::vector<std::string> InstructionLines()
{
    return {kInstructionLines.begin(), kInstructionLines.end()};
}

int SpinValue(const std::string &text)
{
    return SpinValueFromText(text);
}

// The whole number a box's text reads as, or null.
emscripten::val WholeNumber(const std::string &text)
{
    int value = 0;
    return ParseWholeNumber(text, value) ? emscripten::val(value) : emscripten::val::null();
}

std::string ScaleText(int position, const std::string &separator)
{
    return ScaleTextAt(position, separator);
}

std::string ConfirmQuestion()
{
    return std::string(kConfirmClearQuestion);
}

std::string ConfirmTitle()
{
    return std::string(kConfirmClearTitle);
}

std::string ApplicationTitle()
{
    return kApplicationTitle;
}

// A message as the error box words it (a full stop at its end).
std::string BoxMessage(const std::string &message)
{
    return ErrorBoxText(message);
}

std::string ShownMessage(const std::string &text)
{
    return ShortenedMessage(text);
}

} // namespace

} // namespace fazorys

EMSCRIPTEN_BINDINGS(fazorys_core)
{
    using namespace emscripten;
    using fazorys::WebSession;
    register_vector<std::string>("StringList");
    class_<WebSession>("WebSession")
        .constructor<std::string>()
        .function("setSeparator", &WebSession::setSeparator)
        .function("setDiagramSize", &WebSession::setDiagramSize)
        .function("setGrid", &WebSession::setGrid)
        .function("setAxes", &WebSession::setAxes)
        .function("setLabels", &WebSession::setLabels)
        .function("setLabelValues", &WebSession::setLabelValues)
        .function("angleMarkers", &WebSession::angleMarkers)
        .function("setAngleMarkers", &WebSession::setAngleMarkers)
        .function("addAngleMarker", &WebSession::addAngleMarker)
        .function("activeNames", &WebSession::activeNames)
        .function("setGridStepText", &WebSession::setGridStepText)
        .function("setScales", &WebSession::setScales)
        .function("gridStep", &WebSession::gridStep)
        .function("setLogCapacity", &WebSession::setLogCapacity)
        .function("logCapacity", &WebSession::logCapacity)
        .function("repaint", &WebSession::repaint)
        .function("runTypedLine", &WebSession::runTypedLine)
        .function("logTypedLine", &WebSession::logTypedLine)
        .function("runLoggedLine", &WebSession::runLoggedLine)
        .function("lineAsksToClear", &WebSession::lineAsksToClear)
        .function("replayedLines", &WebSession::replayedLines)
        .function("decodeLog", &WebSession::decodeLog)
        .class_function("holdsDataAfterNul", &WebSession::holdsDataAfterNul)
        .function("beginOpen", &WebSession::beginOpen)
        .function("replayDone", &WebSession::replayDone)
        .function("nextLineAsks", &WebSession::nextLineAsks)
        .function("replay", &WebSession::replay)
        .function("failedLine", &WebSession::failedLine)
        .function("fitScales", &WebSession::fitScales)
        .function("makeLink", &WebSession::makeLink)
        .function("readLink", &WebSession::readLink)
        .function("noteFailure", &WebSession::noteFailure)
        .function("drawDiagram", &WebSession::drawDiagram)
        .function("diagramPixels", &WebSession::diagramPixels)
        .function("diagramLabels", &WebSession::diagramLabels)
        .function("diagramWidth", &WebSession::diagramWidth)
        .function("diagramHeight", &WebSession::diagramHeight)
        .function("drawWaveforms", &WebSession::drawWaveforms)
        .function("waveformPixels", &WebSession::waveformPixels)
        .function("diagramSvg", &WebSession::diagramSvg)
        .function("diagramPdf", &WebSession::diagramPdf)
        .function("waveformSvg", &WebSession::waveformSvg)
        .function("waveformPdf", &WebSession::waveformPdf)
        .function("waveformLabels", &WebSession::waveformLabels)
        .function("listing", &WebSession::listing)
        .function("logText", &WebSession::logText)
        .function("logLength", &WebSession::logLength)
        .function("logBytes", &WebSession::logBytes)
        .function("logLineCount", &WebSession::logLineCount)
        .function("logLine", &WebSession::logLine)
        .function("stateJson", &WebSession::stateJson)
        .function("beginStep", &WebSession::beginStep)
        .function("endStep", &WebSession::endStep)
        .function("applyStep", &WebSession::applyStep)
        .function("dropStep", &WebSession::dropStep);
    function("instructionLines", &fazorys::InstructionLines);
    function("spinValue", &fazorys::SpinValue);
    function("wholeNumber", &fazorys::WholeNumber);
    function("scaleText", &fazorys::ScaleText);
    function("shownMessage", &fazorys::ShownMessage);
    function("boxMessage", &fazorys::BoxMessage);
    function("confirmQuestion", &fazorys::ConfirmQuestion);
    function("confirmTitle", &fazorys::ConfirmTitle);
    function("applicationTitle", &fazorys::ApplicationTitle);
}
