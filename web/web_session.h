#pragma once

// The page's view of the core: one Session with the panel's settings, the
// undo history, the deferred diagram and the surfaces the page shows. Every
// error comes back as the text the error box shows; nothing here throws into
// JavaScript. The members are defined by area: web_session.cpp (the
// session, its settings and the undo), web_exports.cpp (pictures and files),
// web_links.cpp (links).

#include "model/ac_quantities.h"
#include "model/command_log.h"
#include "model/session.h"
#include "model/state_json.h"
#include "model/undo_history.h"
#include "text/catalog.h"
#include "view/animation/phase_clock.h"
#include "view/diagram/diagram_renderer.h"
#include "view/scaled_canvas.h"
#include "web/web_surface.h"

#include <emscripten/val.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace fazorys {

class Canvas;

// The error box's text for an exception.
std::string BoxText(const std::exception &e);

// Runs `work`: "" when it ends, or the error box's text of what it threw.
template <class Work> std::string BoxTextOf(Work &&work)
{
    try {
        work();
        return {};
    } catch (const std::exception &e) {
        return BoxText(e);
    }
}

// The page's working state. Settings are set from the panel before each
// repaint, as the window reads its controls at every repaint.
class WebSession
{
public:
    explicit WebSession(std::string separator);

    // ---- the panel's settings, read by the next repaint (web_session.cpp)
    void setSeparator(const std::string &separator);
    void setDiagramSize(int width, int height)
    {
        m_settings.width = width;
        m_settings.height = height;
    }
    // The screen's device pixels per CSS pixel, held in [1, 4] (1 for what
    // is no number): the page's pictures are drawn at it, its files at 1.
    void setPixelRatio(double ratio)
    {
        m_pixelRatio = ClampedPixelRatio(ratio);
    }
    // The instant ωt the diagram and the waveforms show: with `shown`, every
    // phasor turned by `degrees` and the instant marked; a view only.
    void setPhase(bool shown, double degrees) { m_settings.phase = {shown, degrees}; }
    void setGrid(bool on) { m_settings.grid = on; }
    void setAxes(bool on) { m_settings.axes = on; }
    void setLabels(bool on) { m_settings.labels = on; }
    void setLabelValues(bool on) { m_settings.labelValues = on; }
    // Whether the magnitudes are peak or RMS values, by the names links and
    // the command line use ("peak", "rms"); another name changes nothing.
    // Kept beside the table and the markers, as the undo keeps it.
    void setValues(const std::string &name)
    {
        if (const std::optional<PhasorValues> values = PhasorValuesOfName(name))
            m_settings.values = *values;
    }
    std::string values() const { return std::string(PhasorValuesName(m_settings.values)); }
    // The core's words in the language in force, from the page's catalog: an
    // object of Polish texts and their translations (null or none: Polish).
    void setWords(const emscripten::val &texts);

    // The angle markers, kept beside the table: [[from, to], ...].
    emscripten::val angleMarkers() const;
    // Sets them as the command line's --angle gives them; the next repaint
    // drops those whose phasors are gone.
    // The error box's text when the list holds more than 400 pairs, else "".
    std::string setAngleMarkers(const emscripten::val &list);
    // A link's markers once its log is open: those without their phasors
    // are left out and the status line says so. "" or the error box's text.
    std::string setLinkAngleMarkers(const emscripten::val &list);
    // "Zaznacz kąt…": a pair already marked changes nothing. "" or the
    // error box's text.
    std::string addAngleMarker(const std::string &from, const std::string &to);
    // The names of the active phasors in slot order, for "Zaznacz kąt…".
    std::vector<std::string> activeNames() const;
    // The grid step box's text: the diagram takes its value, the waveforms
    // read the text itself.
    void setGridStepText(const std::string &text);
    // A new scale ends the last command's note, as the window's up-downs do.
    void setScales(const std::string &scaleU, const std::string &scaleI)
    {
        if (scaleU != m_settings.scaleU || scaleI != m_settings.scaleI)
            m_session.ClearNote();
        m_settings.scaleU = scaleU;
        m_settings.scaleI = scaleI;
    }
    int gridStep() const { return m_settings.gridStep; }

