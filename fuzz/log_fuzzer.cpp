// The bytes of a log file through the reading rules and the whole replay,
// with "Jesteś pewny?" answered Yes and No, and a repaint after every line.
#include "log_text_checks.h"

#include "model/command_log.h"
#include "model/session.h"
#include "text/errors.h"
#include "text/utf8.h"
#include "view/diagram/diagram_renderer.h"
#include "view/raster/raster_canvas.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace fazorys;
using namespace fazorys::fuzzing;

// A reader gets the file in pieces of whatever size the system gives: the
// text is the same as from the whole file.
void CheckPieces(std::string_view bytes, const std::string &text)
{
    const std::size_t piece = bytes.empty() ? 1 : 1 + static_cast<unsigned char>(bytes.back()) % 97;
    LogFileDecoder decoder(kLogCapacity);
    for (std::size_t at = 0; at < bytes.size() && decoder.Add(bytes.substr(at, piece)); at += piece) { }
    if (decoder.Finish() != text)
        std::abort();
}

void Replay(const std::string &text, bool answer)
{
    Session session;
    int questions = 0;
    session.setConfirm([&] {
        ++questions;
        return answer;
    });
    // A phasor typed before the open: answered No, it stays.
    session.RunTypedLine("I9 1 1");

    DiagramSettings settings;
    settings.width = 40;
    settings.height = 30;
    settings.grid = true;
    settings.axes = true;
    settings.gridStep = 7;
    std::vector<std::uint32_t> pixels(40 * 30);
    RasterCanvas canvas(pixels.data(), 40, 30, 40);
    std::vector<std::string> listing;
    // A repaint takes microseconds under the sanitizers: past the first
    // lines only the count is kept, so that a megabyte of short lines stays
    // well within the time limit of an input. Any table a longer log
    // reaches, a log of a few dozen lines reaches too.
    constexpr std::size_t kDrawnLines = 10000;
    std::size_t repaints = 0;
    const auto repaint = [&] {
        if (++repaints <= kDrawnLines)
            RedrawDiagram(session.table(), settings, canvas, listing);
    };

    CommandLog source;
    source.SetText(text);
    const std::size_t lines = source.LineCount();
    try {
        session.OpenLog(text, repaint);
    } catch (const FazorysError &) {
        const std::size_t failed = session.failedLine();
        if (failed == 0 || failed > lines)
            std::abort(); // the failing line is one of the file's
        if (repaints != failed - 1)
            std::abort(); // every line before it was drawn, and it was not
        return;
    }
    if (session.failedLine() != 0 || repaints != lines)
        std::abort(); // one repaint per line
    // Without a C line in the text (only the opening question was asked),
    // the log is the file's text exactly.
    if (questions == 1 && session.log().Text() != text)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    const std::string text = LogTextFromFileBytes(bytes);
    CheckLogText(bytes, text);
    CheckUtf8LinesKept(bytes, text);
    CheckPieces(bytes, text);
    Replay(text, true);
    Replay(text, false);
    return 0;
}
