#include "model/share_link.h"

#include "model/state_json.h"
#include "codec/base64url.h"
#include "codec/deflate.h"
#include "text/utf8.h"

#include <array>
#include <optional>

namespace fazorys {

namespace {

constexpr std::string_view kVersionTag = "v1=";
constexpr int kUpDownLimit = 9;
constexpr const char *kTooManyMarkers = "more than 400 different angle markers";

[[noreturn]] void Invalid(const std::string &why)
{
    throw ShareLinkError("The link holds invalid settings: " + why);
}

// A strict reader of the one JSON object a link holds: strings, integers and
// booleans as values, nothing else.
class LinkJsonReader
{
public:
    explicit LinkJsonReader(std::string_view text)
        : m_text(text)
    {
    }

    ShareLink Read()
    {
        ShareLink link;
        // Each field once; none of the first nine may be missing.
        std::array<bool, kFields.size()> seen{};
        Expect('{');
        SkipSpace();
        if (Peek() != '}') {
            for (;;) {
                const std::string key = String();
                Expect(':');
                Field(key, link, seen);
                SkipSpace();
                if (Peek() == ',') {
                    ++m_at;
                    continue;
                }
                break;
            }
        }
        Expect('}');
        SkipSpace();
        if (m_at != m_text.size())
            Invalid("text follows the object");
        for (std::size_t k = 0; k < kRequiredFields; ++k) {
            if (!seen[k])
                Invalid("a field is missing");
        }
        return link;
    }

private:
    // The panel's fields, then the optional ones a link holds only when they
    // are on: the value labels and the angle markers.
    static constexpr std::array<std::string_view, 11> kFields = {
        "log", "scaleU", "scaleI", "upDownU", "upDownI", "gridStep", "grid", "axes", "labels", "labelValues", "angles"};
    static constexpr std::size_t kRequiredFields = 9;

    void Field(const std::string &key, ShareLink &link, std::array<bool, kFields.size()> &seen)
    {
        std::size_t index = 0;
        while (index < kFields.size() && kFields[index] != key)
            ++index;
        if (index == kFields.size())
            Invalid("unknown field \"" + key + "\"");
        if (seen[index])
            Invalid("field \"" + key + "\" given twice");
        seen[index] = true;
        switch (index) {
        case 0:
            link.log = String();
            break;
        case 1:
            link.scaleU = String();
            break;
        case 2:
            link.scaleI = String();
            break;
        case 3:
            link.upDownU = UpDown(key);
            break;
        case 4:
            link.upDownI = UpDown(key);
            break;
        case 5:
            link.gridStep = String();
            break;
        case 6:
            link.grid = Boolean(key);
            break;
        case 7:
            link.axes = Boolean(key);
            break;
        case 8:
            link.labels = Boolean(key);
            break;
        case 9:
            link.labelValues = Boolean(key);
            break;
        default:
            link.angles = Markers();
        }
    }

    // [["U","I"], ...]: each marker a pair of non-empty names.
    std::vector<AngleMarker> Markers()
    {
        DistinctMarkers markers;
        Expect('[');
        SkipSpace();
        if (Peek() == ']') {
            ++m_at;
            return {};
        }
        for (;;) {
            Expect('[');
            AngleMarker marker;
            marker.from = String();
            Expect(',');
            marker.to = String();
            Expect(']');
            if (marker.from.empty() || marker.to.empty())
                Invalid("an angle marker names no phasor");
            if (!markers.Add(marker))
                Invalid(kTooManyMarkers);
            SkipSpace();
            if (Peek() != ',')
                break;
            ++m_at;
        }
        Expect(']');
        return markers.Take();
    }

    char Peek() const { return m_at < m_text.size() ? m_text[m_at] : '\0'; }

    void SkipSpace()
    {
        while (m_at < m_text.size() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\n' || Peek() == '\r'))
            ++m_at;
    }

    void Expect(char c)
    {
        SkipSpace();
        if (Peek() != c)
            Invalid(std::string("'") + c + "' expected at byte " + std::to_string(m_at));
        ++m_at;
    }

    unsigned Hex4()
    {
        if (m_text.size() - m_at < 4)
            Invalid("a \\u escape is cut short");
        unsigned value = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = m_text[m_at++];
            value <<= 4;
            if (c >= '0' && c <= '9')
                value |= static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f')
                value |= static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                value |= static_cast<unsigned>(c - 'A' + 10);
            else
                Invalid("a \\u escape is not hexadecimal");
        }
        return value;
    }

    std::string String()
    {
        Expect('"');
        std::string out;
        for (;;) {
            if (m_at >= m_text.size())
                Invalid("a string is not closed");
            const char c = m_text[m_at++];
            if (c == '"')
                return out;
            if (static_cast<unsigned char>(c) < 0x20)
                Invalid("a control character stands unescaped in a string");
            if (c != '\\') {
                out += c;
                continue;
            }
            const char escape = Peek();
            ++m_at;
            switch (escape) {
            case '"':
            case '\\':
            case '/':
                out += escape;
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u': {
                char32_t code = Hex4();
                if (code >= 0xD800 && code < 0xDC00) {
                    if (m_text.substr(m_at, 2) != "\\u")
                        Invalid("a surrogate stands alone");
                    m_at += 2;
                    const unsigned low = Hex4();
                    if (low < 0xDC00 || low >= 0xE000)
                        Invalid("a surrogate stands alone");
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                } else if (code >= 0xDC00 && code < 0xE000) {
                    Invalid("a surrogate stands alone");
                }
                AppendUtf8(out, code);
                break;
            }
            default:
                Invalid("an unknown escape in a string");
            }
        }
    }

