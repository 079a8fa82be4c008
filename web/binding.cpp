// The page's core as JavaScript sees it: WebSession (web_session.h) and the
// texts and conversions the page shares with the window.
#include "model/command_interpreter.h"
#include "model/language.h"
#include "text/errors.h"
#include "text/number_text.h"
#include "text/terminal_text.h"
#include "ui/instructions/instruction_text.h"
#include "view/diagram/diagram_renderer.h"
#include "view/diagram/fit_scales.h"
#include "web/web_session.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <string>
#include <vector>

// Embind runs this block while the module loads, before the page can call into it. The quoted
// names are what JavaScript uses: a C++ method can be renamed freely while its string stays, but a
// changed string breaks its callers only when the page runs. The same holds for types: a signature
// with a type embind does not know still builds, and the call throws.
EMSCRIPTEN_BINDINGS(fazorys_core)
{
    using namespace emscripten;
    using namespace fazorys;
    // A bound function that takes or returns this vector by value or const reference hands the
    // page a StringList handle, not an array. The page reads it with size() and get(i), and must
    // call delete() on it to release the copy in the module's memory. quantityPairs, listing and
    // instructionLines return such handles.
    register_vector<std::string>("StringList");
    register_vector<int>("IntList");
    // The page creates a session with one string and owns it until it calls delete(). The PDF
    // methods and a successful diagramGif return a view of the session's m_file, not a copy, so
    // the bytes must be used or copied before the next file replaces them or the module's memory
    // grows. trianglesPdf gives null when no pair has the index, and diagramGif gives the error
    // text as a string instead of a view, so callers check what came back.
    class_<WebSession>("WebSession")
        .constructor<std::string>()
        .function("setSeparator", &WebSession::setSeparator)
        .function("setDiagramSize", &WebSession::setDiagramSize)
        .function("setPixelRatio", &WebSession::setPixelRatio)
        .function("setPhase", &WebSession::setPhase)
        .function("setGrid", &WebSession::setGrid)
        .function("setAxes", &WebSession::setAxes)
        .function("setLabels", &WebSession::setLabels)
        .function("setLabelValues", &WebSession::setLabelValues)
        .function("setWords", &WebSession::setWords)
        .function("setValues", &WebSession::setValues)
        .function("values", &WebSession::values)
        .function("quantitiesText", &WebSession::quantitiesText)
        .function("quantityPairs", &WebSession::quantityPairs)
        .function("drawTriangles", &WebSession::drawTriangles)
        .function("trianglesPixels", &WebSession::trianglesPixels)
        .function("trianglesLabels", &WebSession::trianglesLabels)
        .function("trianglesWidth", &WebSession::trianglesWidth)
        .function("trianglesHeight", &WebSession::trianglesHeight)
        .function("trianglesSvg", &WebSession::trianglesSvg)
        .function("trianglesPdf", &WebSession::trianglesPdf)
        .function("threePhaseLines", &WebSession::threePhaseLines)
        .function("angleMarkers", &WebSession::angleMarkers)
        .function("setAngleMarkers", &WebSession::setAngleMarkers)
        .function("setLinkAngleMarkers", &WebSession::setLinkAngleMarkers)
        .function("addAngleMarker", &WebSession::addAngleMarker)
        .function("activeNames", &WebSession::activeNames)
        .function("setGridStepText", &WebSession::setGridStepText)
        .function("setScales", &WebSession::setScales)
        .function("gridStep", &WebSession::gridStep)
        .function("setLogCapacity", &WebSession::setLogCapacity)
        .function("logCapacity", &WebSession::logCapacity)
        .function("setAnimation", &WebSession::setAnimation)
        .function("animation", &WebSession::animation)
        .function("animationPaused", &WebSession::animationPaused)
        .function("animationRunning", &WebSession::animationRunning)
        .function("advanceAnimation", &WebSession::advanceAnimation)
        .function("toggleAnimationPause", &WebSession::toggleAnimationPause)
        .function("stepAnimation", &WebSession::stepAnimation)
        .function("setTurnSeconds", &WebSession::setTurnSeconds)
        .function("turnSeconds", &WebSession::turnSeconds)
        .function("phaseDegrees", &WebSession::phaseDegrees)
        .function("turnChoices", &WebSession::turnChoices)
        .function("repaint", &WebSession::repaint)
        .function("runTypedLine", &WebSession::runTypedLine)
        .function("logTypedLine", &WebSession::logTypedLine)
        .function("runLoggedLine", &WebSession::runLoggedLine)
        .function("statusLine", &WebSession::statusLine)
        .function("lineAsksToClear", &WebSession::lineAsksToClear)
        .function("replayedLines", &WebSession::replayedLines)
        .function("beginDecode", &WebSession::beginDecode)
        .function("decodeSlice", &WebSession::decodeSlice)
        .function("finishDecode", &WebSession::finishDecode)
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
        .function("waveformWidth", &WebSession::waveformWidth)
        .function("waveformHeight", &WebSession::waveformHeight)
        .function("labelFontPixels", &WebSession::labelFontPixels)
        .function("waveformPixels", &WebSession::waveformPixels)
        .function("diagramSvg", &WebSession::diagramSvg)
        .function("diagramPdf", &WebSession::diagramPdf)
        .function("waveformSvg", &WebSession::waveformSvg)
        .function("waveformPdf", &WebSession::waveformPdf)
        .function("diagramGif", &WebSession::diagramGif)
        .function("animationFrames", &WebSession::animationFrames)
        .function("waveformLabels", &WebSession::waveformLabels)
        .function("listing", &WebSession::listing)
        // The listing's lines as an array and the diagram's text alternative,
        // from one forming of the listing: what the page shows after a new
        // picture.
        .function("listingAndDescription", optional_override([](const WebSession &session) {
                      // Right after drawDiagram this copies the list that pass kept. If the table
                      // or a setting has changed since, listing() forms a new one without drawing,
                      // so the text can be ahead of the pixels until the next drawDiagram.
                      const std::vector<std::string> lines = session.listing();
                      // A plain array, unlike a returned StringList, leaves the page nothing to
                      // delete.
                      val array = val::array();
                      // Setting by index keeps the listing's order and lets the array grow by
                      // itself: three lines fill 0, 1 and 2 and make its length 3, while an empty
                      // listing leaves an empty array.
                      for (std::size_t i = 0; i < lines.size(); ++i)
                          array.set(i, lines[i]);
                      val result = val::object();
                      result.set("lines", array);
                      // The description is made from the very lines put in the array, so the two
                      // cannot tell of different states.
                      result.set("description", DiagramDescription(lines));
                      return result;
                  }))
        .function("diagramDescription", &WebSession::diagramDescription)
        .function("logText", &WebSession::logText)
        .function("logLength", &WebSession::logLength)
        .function("logBytes", &WebSession::logBytes)
        .function("logLineCount", &WebSession::logLineCount)
        .function("logLine", &WebSession::logLine)
        .function("stateJson", &WebSession::stateJson)
        .function("settleUndo", &WebSession::settleUndo)
        .function("beginStep", &WebSession::beginStep)
        .function("endStep", &WebSession::endStep)
        .function("undo", &WebSession::undo)
        .function("redo", &WebSession::redo);
    // The code of the language in force for the browser's preferred
    // languages (navigator.languages) among the page's languages.
    function("languageOfPreferences",
             optional_override([](const std::vector<std::string> &preferred, const std::vector<std::string> &offered) {
                 // Both arguments must be StringList handles the page has filled with push_back; a
                 // JavaScript array such as navigator.languages is not converted by itself. The
                 // page still owns both handles after the call and deletes them.
                 return LanguageCodeOfPreferences(preferred, offered);
             }));
    function("instructionLines", optional_override([] {
                 // The copy turns the constant lines into the registered vector type. Each call
                 // makes a new one, so the page should call once, keep the texts and delete the
                 // handle.
                 return std::vector<std::string>(kInstructionLines.begin(), kInstructionLines.end());
             }));
    // The lambda's std::string parameter is what embind fills from a JavaScript string, and
    // optional_override gives the lambda a signature embind can read.
    function("spinValue", optional_override([](const std::string &text) { return SpinValueFromText(text); }));
    // The whole number a box's text reads as, or null.
    function("wholeNumber", optional_override([](const std::string &text) {
                 // The starting 0 is never returned for a failed reading, since value is used only
                 // when ParseWholeNumber succeeds.
                 int value = 0;
                 // Both branches are val, so one function can return a number or null. A text that
                 // reads as zero gives 0, which is also falsy in JavaScript, so the page must
                 // compare with null.
                 return ParseWholeNumber(text, value) ? val(value) : val::null();
             }));
    // Bound by address, so its own parameter and result types must be ones embind converts. Adding
    // an overload would make this line ambiguous.
    function("pinchedScalePosition", &PinchedScalePosition);
    function("scaleText", optional_override([](int position, const std::string &separator) {
                 // No session is involved here, so the separator given to setSeparator does not
                 // apply by itself; the page passes the one it wants with each call.
                 return ScaleTextAt(position, separator);
             }));
    function("shownMessage", optional_override([](const std::string &text) { return ShortenedMessage(text); }));
    // A message as the error box words it (a full stop at its end).
    function("boxMessage", optional_override([](const std::string &message) { return ErrorBoxText(message); }));
    // This text and the two titles below are functions, so the page calls them with parentheses.
    // The std::string made on each call crosses as an ordinary JavaScript string with nothing to
    // delete.
    function("confirmQuestion", optional_override([] { return std::string(kConfirmClearQuestion); }));
    function("confirmTitle", optional_override([] { return std::string(kConfirmClearTitle); }));
    function("applicationTitle", optional_override([] { return std::string(kApplicationTitle); }));
}
