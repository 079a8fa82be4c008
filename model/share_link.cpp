/*
 * Packs a diagram's settings into the fragment of a link and reads them back. Writing goes from
 * the settings to compact JSON, then through deflate and base64url, behind a version tag. Reading
 * undoes these steps in reverse and stops with an exception at the first one that fails, so a
 * caller gets either a complete set of settings or an error. The JSON is read by an event-driven
 * reader that keeps its place in a small state machine and fills the settings as values arrive.
 */
#include "model/share_link.h"

#include "codec/base64url.h"
#include "codec/deflate.h"
#include "model/json_dump.h"
#include "text/utf8.h"

#include <nlohmann/json.hpp>

#include <array>
#include <optional>

namespace fazorys {

namespace {

constexpr std::string_view kVersionTag = "v1=";
constexpr int kUpDownLimit = 9;

[[noreturn]] void Invalid(const std::string &why)
{
    throw ShareLinkError("The link holds invalid settings: " + why);
}

// The one JSON object a link holds, read event by event: each of the
// panel's fields exactly once, the value labels and the angle markers at
// most once, nothing else, the up-downs whole numbers from -9 to 9. Any
// other value, field or nesting ends the reading at once, so a link's
// nesting never goes deeper than a marker's pair.
class LinkJsonReader : public nlohmann::json_sax<nlohmann::json>
{
public:
    ShareLink Read(std::string_view text)
    {
        // The parser's result can be ignored, because the handlers below either return true or
        // throw, on a syntax error too. A reader serves for one text: the fields seen and the
        // place reached are not reset.
        nlohmann::json::sax_parse(text.begin(), text.end(), this);
        return std::move(m_link);
    }

    bool null() override { Unexpected(); }
    bool boolean(bool value) override
    {
        // The field index counts only directly inside the object. Inside the marker list it still
        // names "angles", so the place is tested first.
        if (m_place != Place::Object)
            Unexpected();
        switch (m_field) {
        case kGrid:
            m_link.grid = value;
            return true;
        case kAxes:
            m_link.axes = value;
            return true;
        case kLabels:
            m_link.labels = value;
            return true;
        case kLabelValues:
            m_link.labelValues = value;
            return true;
        default:
            Unexpected();
        }
    }
    bool number_integer(number_integer_t value) override { return UpDown(value); }
    bool number_unsigned(number_unsigned_t value) override
    {
        // Large values become 10 before the cast to a signed type. Cast directly,
        // 18446744073709551615 would turn into -1 and pass the range check.
        return UpDown(value > kUpDownLimit ? kUpDownLimit + 1 : static_cast<number_integer_t>(value));
    }
    // A number written with a fraction or an exponent is passed on as 10, which is out of range,
    // so 3.0 is refused as well as 3.5.
    bool number_float(number_float_t, const string_t &) override { return UpDown(kUpDownLimit + 1); }
    bool string(string_t &value) override
    {
        if (m_place == Place::Pair) {
            // Refuses a third name as it arrives; a pair with too few is found when its array
            // ends.
            if (m_pairNames >= 2)
                Invalid("an angle marker is not a pair of names");
            (m_pairNames++ == 0 ? m_marker.from : m_marker.to) = std::move(value);
            return true;
        }
        if (m_place != Place::Object)
            Unexpected();
        switch (m_field) {
        case kLog:
            m_link.log = std::move(value);
            return true;
        case kScaleU:
            m_link.scaleU = std::move(value);
            return true;
        case kScaleI:
            m_link.scaleI = std::move(value);
            return true;
        case kGridStep:
            m_link.gridStep = std::move(value);
            return true;
        case kValues:
            // An unknown name ends in Invalid, which does not return, so control never falls into
            // the default case.
            if (const auto values = PhasorValuesOfName(value)) {
                m_link.values = *values;
                return true;
            }
            Invalid("\"values\" is not \"peak\" or \"rms\"");
        default:
            Unexpected();
        }
    }
    bool binary(binary_t &) override { Unexpected(); }
    bool start_object(std::size_t) override
    {
        // Only the outermost object may start; one given as a field's value or inside the marker
        // list is refused here.
        if (m_place != Place::Start)
            Unexpected();
        m_place = Place::Object;
        return true;
    }
    bool key(string_t &key) override
    {
        std::size_t index = 0;
        // The position found in the table doubles as the field's enumerator, which the value
        // handlers then switch on.
        while (index < kFields.size() && kFields[index] != key)
            ++index;
        if (index == kFields.size())
            Invalid("unknown field \"" + key + "\"");
        if (m_seen[index])
            Invalid("field \"" + key + "\" given twice");
        m_seen[index] = true;
        m_field = index;
        return true;
    }
    bool end_object() override
    {
        // Only the required fields are checked. An optional one that is absent leaves its member
        // of the link as it was constructed.
        for (std::size_t k = 0; k < kRequiredFields; ++k) {
            if (!m_seen[k])
                Invalid("a field is missing");
        }
        m_place = Place::End;
        return true;
    }
    bool start_array(std::size_t) override
    {
        // The first bracket after "angles" opens the list and the next one opens a pair. A third
        // level meets neither condition and is refused.
        if (m_place == Place::Object && m_field == kAngles) {
            m_place = Place::Markers;
        } else if (m_place == Place::Markers) {
            m_place = Place::Pair;
            m_pairNames = 0;
        } else {
            Unexpected();
        }
        return true;
    }
    bool end_array() override
    {
        if (m_place == Place::Markers) {
            // The markers are handed over only when the whole list has closed; the place then goes
            // back to the object for the fields that may follow.
            m_link.angles = m_markers.Take();
            m_place = Place::Object;
            return true;
        }
        // The count has to be checked before the names. The marker is reused from pair to pair, so
        // after ["U1"] its second name could still be that of the pair before.
        if (m_pairNames != 2)
            Invalid("an angle marker is not a pair of names");
        if (m_marker.from.empty() || m_marker.to.empty())
            Invalid("an angle marker names no phasor");
        if (!m_markers.Add(m_marker))
            Invalid("more than 400 different angle markers");
        m_place = Place::Markers;
        return true;
    }
    bool parse_error(std::size_t position, const std::string &, const nlohmann::detail::exception &) override
    {
        // Throwing here gives syntax errors the same exception type as wrong fields and values.
        Invalid("not JSON at byte " + std::to_string(position));
    }

private:
    // The panel's fields, then the optional ones a link holds only when they
    // are on: the value labels, the angle markers and RMS values.
    static constexpr std::array<std::string_view, 12> kFields = {"log",     "scaleU",      "scaleI", "upDownU",
                                                                 "upDownI", "gridStep",    "grid",   "axes",
                                                                 "labels",  "labelValues", "angles", "values"};
    // These are the first entries of the table above, so a new optional field belongs after them.
    static constexpr std::size_t kRequiredFields = 9;
    // The enumerators index both the table of names and the flags of fields seen, so their order
    // must be that of the names.
    enum : std::size_t {
        kLog,
        kScaleU,
        kScaleI,
        kUpDownU,
        kUpDownI,
        kGridStep,
        kGrid,
        kAxes,
        kLabels,
        kLabelValues,
        kAngles,
        kValues,
    };
    // Where the reading stands: before the object, among its fields, in the
    // list of markers, in one marker's pair, after the object.
    enum class Place { Start, Object, Markers, Pair, End };