    // The status line in Polish: {text, offersFit, separator}, the last
    // typed line's note and the phasors outside the picture at the settings
    // given last; separator is true when the note is the separator's.
    emscripten::val statusLine() const;

    void setLogCapacity(double capacity) { m_session.setLogCapacity(static_cast<std::size_t>(capacity)); }
    double logCapacity() const { return static_cast<double>(m_session.logCapacity()); }

    // ---- the animation of ωt: the core's clock, moved by the time the page
    // measures between its frames; the pictures drawn next show its instant.
    // Off, they are the static ones.
    void setAnimation(bool on)
    {
        m_clock.SetOn(on);
        ShowClockInstant();
    }
    bool animation() const { return m_clock.on(); }
    bool animationPaused() const { return m_clock.paused(); }
    bool animationRunning() const { return m_clock.running(); }
    // False when θ stood (off, paused, no time).
    bool advanceAnimation(double seconds)
    {
        const bool moved = m_clock.Advance(seconds);
        ShowClockInstant();
        return moved;
    }
    bool toggleAnimationPause()
    {
        const bool acted = m_clock.TogglePause();
        ShowClockInstant();
        return acted;
    }
    bool stepAnimation(int direction)
    {
        const bool moved = m_clock.Step(direction);
        ShowClockInstant();
        return moved;
    }
    bool setTurnSeconds(int seconds) { return m_clock.SetSecondsPerTurn(seconds); }
    int turnSeconds() const { return m_clock.secondsPerTurn(); }
    double phaseDegrees() const { return m_clock.degrees(); }
    // The times of one turn offered, in seconds.
    std::vector<int> turnChoices() const { return {PhaseClock::kTurnSeconds.begin(), PhaseClock::kTurnSeconds.end()}; }

    // ---- commands and opens (web_session.cpp)
    // The diagram repaint: every effect but the pixels and the listing now,
    // the picture when the page asks for it. "" or the error box's text.
    std::string repaint();
    // A typed line: logged, run with `answer` to "Jesteś pewny?", repainted.
    std::string runTypedLine(const std::string &line, bool answer);
    // The same in two halves, so the page can ask the question of C between
    // them as the window asks it: with the line already in the log.
    std::string logTypedLine(const std::string &line);
    std::string runLoggedLine(const std::string &line, bool answer);
    bool lineAsksToClear(const std::string &line) const { return m_session.LineAsksToClear(line); }

    // A log file's bytes in slices, turned into its text by the decoder a
    // file read on the desktop goes through, so the core never holds more
    // than the capacity and a slice: beginDecode, then decodeSlice with each
    // next slice while it returns true (the text goes on, or it ended at a
    // NUL and the bytes after it may still hold data), then finishDecode:
    // {error} with the error box's text, {binary: true} for data after the
    // NUL when `refuseBinary`, or {} with the text kept for beginOpen.
    // Nothing else changes.
    void beginDecode();
    bool decodeSlice(const std::string &bytes);
    emscripten::val finishDecode(bool refuseBinary);
    // Runs the opening "c" with `answer` and makes the decoded text the log.
    std::string beginOpen(bool answer);
    bool replayDone() const { return m_session.ReplayDone(); }
    bool nextLineAsks() const;
    // Runs at most `budget` lines of the replay, each followed by a repaint,
    // and stops before a line that asks the question unless it is the first
    // (whose answer is `answer`). "" or the error box's text.
    std::string replay(int budget, bool answer);
    // Lines of the current open that ran with their repaint.
    double replayedLines() const { return static_cast<double>(m_replayed); }
    int failedLine() const { return m_failure ? static_cast<int>(m_failure->line) : 0; }

    // Fits both scales as "Dopasuj skale" does; the page moves its up-downs
    // and boxes to the result and repaints: {voltage, current}, each
    // {position, text} when fitted.
    emscripten::val fitScales() const;
    // A failure that is not a line of the last open (a fit), kept for the
    // state when no other failure is.
    void noteFailure(const std::string &message);