    int UpDown(const std::string &key)
    {
        SkipSpace();
        bool negative = false;
        if (Peek() == '-') {
            negative = true;
            ++m_at;
        }
        const std::size_t start = m_at;
        while (m_at < m_text.size() && Peek() >= '0' && Peek() <= '9' && m_at - start < 3)
            ++m_at;
        const std::size_t digits = m_at - start;
        const char next = Peek();
        if (digits == 0 || (digits > 1 && m_text[start] == '0') || next == '.' || next == 'e' || next == 'E' ||
            (next >= '0' && next <= '9'))
            Invalid("\"" + key + "\" is not a whole number from -9 to 9");
        const int value = std::stoi(std::string(m_text.substr(start, digits)));
        if (value > kUpDownLimit)
            Invalid("\"" + key + "\" is not a whole number from -9 to 9");
        return negative ? -value : value;
    }

    bool Boolean(const std::string &key)
    {
        SkipSpace();
        if (m_text.substr(m_at, 4) == "true") {
            m_at += 4;
            return true;
        }
        if (m_text.substr(m_at, 5) == "false") {
            m_at += 5;
            return false;
        }
        Invalid("\"" + key + "\" is not true or false");
    }

    std::string_view m_text;
    std::size_t m_at = 0;
};

std::string LinkJson(const ShareLink &link)
{
    const auto flag = [](bool on) { return on ? "true" : "false"; };
    std::string json = "{\"log\":" + JsonString(link.log) + ",\"scaleU\":" + JsonString(link.scaleU) +
        ",\"scaleI\":" + JsonString(link.scaleI) + ",\"upDownU\":" + std::to_string(link.upDownU) +
        ",\"upDownI\":" + std::to_string(link.upDownI) + ",\"gridStep\":" + JsonString(link.gridStep) +
        ",\"grid\":" + flag(link.grid) + ",\"axes\":" + flag(link.axes) + ",\"labels\":" + flag(link.labels);
    // The options that are off by default are written only when on, so a
    // link without them is the panel's nine fields alone.
    if (link.labelValues)
        json += ",\"labelValues\":true";
    if (!link.angles.empty()) {
        // Each pair once, as a reader takes them.
        const auto angles = WithoutRepeatedPairs(link.angles);
        if (!angles)
            throw TooManyAngleMarkersError();
        json += ",\"angles\":[";
        for (std::size_t k = 0; k < angles->size(); ++k)
            json += (k ? ",[" : "[") + JsonString((*angles)[k].from) + "," + JsonString((*angles)[k].to) + "]";
        json += "]";
    }
    return json + "}";
}

// The version a fragment's tag names ("v<digits>="), if it has one.
std::optional<unsigned long> FragmentVersion(std::string_view fragment)
{
    if (fragment.empty() || fragment[0] != 'v')
        return std::nullopt;
    std::size_t at = 1;
    unsigned long version = 0;
    while (at < fragment.size() && at < 10 && fragment[at] >= '0' && fragment[at] <= '9')
        version = version * 10 + static_cast<unsigned long>(fragment[at++] - '0');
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
        if ((c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c) != prefix[k])
            return false;
    }
    return true;
}

} // namespace

std::string MakeShareFragment(const ShareLink &link, std::size_t capacity)
{
    const std::string json = LinkJson(link);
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
        if (*version > 1)
            throw ShareLinkError("The link was made by a newer Fazorys (format v" + std::to_string(*version) +
                                 "); this one reads v1");
        throw ShareLinkError("The link holds no Fazorys diagram: its fragment does not start with v1=");
    }
    const auto deflated = Base64UrlDecode(fragment.substr(kVersionTag.size()));
    if (!deflated)
        throw ShareLinkError("The link is damaged: its text is not base64url");
    InflateResult json = Inflate(*deflated, capacity);
    if (json.status == InflateStatus::TooLarge)
        throw CapacityError();
    if (json.status != InflateStatus::Done)
        throw ShareLinkError("The link is damaged: its data does not inflate");
    if (!IsValidUtf8(json.data))
        Invalid("the text is not UTF-8");
    ShareLink link = LinkJsonReader(json.data).Read();
    // Line breaks and a NUL are taken as a log file's are.
    link.log = LogTextFromFileBytes(link.log);
    return link;
}

std::string MakeShareUrl(std::string_view pageUrl, const ShareLink &link)
{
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
    return (StartsWithNoCase(text, "http:") || StartsWithNoCase(text, "https:") || StartsWithNoCase(text, "file:")) &&
        text.find('#') != std::string_view::npos;
}

} // namespace fazorys