    // Picks the message from the place reached and the last key read, so it can say what the field
    // should have held. Inside the object a value always follows a key, so the field index is set
    // by then.
    [[noreturn]] void Unexpected()
    {
        if (m_place == Place::Markers || m_place == Place::Pair)
            Invalid("\"angles\" is not a list of pairs of names");
        if (m_place != Place::Object)
            Invalid("the link is not one object of settings");
        const std::string key(kFields[m_field]);
        switch (m_field) {
        case kUpDownU:
        case kUpDownI:
            Invalid("\"" + key + "\" is not a whole number from -9 to 9");
        case kGrid:
        case kAxes:
        case kLabels:
        case kLabelValues:
            Invalid("\"" + key + "\" is not true or false");
        case kAngles:
            Invalid("\"angles\" is not a list of pairs of names");
        default:
            Invalid("\"" + key + "\" is not a string");
        }
    }

    bool UpDown(number_integer_t value)
    {
        // Every kind of number ends up here, so one test refuses a number in the wrong place, a
        // number for another field and one outside the range.
        if (m_place != Place::Object || (m_field != kUpDownU && m_field != kUpDownI) || value < -kUpDownLimit ||
            value > kUpDownLimit)
            Unexpected();
        (m_field == kUpDownU ? m_link.upDownU : m_link.upDownI) = static_cast<int>(value);
        return true;
    }

