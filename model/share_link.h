#pragma once

#include "model/ac_quantities.h"
#include "model/angle_markers.h"
#include "model/command_log.h"
#include "text/errors.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace fazorys {

// What a link carries: the log and the panel's settings as the boxes hold them.
struct ShareLink
{
    std::string log; // the log's text, UTF-8 with CR LF breaks
    std::string scaleU = "1", scaleI = "1";
    int upDownU = 0, upDownI = 0; // the up-downs' positions, -9 to 9
    std::string gridStep = "40";
    bool grid = false, axes = false, labels = false;
    // Written only when on: "Etykiety z wartościami" and the angle markers.
    bool labelValues = false;
    std::vector<AngleMarker> angles;
    // Written only for RMS values: a link without it holds peak values.
    PhasorValues values = PhasorValues::Peak;
};

// A link that cannot be read; the message says why.
class ShareLinkError : public FazorysError
{
public:
    using FazorysError::FazorysError;
};

// The fragment of a link, without its "#": "v1=" and the base64url text
// (unpadded) of the raw deflate of the link's JSON object. Throws
// CapacityError when that JSON would be longer than `capacity` bytes, which
// no reader would take.
std::string MakeShareFragment(const ShareLink &link, std::size_t capacity = kLogCapacity);

// Reads a fragment MakeShareFragment writes. Throws ShareLinkError for a
// fragment that is no link of ours, comes from a newer format, is not
// base64url, does not inflate or holds invalid settings, and CapacityError
// when it would inflate past `capacity` bytes (inflating stops there). The
// log is read by the rules of a log file's text.
ShareLink ReadShareFragment(std::string_view fragment, std::size_t capacity = kLogCapacity);

// `pageUrl` without any fragment of its own, "#" and the link's fragment.
std::string MakeShareUrl(std::string_view pageUrl, const ShareLink &link);

// Reads the fragment of a whole URL (ReadShareFragment); a URL without one
// is a ShareLinkError.
ShareLink ReadShareUrl(std::string_view url, std::size_t capacity = kLogCapacity);

// Whether `text` is written as a URL to be read as a link rather than as a
// file name: it starts with http:, https: or file: and has a fragment.
bool LooksLikeShareUrl(std::string_view text);

// The page address a link made without one names: the page as
// "./fazorys.sh web" serves it.
inline constexpr const char *kDefaultPageUrl = "http://127.0.0.1:8000/";

} // namespace fazorys
