// Any bytes as a link's fragment, as raw deflate data and as base64url text:
// the reader stops with a message or returns settings that survive a link of
// their own; the inflater stops within its limit, and what it inflates comes
// back the same through the deflater.
#include "model/share_link.h"
#include "codec/base64url.h"
#include "codec/deflate.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using namespace fazorys;

// A small capacity keeps each input's memory and time low; the limit is a
// parameter of the same code as the full one.
constexpr std::size_t kCapacity = 1 << 20;

void CheckFragment(std::string_view fragment)
{
    ShareLink link;
    try {
        link = ReadShareFragment(fragment, kCapacity);
    } catch (const FazorysError &) {
        return;
    }
    if (link.upDownU < -9 || link.upDownU > 9 || link.upDownI < -9 || link.upDownI > 9)
        std::abort();
    // The log is read by a log file's rules again, as a saved log opened
    // again is (a leading byte-order mark goes).
    const ShareLink again = ReadShareFragment(MakeShareFragment(link, 2 * kCapacity), 2 * kCapacity);
    if (again.log != LogTextFromFileBytes(link.log) || again.scaleU != link.scaleU || again.scaleI != link.scaleI ||
        again.upDownU != link.upDownU || again.upDownI != link.upDownI || again.gridStep != link.gridStep ||
        again.grid != link.grid || again.axes != link.axes || again.labels != link.labels)
        std::abort();
}

void CheckInflate(std::string_view bytes)
{
    const InflateResult result = Inflate(bytes, kCapacity);
    if (result.status != InflateStatus::Done) {
        if (!result.data.empty())
            std::abort();
        return;
    }
    if (result.data.size() > kCapacity)
        std::abort();
    const InflateResult again = Inflate(Deflate(result.data), kCapacity);
    if (again.status != InflateStatus::Done || again.data != result.data)
        std::abort();
}

void CheckBase64(std::string_view text)
{
    const auto bytes = Base64UrlDecode(text);
    if (bytes && Base64UrlEncode(*bytes) != text)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    CheckFragment(bytes);
    CheckInflate(bytes);
    CheckBase64(bytes);
    // The fragment of a link of these bytes' own: the reader sees valid
    // base64url and deflate data, and the JSON reader gets the bytes.
    CheckFragment("v1=" + Base64UrlEncode(Deflate(bytes)));
    return 0;
}
