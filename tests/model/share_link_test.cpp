/*
 * Checks that a diagram's settings survive being packed into a web address and that unusable links
 * are refused. Writing turns the settings into JSON, deflates it, encodes it as base64url and puts
 * it after "v1=" in the fragment; reading undoes these steps in reverse and checks each. A size
 * limit on the inflated text applies in both directions. Some tests go through the public
 * functions alone, others build or unpack the JSON by hand to see or break what lies inside.
 */
#include "model/share_link.h"

#include "codec/base64url.h"
#include "codec/deflate.h"

#include <gtest/gtest.h>

namespace fazorys {
namespace {

// Mixes values that are hard to carry: quotes and a non-ASCII letter in the log, both ends of the
// up-down range, and a scale that is not a number, since scales travel as plain text.
ShareLink Sample()
{
    ShareLink link;
    link.log = "u Ua 230 0\r\nu Ub 230 -120\r\ni Iż 5 \"30\"\r\n";
    link.scaleU = "0,5";
    link.scaleI = "abc";
    link.upDownU = -9;
    link.upDownI = 9;
    link.gridStep = "25";
    link.grid = true;
    link.labels = true;
    return link;
}

// Compares field by field so that a failure names the field. A field added to ShareLink needs a
// line here, or the round trips will not notice its loss.
void ExpectSame(const ShareLink &a, const ShareLink &b)
{
    EXPECT_EQ(a.log, b.log);
    EXPECT_EQ(a.scaleU, b.scaleU);
    EXPECT_EQ(a.scaleI, b.scaleI);
    EXPECT_EQ(a.upDownU, b.upDownU);
    EXPECT_EQ(a.upDownI, b.upDownI);
    EXPECT_EQ(a.gridStep, b.gridStep);
    EXPECT_EQ(a.grid, b.grid);
    EXPECT_EQ(a.axes, b.axes);
    EXPECT_EQ(a.labels, b.labels);
    EXPECT_EQ(a.labelValues, b.labelValues);
    EXPECT_EQ(a.angles, b.angles);
    EXPECT_EQ(a.values, b.values);
}

// A fragment holding `json` as a link of ours would.
std::string FragmentOf(const std::string &json)
{
    // The JSON is not looked at, so broken text can be wrapped in an otherwise valid link and
    // reach the parser.
    return "v1=" + Base64UrlEncode(Deflate(json));
}

TEST(ShareLink, RoundTripsThroughAUrl)
{
    const ShareLink link = Sample();
    // The query stays, while the old fragment gives way to the new one.
    const std::string url = MakeShareUrl("https://example.org/fazorys/?x=1#old", link);
    const std::string base = "https://example.org/fazorys/?x=1#v1=";
    EXPECT_EQ(url.rfind(base, 0), 0u);
    // After the prefix there must be no character that would need escaping in a fragment, nor
    // base64 padding.
    EXPECT_EQ(url.find_first_of("+/=# ", base.size()), std::string::npos);
    ExpectSame(ReadShareUrl(url), link);
    ExpectSame(ReadShareFragment(MakeShareFragment(ShareLink{})), ShareLink{});
}

TEST(ShareLink, CarriesValueLabelsAndAngleMarkersOnlyWhenOn)
{
    ShareLink link = Sample();
    link.labelValues = true;
    // The second name needs JSON escaping for its quotes and carries a letter of more than one
    // byte.
    link.angles = {{"U", "I"}, {"Uł \"x\"", "I2"}};
    ExpectSame(ReadShareFragment(MakeShareFragment(link)), link);

    // Off, the link is the panel's nine fields alone, as before these options.
    const std::string plain = Inflate(*Base64UrlDecode(MakeShareFragment(Sample()).substr(3)), kLogCapacity).data;
    EXPECT_EQ(plain.find("labelValues"), std::string::npos);
    EXPECT_EQ(plain.find("angles"), std::string::npos);
}

TEST(ShareLink, ReadsTheLogAsALogFileIsRead)
{
    const std::string json = R"({"log":"u a 1 2\nu b 3 4\u0000rest","scaleU":"1","scaleI":"1","upDownU":0,)"
                             R"("upDownI":0,"gridStep":"40","grid":false,"axes":true,"labels":false})";
    const ShareLink link = ReadShareFragment(FragmentOf(json));
    EXPECT_EQ(link.log, "u a 1 2\r\nu b 3 4");
    EXPECT_TRUE(link.axes);
}

// Builds the nine required fields. The two value arguments go in unquoted, so a case can supply
// text, a fraction or a number where another type is due; `extra` has to begin with its own comma.
std::string Json(const std::string &upDownU, const std::string &extra = "", const std::string &grid = "false")
{
    return R"({"log":"","scaleU":"1","scaleI":"1","upDownU":)" + upDownU + R"(,"upDownI":0,"gridStep":"40","grid":)" +
        grid + R"(,"axes":false,"labels":false)" + extra + "}";
}

TEST(ShareLink, CarriesRmsValuesOnlyWhenInForce)
{
    ShareLink link = Sample();
    link.values = PhasorValues::Rms;
    ExpectSame(ReadShareFragment(MakeShareFragment(link)), link);
    // The first three characters, "v1=", are not base64url data and are cut off before decoding.
    const std::string rms = Inflate(*Base64UrlDecode(MakeShareFragment(link).substr(3)), kLogCapacity).data;
    // The field is written last: `,"values":"rms"}` is exactly 16 characters.
    EXPECT_EQ(rms.substr(rms.size() - 16), R"(,"values":"rms"})");

    // Peak values write nothing, and a link without the field holds them;
    // one that names them is read too.
    const std::string plain = Inflate(*Base64UrlDecode(MakeShareFragment(Sample()).substr(3)), kLogCapacity).data;
    EXPECT_EQ(plain.find("values"), std::string::npos);
    EXPECT_EQ(ReadShareFragment(FragmentOf(Json("0"))).values, PhasorValues::Peak);
    EXPECT_EQ(ReadShareFragment(FragmentOf(Json("0", R"(,"values":"peak")"))).values, PhasorValues::Peak);
    EXPECT_EQ(ReadShareFragment(FragmentOf(Json("0", R"(,"values":"rms")"))).values, PhasorValues::Rms);
}

TEST(ShareLink, RefusesHostileFragments)
{
    // The leading spaces are valid JSON whitespace and deflate to very little, so it is the
    // inflated size, over 3000 bytes, that gets this link refused.
    const std::string bomb = "v1=" + Base64UrlEncode(Deflate(std::string(3000, ' ') + Json("0")));
    // The cases follow the reader's stages: version tag, base64url, inflating, size, then JSON.
    // Whole numbers must be written as plain digits, so 1.0 and 1e0 are refused although they
    // equal 1. Unknown, repeated and missing fields are refused alike, and "RMS" is not taken for
    // "rms".
    const struct
    {
        const char *name;
        std::string fragment;
        // Comparing the start alone leaves room for details that follow it, such as what was wrong
        // with the settings.
        const char *message; // the start of the message
    } cases[] = {
        {"no_version_tag", "x=abc", "The link holds no Fazorys diagram"},
        {"version_zero", "v0=abc", "The link holds no Fazorys diagram"},
        {"newer_version", "v2=" + Base64UrlEncode(Deflate(Json("0"))),
         "The link was made by a newer Fazorys (format v2)"},
        {"not_base64url", "v1=ab+c", "The link is damaged: its text is not base64url"},
        {"padded", FragmentOf(Json("0")) + "==", "The link is damaged: its text is not base64url"},
        {"not_deflate", "v1=" + Base64UrlEncode("not deflate at all"),
         "The link is damaged: its data does not inflate"},
        {"cut_short", FragmentOf(Json("0")).substr(0, 30), "The link is damaged"},
        {"past_the_capacity", bomb, "Text exceeds memo capacity"},
        {"not_json", FragmentOf("[1,2]"), "The link holds invalid settings"},
        {"up_down_too_high", FragmentOf(Json("10")), "The link holds invalid settings"},
        {"up_down_too_low", FragmentOf(Json("-10")), "The link holds invalid settings"},
        {"up_down_fraction", FragmentOf(Json("1.0")), "The link holds invalid settings"},
        {"up_down_as_text", FragmentOf(Json("\"1\"")), "The link holds invalid settings"},
        {"grid_as_number", FragmentOf(Json("0", "", "1")), "The link holds invalid settings"},
        {"unknown_field", FragmentOf(Json("0", R"(,"zoom":2)")), "The link holds invalid settings"},
        {"field_twice", FragmentOf(Json("0", R"(,"grid":true)")), "The link holds invalid settings"},
        {"field_missing", FragmentOf(R"({"log":""})"), "The link holds invalid settings"},
        {"angles_not_pairs", FragmentOf(Json("0", R"(,"angles":[["U"]])")), "The link holds invalid settings"},
        {"angle_name_empty", FragmentOf(Json("0", R"(,"angles":[["U",""]])")), "The link holds invalid settings"},
        {"angles_not_a_list", FragmentOf(Json("0", R"(,"angles":"U,I")")), "The link holds invalid settings"},
        {"label_values_as_text", FragmentOf(Json("0", R"(,"labelValues":"yes")")), "The link holds invalid settings"},
        {"values_unknown", FragmentOf(Json("0", R"(,"values":"RMS")")), "The link holds invalid settings"},
        {"values_as_bool", FragmentOf(Json("0", R"(,"values":true)")), "The link holds invalid settings"},
        {"values_twice", FragmentOf(Json("0", R"(,"values":"rms","values":"rms")")), "The link holds invalid settings"},
        {"text_after_object", FragmentOf(Json("0") + "x"), "The link holds invalid settings"},
        {"second_object", FragmentOf(Json("0") + Json("0")), "The link holds invalid settings"},
        {"up_down_exponent", FragmentOf(Json("1e0")), "The link holds invalid settings"},
        {"up_down_huge", FragmentOf(Json("99999999999999999999999")), "The link holds invalid settings"},
        {"object_as_log", FragmentOf(R"({"log":{"a":1},)" + Json("0").substr(9)), "The link holds invalid settings"},
        {"deep_nesting", FragmentOf(Json("0", ",\"angles\":" + std::string(1000, '[') + std::string(1000, ']'))),
         "The link holds invalid settings"},
        {"marker_of_three", FragmentOf(Json("0", R"(,"angles":[["U","I","J"]])")), "The link holds invalid settings"},
        {"marker_name_number", FragmentOf(Json("0", R"(,"angles":[["U",1]])")), "The link holds invalid settings"},
        {"not_utf8", FragmentOf(R"({"log":"\xff)" + Json("0").substr(9)), "The link holds invalid settings"},
        {"lone_surrogate", FragmentOf(R"({"log":"\ud800)" + Json("0").substr(9)), "The link holds invalid settings"},
    };
    for (const auto &c : cases) {
        // Names the case in a failure, since all cases share the lines below.
        SCOPED_TRACE(c.name);
        try {
            // The limit of 3000 holds for the whole table. The deeply nested case is a little over
            // 2100 bytes, so it passes the limit and is refused as settings instead.
            ReadShareFragment(c.fragment, 3000);
            ADD_FAILURE() << "read";
        } catch (const FazorysError &e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
    }
    // An address without a fragment is an error too, not an empty diagram.
    EXPECT_THROW(ReadShareUrl("http://127.0.0.1:8000/"), ShareLinkError);
}

// Pins the exact text, which a round trip cannot do, since writer and reader could change
// together.
TEST(ShareLink, WritesItsJsonByteForByteAsBefore)
{
    ShareLink link;
    link.log = std::string("a\b\f\x01\x1f\"\\/ł∠\x7f\r\n");
    link.scaleU = "0,5";
    link.upDownU = -9;
    link.labelValues = true;
    link.angles = {{"U\t", "I"}};
    const std::string json = Inflate(*Base64UrlDecode(MakeShareFragment(link).substr(3)), kLogCapacity).data;
    // The byte 0x7f stands in an ordinary literal between the raw ones, because a raw string would
    // keep its escape as four characters.
    EXPECT_EQ(json,
              R"({"log":"a\u0008\u000c\u0001\u001f\"\\/ł∠)"
              "\x7f"
              R"(\r\n","scaleU":"0,5","scaleI":"1",)"
              R"("upDownU":-9,"upDownI":0,"gridStep":"40","grid":false,"axes":false,"labels":false,)"
              R"("labelValues":true,"angles":[["U\t","I"]]})");
    EXPECT_EQ(ReadShareFragment(MakeShareFragment(link)).angles, link.angles);
}

TEST(ShareLink, TakesEachPairOfPhasorsOnceAndAtMost400Pairs)
{
    // A short link repeating one pair a hundred thousand times (in either
    // case, as names are compared) opens with one marker for it, the first
    // spelling kept in its place.
    std::string repeated = R"(,"angles":[["U1","I1"],["I1","U1"])";
    // Odd steps repeat the pair in capitals and even ones in small letters. Both match the first
    // marker, while I1 with U1 is a different pair because the order of the names counts.
    for (int k = 0; k < 128000; ++k)
        repeated += k % 2 ? R"(,["U1","I1"])" : R"(,["u1","i1"])";
    const std::string fragment = FragmentOf(Json("0", repeated + "]"));
    // The unpacked list is over a million bytes, yet repetition makes the link short, so the
    // link's length says little about how many markers it holds.
    EXPECT_LT(fragment.size(), 8000u);
    EXPECT_EQ(ReadShareFragment(fragment).angles, (std::vector<AngleMarker>{{"U1", "I1"}, {"I1", "U1"}}));

    // 400 different pairs open; one more is refused.
    std::string pairs = R"(,"angles":[["A0","B0"])";
    // Step 0 is the pair already in the list. Dividing by 20 gives 20 first names with 20 second
    // names each, from A0, B1 at step 1 to A19, B19 at step 399, so no pair repeats.
    for (int k = 1; k < 400; ++k)
        pairs += ",[\"A" + std::to_string(k / 20) + "\",\"B" + std::to_string(k % 20) + "\"]";
    EXPECT_EQ(ReadShareFragment(FragmentOf(Json("0", pairs + "]"))).angles.size(), 400u);
    try {
        // The repeated A0, B0 does not count towards the limit; C, D is the 401st different pair
        // and tips it over.
        ReadShareFragment(FragmentOf(Json("0", pairs + R"(,["A0","B0"],["C","D"]])")));
        ADD_FAILURE() << "401 pairs read";
    } catch (const ShareLinkError &e) {
        EXPECT_STREQ(e.what(), "The link holds invalid settings: more than 400 different angle markers");
    }

    // A link is written with each pair once.
    ShareLink link = Sample();
    link.angles = {{"U", "I"}, {"I", "U"}, {"u", "i"}, {"U", "I"}};
    EXPECT_EQ(ReadShareFragment(MakeShareFragment(link)).angles, (std::vector<AngleMarker>{{"U", "I"}, {"I", "U"}}));
}

// The limit is on the JSON before it is deflated: 5000 equal letters pack into a tiny link, but a
// reader limited to 4000 bytes could not open it. With 6000 on both sides the log and the other
// fields fit.
TEST(ShareLink, RefusesToMakeALinkNoReaderWouldTake)
{
    ShareLink link;
    link.log = std::string(5000, 'u');
    EXPECT_THROW(MakeShareFragment(link, 4000), CapacityError);
    EXPECT_NO_THROW(ReadShareFragment(MakeShareFragment(link, 6000), 6000));
}

// Two things are needed: an http, https or file scheme, in either case, and a fragment that starts
// with "v1=". A plain web page, a file name that merely begins with "http" and an ftp address each
// lack one of them.
TEST(ShareLink, TellsUrlsFromFileNames)
{
    for (const char *url : {"http://h/#v1=x", "HTTPS://h/p#v1=", "file:///tmp/index.html#v1=abc"})
        EXPECT_TRUE(LooksLikeShareUrl(url)) << url;
    for (const char *name : {"examples/wektory.fzr", "http-notes#1.fzr", "https://h/page", "ftp://h/#v1=x"})
        EXPECT_FALSE(LooksLikeShareUrl(name)) << name;
}

} // namespace
} // namespace fazorys