    ShareLink m_link;
    std::array<bool, kFields.size()> m_seen{};
    std::size_t m_field = 0;
    Place m_place = Place::Start;
    DistinctMarkers m_markers;
    AngleMarker m_marker;
    int m_pairNames = 0;
};

std::string LinkJson(const ShareLink &link)
{
    // The ordered type keeps the fields in the order they are set here; plain nlohmann::json would
    // sort them by name.
    nlohmann::ordered_json json;
    json["log"] = link.log;
    json["scaleU"] = link.scaleU;
    json["scaleI"] = link.scaleI;
    json["upDownU"] = link.upDownU;
    json["upDownI"] = link.upDownI;
    json["gridStep"] = link.gridStep;
    json["grid"] = link.grid;
    json["axes"] = link.axes;
    json["labels"] = link.labels;
    // The options that are off by default are written only when on, so a
    // link without them is the panel's nine fields alone.
    if (link.labelValues)
        json["labelValues"] = true;
    if (!link.angles.empty()) {
        // Each pair once, as a reader takes them.
        const auto angles = WithoutRepeatedPairs(link.angles);
        // No list comes back when there are too many different pairs. Throwing here keeps a link
        // from being made that the reader would refuse.
        if (!angles)
            throw TooManyAngleMarkersError();
        nlohmann::ordered_json &list = json["angles"] = nlohmann::ordered_json::array();
        for (const AngleMarker &marker : *angles)
            list.push_back(nlohmann::ordered_json::array({marker.from, marker.to}));
    }
    // Peak values are left unsaid, so the field appears only for the other kind.
    if (link.values != PhasorValues::Peak)
        json["values"] = std::string(PhasorValuesName(link.values));
    return JsonDump(json);
}

// The version a fragment's tag names ("v<digits>="), if it has one.
std::optional<unsigned long> FragmentVersion(std::string_view fragment)
{
    if (fragment.empty() || fragment[0] != 'v')
        return std::nullopt;
    std::size_t at = 1;
    unsigned long version = 0;
    // At most nine digits are taken, so the number stays below 1000000000 and fits a 32-bit
    // unsigned long. With ten digits the next character is not "=", and the fragment counts as
    // having no version.
    while (at < fragment.size() && at < 10 && fragment[at] >= '0' && fragment[at] <= '9')
        version = version * 10 + static_cast<unsigned long>(fragment[at++] - '0');
    // "v=" has no digits and "v1" has no "=", so neither names a version.
    if (at == 1 || at >= fragment.size() || fragment[at] != '=')
        return std::nullopt;
    return version;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (std::size_t k = 0; k < prefix.size(); ++k) {
        const char c = text[k];
        // Only the text is folded, so the prefix must be given in lower case: "HTTPS:" matches
        // "https:".
        if ((c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c) != prefix[k])
            return false;
    }
    return true;
}

} // namespace

std::string MakeShareFragment(const ShareLink &link, std::size_t capacity)
{
    const std::string json = LinkJson(link);
    // The limit applies to the JSON before it is compressed, the same measure that the reader's
    // limit on inflated data uses.
    if (json.size() > capacity)
        throw CapacityError();
    return std::string(kVersionTag) + Base64UrlEncode(Deflate(json));
}

ShareLink ReadShareFragment(std::string_view fragment, std::size_t capacity)
{
    const auto version = FragmentVersion(fragment);
    if (!version)
        throw ShareLinkError("The link holds no Fazorys diagram: its fragment does not start with v1=");
    if (*version != 1) {
        // Version 0 falls through to the message for a fragment that is no diagram; only a higher
        // number speaks of a newer program.
        if (*version > 1)
            throw ShareLinkError("The link was made by a newer Fazorys (format v" + std::to_string(*version) +
                                 "); this one reads v1");
        throw ShareLinkError("The link holds no Fazorys diagram: its fragment does not start with v1=");
    }
    const auto deflated = Base64UrlDecode(fragment.substr(kVersionTag.size()));
    if (!deflated)
        throw ShareLinkError("The link is damaged: its text is not base64url");
    // The limit is handed to the inflating itself, since a short fragment can expand to a very
    // long text. Going past it is a capacity error, not a damaged link.
    InflateResult json = Inflate(*deflated, capacity);
    if (json.status == InflateStatus::TooLarge)
        throw CapacityError();
    if (json.status != InflateStatus::Done)
        throw ShareLinkError("The link is damaged: its data does not inflate");
    // Checked ahead of the JSON, so that bad bytes are reported as such and not as a syntax error
    // at some position.
    if (!IsValidUtf8(json.data))
        Invalid("the text is not UTF-8");
    ShareLink link = LinkJsonReader().Read(json.data);
    // Line breaks and a NUL are taken as a log file's are.
    link.log = LogTextFromFileBytes(link.log);
    return link;
}

std::string MakeShareUrl(std::string_view pageUrl, const ShareLink &link)
{
    // Any fragment the page's address already has is replaced: "page#old" becomes "page#v1=…".
    // Without a "#" the search gives npos and the whole address is kept.
    return std::string(pageUrl.substr(0, pageUrl.find('#'))) + "#" + MakeShareFragment(link);
}

ShareLink ReadShareUrl(std::string_view url, std::size_t capacity)
{
    const std::size_t hash = url.find('#');
    if (hash == std::string_view::npos)
        throw ShareLinkError("The link holds no Fazorys diagram: it has no #v1= part");
    return ReadShareFragment(url.substr(hash + 1), capacity);
}

bool LooksLikeShareUrl(std::string_view text)
{
    // A cheap test of the scheme and a "#" only. The fragment is not looked at, so reading the
    // link may still fail.
    return (StartsWithNoCase(text, "http:") || StartsWithNoCase(text, "https:") || StartsWithNoCase(text, "file:")) &&
        text.find('#') != std::string_view::npos;
}

} // namespace fazorys
