// The page's session: its settings, commands, opens, the log and the undo.
#include "web/web_session.h"

#include "model/three_phase.h"
#include "text/core_words.h"
#include "text/errors.h"
#include "text/number_text.h"
#include "view/diagram/fit_scales.h"
#include "view/diagram/status_line.h"
#include "web/js_values.h"

#include <algorithm>
#include <cstdint>
#include <new>

namespace fazorys {

// Carries the page's calls into one Session and brings results and errors back as strings or
// JavaScript objects. A file goes through beginDecode, decodeSlice and finishDecode into
// m_textToOpen, beginOpen takes it from there, and replay then runs its lines in batches. Typed
// and replayed lines end in RepaintDiagram, which works on the shared table and m_settings. Undo
// records the table and markers held here together with the panel's settings passed in by the
// page. Exceptions become text through BoxText, the last open's failure also staying in m_failure
// for stateJson.
std::string BoxText(const std::exception &e)
{
    // Out of memory in words, as the system says it on the desktop.
    if (dynamic_cast<const std::bad_alloc *>(&e))
        return ErrorBoxText("Cannot allocate memory");
    return ErrorBoxText(e.what());
}

// The header declares m_session and m_settings before m_diagram and m_undo, so both exist when
// these are built on them; keep that order. The callbacks below capture `this`, so a copy of the
// session would still call into the original.
WebSession::WebSession(std::string separator)
    : m_session(separator)
    , m_diagram(m_settings)
    , m_undo(m_session.log())
{
    m_settings.decimalSeparator = separator;
    // The answer is read when the question comes up, not now, so a method that may run a clearing
    // line has to set m_answer first.
    m_session.setConfirm([this] { return m_answer; });
    m_session.setLogDiscarded([this](std::string text) { m_undo.LogDiscarded(std::move(text)); });
}

void WebSession::setSeparator(const std::string &separator)
{
    // The separator is held twice, for the settings and for the session's commands; changing one
    // alone would make them disagree.
    m_settings.decimalSeparator = separator;
    m_session.setDecimalSeparator(separator);
}

emscripten::val WebSession::angleMarkers() const
{
    return MarkersToJs(m_settings.angleMarkers);
}

std::string WebSession::setAngleMarkers(const emscripten::val &list)
{
    return BoxTextOf([&] {
        // Each pair once, as every other way in takes them.
        std::optional<std::vector<AngleMarker>> markers = WithoutRepeatedPairs(MarkersFromJs(list));
        if (!markers)
            throw TooManyAngleMarkersError();
        // Reached only with a complete list within the limit, so a refused list leaves the present
        // markers in place.
        m_settings.angleMarkers = std::move(*markers);
    });
}

std::string WebSession::setLinkAngleMarkers(const emscripten::val &list)
{
    // The markers are left out here, not by the next repaint, because RepaintDiagram drops them
    // without touching the session's note.
    std::string error = setAngleMarkers(list);
    if (error.empty())
        m_session.LeaveOutLinkMarkers(m_settings.angleMarkers);
    return error;
}

std::string WebSession::addAngleMarker(const std::string &from, const std::string &to)
{
    return BoxTextOf([&] { AddAngleMarker(m_settings.angleMarkers, {from, to}); });
}

std::vector<std::string> WebSession::activeNames() const
{
    std::vector<std::string> names;
    // Slots count from 1 to MaxVectors inclusive, and inactive ones are skipped, so a position in
    // the result is not a slot number: with slots 1 and 3 active, the second name is slot 3's.
    for (int slot = 1; slot <= MaxVectors; ++slot) {
        if (m_session.table()[slot].active != 0)
            names.push_back(m_session.table()[slot].name);
    }
    return names;
}

void WebSession::setGridStepText(const std::string &text)
{
    // The page sets its settings before each repaint, so the note ends only when the text really
    // differs; otherwise an ordinary repaint would wipe it.
    if (text != m_gridStepText)
        m_session.ClearNote();
    m_gridStepText = text;
    m_settings.gridStep = SpinValueFromText(text);
}

void WebSession::setWords(const emscripten::val &texts)
{
    // Built from nothing, so a word the new catalog lacks doesn't keep the former language's
    // translation.
    Catalog words;
    if (!texts.isNull() && !texts.isUndefined()) {
        for (const std::string_view source : words::kAll) {
            const emscripten::val translation = texts[std::string(source)];
            if (translation.isString())
                words.Add(std::string(source), translation.as<std::string>());
        }
    }
    m_words = std::move(words);
    // Derived from m_words, so it has to follow the assignment above.
    m_settings.characterWords = CharacterWordsOf(m_words);
}

emscripten::val WebSession::statusLine() const
{
    const StatusLine status =
        FormStatusLine(m_session.note(), FindPhasorsOutside(m_session.table(), m_settings), m_words);
    emscripten::val result = emscripten::val::object();
    result.set("text", status.text);
    result.set("offersFit", status.offersFit);
    result.set("separator", m_session.note().kind == CommandNote::Kind::SeparatorRefused);
    return result;
}

std::string WebSession::repaint()
{
    return BoxTextOf([&] { RepaintDiagram(); });
}

std::string WebSession::runTypedLine(const std::string &line, bool answer)
{
    m_answer = answer;
    return BoxTextOf([&] {
        m_session.RunTypedLine(line);
        // Skipped when the line throws; the caller then gets the error box's text.
        RepaintDiagram();
    });
}

std::string WebSession::logTypedLine(const std::string &line)
{
    return BoxTextOf([&] { m_session.LogTypedLine(line); });
}

std::string WebSession::runLoggedLine(const std::string &line, bool answer)
{
    m_answer = answer;
    return BoxTextOf([&] {
        m_session.RunNotedLine(line);
        RepaintDiagram();
    });
}

void WebSession::beginDecode()
{
    // Text left by an earlier file or link goes first, so a read that fails leaves beginOpen
    // nothing old to open.
    m_textToOpen.reset();
    m_decodeError.reset();
    m_decoder.emplace(m_session.logCapacity());
}

bool WebSession::decodeSlice(const std::string &bytes)
{
    if (!m_decoder || m_decodeError)
        return false;
    try {
        // Add has to run before DataAfterEnd is asked. Once the text has ended, slices are still
        // wanted until data turns up after the end; from then on further bytes can't change the
        // outcome, and the answer is false.
        return m_decoder->Add(bytes) || !m_decoder->DataAfterEnd();
    } catch (const std::exception &e) {
        // Only a bool can go back from here, so the text waits for finishDecode to report it.
        m_decodeError = BoxText(e);
        return false;
    }
}

emscripten::val WebSession::finishDecode(bool refuseBinary)
{
    emscripten::val out = emscripten::val::object();
    if (!m_decodeError && m_decoder) {
        try {
            std::string text = m_decoder->Finish();
            if (refuseBinary && m_decoder->DataAfterEnd())
                out.set("binary", true);
            else
                m_textToOpen = std::move(text);
        } catch (const std::exception &e) {
            m_decodeError = BoxText(e);
        }
    }
    if (m_decodeError)
        out.set("error", *m_decodeError);
    // Both go whatever the outcome, so decodeSlice refuses further bytes until the next
    // beginDecode.
    m_decoder.reset();
    m_decodeError.reset();
    return out;
}

std::string WebSession::beginOpen(bool answer)
{
    m_failure.reset();
    m_answer = answer;
    try {
        m_replayed = 0;
        m_session.BeginOpenLog(m_textToOpen ? std::move(*m_textToOpen) : std::string());
        // The kept text serves one open; the next needs a new decode or link.
        m_textToOpen.reset();
        return {};
    } catch (const std::exception &e) {
        return Fail(e);
    }
}

bool WebSession::nextLineAsks() const
{
    // ReplayDone is tested first because a finished replay has no next line to look at.
    return !m_session.ReplayDone() && m_session.LineAsksToClear(m_session.NextReplayLine());
}

std::string WebSession::replay(int budget, bool answer)
{
    m_answer = answer;
    try {
        for (int n = 0; n < budget && !m_session.ReplayDone(); ++n) {
            // With a budget of 50 and a third line that asks, two lines run and the loop stops at
            // n = 2. The page puts the question and calls again with the answer; that line is now
            // n = 0 and runs.
            if (n > 0 && nextLineAsks())
                break;
            m_session.StepReplay([this] {
                RepaintDiagram();
                // Counted after the repaint, so a line whose repaint throws is not included.
                ++m_replayed;
            });
        }
        // Empty also when the budget ran out or a question stopped the loop; replayDone and
        // nextLineAsks tell these apart.
        return {};
    } catch (const std::exception &e) {
        return Fail(e);
    }
}

emscripten::val WebSession::fitScales() const
{
    const FittedScales fitted = FitDiagramScales(m_session.table(), m_settings);
    emscripten::val out = emscripten::val::object();
    const auto put = [&](const char *key, const std::optional<FittedScale> &scale) {
        // A scale that could not be fitted leaves its key out of the result.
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

void WebSession::noteFailure(const std::string &message)
{
    if (!m_failure)
        m_failure = ReplayFailure{0, message};
}

std::string WebSession::logText(double from) const
{
    const std::string &text = m_session.log().Text();
    // Clamped because substr throws for a start past the end: of 10 bytes, 4 gives the last 6 and
    // 15 gives an empty string.
    const std::size_t start = std::min(static_cast<std::size_t>(from), text.size());
    return text.substr(start);
}

emscripten::val WebSession::logBytes() const
{
    const std::string &text = m_session.log().Text();
    // A view into the module's memory, not a copy: the page has to use or copy it before the log
    // changes or the memory grows.
    return emscripten::val(
        emscripten::typed_memory_view(text.size(), reinterpret_cast<const std::uint8_t *>(text.data())));
}

std::string WebSession::stateJson() const
{
    // The markers' angles only when there are markers, as on the command line.
    const std::vector<ResolvedMarker> angles = ResolveMarkers(m_session.table(), m_settings.angleMarkers);
    return StateJson(m_session.table(), m_session.log(), m_diagram.Listing(), m_failure,
                     m_settings.angleMarkers.empty() ? nullptr : &angles, m_settings.values);
}

void WebSession::settleUndo(const emscripten::val &panel)
{
    m_undo.Settle(StateOf(panel));
}

bool WebSession::beginStep(const emscripten::val &panel)
{
    // StateOf copies the table as it stands, so this has to be called before the change is made.
    return m_undo.Begin(StateOf(panel));
}

void WebSession::endStep(int mergeId, const emscripten::val &panel)
{
    m_undo.Finish(mergeId, StateOf(panel));
}

emscripten::val WebSession::undo()
{
    return Restore(m_undo.Undo());
}

emscripten::val WebSession::redo()
{
    return Restore(m_undo.Redo());
}

UndoState WebSession::StateOf(const emscripten::val &panel) const
{
    UndoState state;
    state.table = m_session.table();
    state.scaleU = panel["scaleU"].as<std::string>();
    state.scaleI = panel["scaleI"].as<std::string>();
    state.gridStepText = panel["gridStepText"].as<std::string>();
    state.upDownU = panel["upDown1"].as<int>();
    state.upDownI = panel["upDown2"].as<int>();
    // Converted as setGridStepText does it, so the recorded number always matches the recorded
    // text.
    state.gridStep = SpinValueFromText(state.gridStepText);
    state.grid = panel["grid"].as<bool>();
    state.axes = panel["axes"].as<bool>();
    state.angleMarkers = m_settings.angleMarkers;
    state.values = m_settings.values;
    return state;
}

emscripten::val WebSession::Restore(const std::optional<UndoState> &state)
{
    if (!state)
        return emscripten::val::null();
    // The log is not set here, since the history was given it at construction. The scales, grid
    // step, grid and axes only travel back in `panel`; m_settings takes them when the page sets
    // them again.
    m_session.table() = state->table;
    m_session.ClearNote(); // the note was about the step undone
    m_settings.angleMarkers = state->angleMarkers;
    m_settings.values = state->values;
    emscripten::val panel = emscripten::val::object();
    panel.set("scaleU", state->scaleU);
    panel.set("scaleI", state->scaleI);
    panel.set("gridStepText", state->gridStepText);
    panel.set("upDown1", state->upDownU);
    panel.set("upDown2", state->upDownI);
    panel.set("grid", state->grid);
    panel.set("axes", state->axes);
    panel.set("angles", MarkersToJs(state->angleMarkers));
    panel.set("values", std::string(PhasorValuesName(state->values)));
    return panel;
}

emscripten::val WebSession::threePhaseLines(const std::string &phaseVoltage, const std::string &firstAngle, bool acb,
                                            bool lineVoltages, bool load, const std::string &current,
                                            const std::string &powerFactor, bool capacitive) const
{
    emscripten::val out = emscripten::val::object();
    try {
        const std::string &separator = m_settings.decimalSeparator;
        // A number outside the set's range is refused as a word that is no
        // number of it.
        const auto read = [&](const std::string &text, bool (*fits)(double)) {
            const double value = TextToDouble(text, separator);
            // `fits` is a plain function pointer, so the checks passed in can't capture anything.
            // A power factor of 1.2 fails its check and ends as `error`.
            if (!fits(value))
                throw ConversionError(text);
            return value;
        };
        ThreePhaseSet set;
        set.phaseVoltage = read(phaseVoltage, [](double v) { return v > 0; });
        set.firstAngle = read(firstAngle, [](double) { return true; });
        set.sequence = acb ? PhaseSequence::Acb : PhaseSequence::Abc;
        set.lineVoltages = lineVoltages;
        // Without a load the current and power factor texts are not read, so whatever they hold
        // can't cause an error.
        if (load) {
            set.load = BalancedLoad{read(current, [](double v) { return v >= 0; }),
                                    read(powerFactor, [](double v) { return v >= 0 && v <= 1; }),
                                    capacitive ? PowerCharacter::Capacitive : PowerCharacter::Inductive};
        }
        const std::vector<std::string> lines = ThreePhaseLines(set, separator);
        emscripten::val list = emscripten::val::array();
        for (std::size_t i = 0; i < lines.size(); ++i)
            list.set(i, lines[i]);
        out.set("lines", list);
    } catch (const std::exception &e) {
        out.set("error", BoxText(e));
    }
    return out;
}

void WebSession::RepaintDiagram()
{
    // Done before the repaint, so the diagram is formed from markers that still resolve against
    // the table.
    DropUnresolvedMarkers(m_session.table(), m_settings.angleMarkers);
    m_diagram.Repaint(m_session.table());
}

std::string WebSession::Fail(const std::exception &e)
{
    std::string text = BoxText(e);
    // Replaces any failure already held, unlike noteFailure, and records the session's failed line
    // with it.
    m_failure = ReplayFailure{m_session.failedLine(), text};
    return text;
}

} // namespace fazorys