    // ---- the log (web_session.cpp)
    // The log's text from byte `from` on (the page appends what is new).
    std::string logText(double from) const;
    double logLength() const { return static_cast<double>(m_session.log().Text().size()); }
    // The bytes "Zapisz" writes.
    emscripten::val logBytes() const;
    int logLineCount() const { return static_cast<int>(m_session.log().LineCount()); }
    std::string logLine(int index) const { return std::string(m_session.log().Line(static_cast<std::size_t>(index))); }
    std::string stateJson() const;

    // ---- undo and redo (web_session.cpp): the panel's settings come and go
    // as {scaleU, scaleI, gridStepText, upDown1, upDown2, grid, axes}; the
    // table, the angle markers and the peak or RMS values are the core's own.
    // The panel's present settings become the settled ones.
    void settleUndo(const emscripten::val &panel);
    // A change starts with the panel as given; false when it is part of a
    // change already recorded.
    bool beginStep(const emscripten::val &panel);
    // The change has ended with the panel as given; mergeId -1 merges with
    // no step.
    void endStep(int mergeId, const emscripten::val &panel);
    // Sets the log, the table and the markers back (forward) and gives the
    // panel's settings to put back, with the markers as `angles`; null when
    // there is nothing to undo (redo).
    emscripten::val undo();
    emscripten::val redo();

    // ---- pictures and files (web_exports.cpp)
    // Draws the last repaint's picture at the pixel ratio, on a surface of
    // the panel's size scaled by it; the page reads it with diagramPixels.
    // False when the surface holds that picture already (the same table,
    // settings and ratio as the picture drawn last) and is left as it is.
    bool drawDiagram();
    emscripten::val diagramPixels() const { return m_diagramSurface.Pixels(); }
    emscripten::val diagramLabels() const;
    int diagramWidth() const { return m_diagramSurface.width(); }
    int diagramHeight() const { return m_diagramSurface.height(); }
    // The waveforms of the current table with the panel's boxes, width x
    // height CSS pixels at the pixel ratio; what was drawn before an error
    // stays. "" or the error box's text.
    std::string drawWaveforms(int width, int height);
    int waveformWidth() const { return m_waveSurface.width(); }
    int waveformHeight() const { return m_waveSurface.height(); }
    // The type size of a name in a box `height` device pixels high.
    int labelFontPixels(int height) const { return LabelFontPixelsFor(height); }
    emscripten::val waveformPixels() const { return m_waveSurface.Pixels(); }
    emscripten::val waveformLabels() const;
    // The files the desktop's export writes: the last repaint's diagram at
    // the panel's size, and the waveforms of the current table at
    // width x height with the panel's boxes (as far as they get before an
    // error, as the desktop writes them). The PDF's bytes stay valid until
    // the next call that forms a file.
    std::string diagramSvg() const;
    emscripten::val diagramPdf();
    std::string waveformSvg(int width, int height);
    emscripten::val waveformPdf(int width, int height);
    // The animated GIF --animation-export writes: one turn of the last
    // repaint's diagram in `frames` frames, with the waveforms beside it at
    // waveWidth x waveHeight when both are above 0. Each frame's names are
    // painted by `paintLabels(rgba, width, height, labels)`, the page's own
    // fonts over a view of the frame's RGBA bytes, which it writes back.
    // Valid as the PDF's bytes are. Drawn at the pixel ratio of the
    // pictures, lowered where the frames' work would pass its bound. When the
    // GIF cannot be formed: the error box's text instead of the bytes.
    emscripten::val diagramGif(int waveWidth, int waveHeight, int frames, const emscripten::val &paintLabels);
    // The frames of the GIF "Eksportuj animację" writes: the core's choice,
    // as the window's and the command line's.
    int animationFrames() const;
    std::vector<std::string> listing() const;
    // The diagram's text alternative: its phasors as the listing writes them.
    std::string diagramDescription() const { return DiagramDescription(listing()); }

