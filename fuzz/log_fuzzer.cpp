// The bytes of a log file through the reading rules and the whole replay,
// with "Jesteś pewny?" answered Yes and No, and a repaint after every line.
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

void CheckLogText(std::string_view bytes, const std::string &text)
{
    if (!IsValidUtf8(text))
        std::abort(); // the log holds UTF-8 only
    if (text.find('\0') != std::string::npos)
        std::abort(); // a NUL byte ends the text
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))
            std::abort(); // a lone CR
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            std::abort(); // a lone LF
    }
    // A break at most doubles, a Windows-1250 byte takes at most 3 bytes.
    if (text.size() > 3 * bytes.size())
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
    std::size_t repaints = 0;
    const auto repaint = [&] {
        ++repaints;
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
    Replay(text, true);
    Replay(text, false);
    return 0;
}