    // ---- the quantities of the marked voltage–current pairs (web_exports.cpp)
    // Every pair's text with the separator and the words in force, "" when
    // no marker pairs a voltage with a current.
    std::string quantitiesText() const;
    // Each pair's heading ("U1 – I1", the first line of its text), in the
    // order of quantitiesText.
    std::vector<std::string> quantityPairs() const;
    // The power and impedance triangles of pair `index` (of quantityPairs)
    // at width x height CSS pixels and the pixel ratio; false, with the
    // surface left as it was, when there is no such pair.
    bool drawTriangles(int index, int width, int height);
    emscripten::val trianglesPixels() const { return m_trianglesSurface.Pixels(); }
    emscripten::val trianglesLabels() const;
    int trianglesWidth() const { return m_trianglesSurface.width(); }
    int trianglesHeight() const { return m_trianglesSurface.height(); }
    // The files of the triangles, as --triangles-export writes them: pair
    // `index` at width x height. "" or null when there is no such pair; the
    // PDF's bytes are valid as the diagram's PDF's are.
    std::string trianglesSvg(int index, int width, int height) const;
    emscripten::val trianglesPdf(int index, int width, int height);

    // ---- three-phase sets (web_session.cpp)
    // The command lines of the set the texts give, each number read with
    // the separator in force: {lines: [...]} or {error} with the error
    // box's text.
    emscripten::val threePhaseLines(const std::string &phaseVoltage, const std::string &firstAngle, bool acb,
                                    bool lineVoltages, bool load, const std::string &current,
                                    const std::string &powerFactor, bool capacitive) const;

    // ---- links (web_links.cpp)
    // A link to `pageUrl` (its own fragment dropped) carrying the log and the
    // panel's settings as last given, with the up-downs' positions:
    // {url} or {error} with the error box's text.
    emscripten::val makeLink(const std::string &pageUrl, int upDownU, int upDownI) const;
    // Reads a link (a whole URL) for an open: its log becomes the text
    // beginOpen takes, as finishDecode's does, and its settings are returned
    // for the panel: {scaleU, scaleI, upDownU, upDownI, gridStep, grid,
    // axes, labels, labelValues, values, angles}, or {error} with nothing
    // changed.
    emscripten::val readLink(const std::string &url);

private:
    // The pictures drawn next show the clock's instant.
    void ShowClockInstant() { m_settings.phase = m_clock.View(); }
    // A marker whose phasor was deleted (or renamed away) is gone for good.
    void RepaintDiagram();
    std::string Fail(const std::exception &e);
    UndoState StateOf(const emscripten::val &panel) const;
    emscripten::val Restore(const std::optional<UndoState> &state);
    // The waveforms with the panel's boxes on `canvas`; "" or the error box's text.
    std::string DrawWaveformsOn(Canvas &canvas, int width, int height, double pixelRatio = 1) const;
    emscripten::val KeepFile(std::string bytes);

    Session m_session;
    DiagramSettings m_settings;
    Catalog m_words; // the core's words in the language in force
    PhaseClock m_clock;
    DeferredDiagram m_diagram;
    UndoHistory m_undo;
    std::string m_gridStepText = "40";
    double m_pixelRatio = 1;
    bool m_answer = true;
    // The text beginOpen opens: a file finishDecode read, or a link's log.
    std::optional<std::string> m_textToOpen;
    std::optional<LogFileDecoder> m_decoder;
    std::optional<std::string> m_decodeError;
    std::size_t m_replayed = 0;
    std::optional<ReplayFailure> m_failure;
    WebSurface m_diagramSurface;
    // Whether the picture on the surface is the one the table and the
    // settings give now.
    bool PictureIsDrawn() const;
    // The stamps of the table and the settings of the picture
    // m_diagramSurface holds.
    std::optional<std::pair<std::array<std::uint64_t, MaxVectors>, DiagramSettings>> m_drawn;
    std::vector<std::string> m_drawnListing; // formed by the pass that drew m_drawn's picture
    WebSurface m_waveSurface;
    WebSurface m_trianglesSurface;
    // The quantities of every marked voltage–current pair, in the markers' order.
    std::vector<PairQuantities> MarkedPairs() const;
    // Pair `index` of MarkedPairs, or nothing when there is no such pair.
    std::optional<PairQuantities> MarkedPair(int index) const;
    // A pair's triangles at width x height CSS pixels and the pixel ratio.
    void DrawTrianglesOn(Canvas &canvas, const PairQuantities &pair, int width, int height,
                         double pixelRatio = 1) const;
    std::string m_file; // the last PDF formed, read by the page
};

} // namespace fazorys
