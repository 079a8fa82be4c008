/*
 * Checks the project's raw deflate writer and reader against zlib in both directions, and the
 * base64url text coding beside them. Fixed seeds make the generated data the same on every run, so
 * a failure can be repeated. What Deflate writes is read by Inflate and by zlib, and what zlib
 * writes with several strategies is read by Inflate. Inflate takes a limit on the output size and
 * answers with a status, and the tests pin where that limit falls and which damaged inputs count
 * as malformed.
 */
#include "codec/base64url.h"
#include "codec/deflate.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>

namespace fazorys {
namespace {

// zlib in raw mode reads our output as any other inflater would.
std::string ZlibInflate(const std::string &deflated, std::size_t size)
{
    // The spare byte gives a stream that yields too much somewhere to put it, so the result comes
    // out longer than expected and the comparison fails. It also keeps the output space from being
    // zero for the empty sample.
    std::string out(size + 1, '\0');
    z_stream stream{};
    // Negative window bits tell zlib to expect raw deflate without header or checksum, and 15
    // stands for a 32 KiB window.
    EXPECT_EQ(inflateInit2(&stream, -15), Z_OK);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(deflated.data()));
    stream.avail_in = static_cast<uInt>(deflated.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(inflate(&stream, Z_FINISH), Z_STREAM_END);
    // Input left over would mean that bytes follow the final block.
    EXPECT_EQ(stream.avail_in, 0u);
    out.resize(stream.total_out);
    inflateEnd(&stream);
    return out;
}

std::string ZlibDeflate(const std::string &data, int strategy)
{
    z_stream stream{};
    EXPECT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, -15, 8, strategy), Z_OK);
    // The bound must be asked after the stream is set up. It makes the buffer large enough for a
    // single deflate call with Z_FINISH to reach the end of the stream.
    std::string out(deflateBound(&stream, static_cast<uLong>(data.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

std::string RandomBytes(std::size_t size, unsigned seed)
{
    std::mt19937 random(seed);
    std::string out(size, '\0');
    for (char &c : out)
        c = static_cast<char>(random() & 0xFF);
    return out;
}

// A log of typical commands: repetitive text with short matches.
std::string TypicalLog(int lines)
{
    std::string out;
    // The remainder binds tighter than the sum, so magnitudes run from 230 to 242: k = 2 gives "u
    // U2 231 74".
    for (int k = 0; k < lines; ++k)
        out += "u U" + std::to_string(k % 20) + " " + std::to_string(230 + k * 7 % 13) + " " +
            std::to_string(k * 37 % 360) + "\r\n";
    return out;
}

struct Sample
{
    const char *name;
    std::string data;
};

// The last sample repeats one block of 20000 random bytes, as the seed is the same, so its only
// long matches lie 20000 bytes back, within deflate's window of 32768.
std::vector<Sample> Samples()
{
    return {
        {"empty", ""},
        {"one_byte", "x"},
        {"short_text", "u Ua 230 0\r\nu Ub 230 -120\r\n"},
        {"polish_text", "u Uż 230 0\r\nu Ółę 1 2\r\n"},
        {"typical_log", TypicalLog(3000)},
        {"random_bytes", RandomBytes(100000, 7)},
        {"one_byte_repeated", std::string(300000, 'a')},
        {"period_far_back", RandomBytes(20000, 3) + RandomBytes(20000, 3) + RandomBytes(20000, 3)},
    };
}

TEST(Deflate, RoundTripsThroughOursAndZlib)
{
    for (const Sample &sample : Samples()) {
        SCOPED_TRACE(sample.name);
        const std::string deflated = Deflate(sample.data);
        // The limit is exactly the size of the data, so output that just fills it must be
        // accepted.
        const InflateResult ours = Inflate(deflated, sample.data.size());
        EXPECT_EQ(ours.status, InflateStatus::Done);
        // Comparing inside EXPECT_TRUE keeps a failure from printing up to 300000 bytes.
        EXPECT_TRUE(ours.data == sample.data);
        EXPECT_TRUE(ZlibInflate(deflated, sample.data.size()) == sample.data);
    }
}

TEST(Deflate, CompressesNearlyAsWellAsZlib)
{
    const std::string log = TypicalLog(3000);
    EXPECT_LT(Deflate(log).size(), ZlibDeflate(log, Z_DEFAULT_STRATEGY).size() * 5 / 4);
    // Matches reach at most 258 bytes, so 300000 bytes need about 1163 of them. With fixed codes
    // each costs 13 bits, about 1890 bytes in all, so staying under 1000 takes codes fitted to the
    // data.
    EXPECT_LT(Deflate(std::string(300000, 'a')).size(), 1000u);
    const std::string random = RandomBytes(100000, 7);
    // Random bytes cannot shrink, so this bounds the growth: less than 102000 bytes for 100000.
    EXPECT_LT(Deflate(random).size(), random.size() + random.size() / 50);
}

TEST(Inflate, ReadsZlibsStoredFixedAndDynamicBlocks)
{
    const std::string text = TypicalLog(500);
    // Z_FIXED forces the fixed codes, Z_HUFFMAN_ONLY writes no matches and Z_RLE only matches at
    // distance 1.
    for (const int strategy : {Z_DEFAULT_STRATEGY, Z_FIXED, Z_HUFFMAN_ONLY, Z_RLE}) {
        SCOPED_TRACE(strategy);
        const InflateResult result = Inflate(ZlibDeflate(text, strategy), text.size());
        EXPECT_EQ(result.status, InflateStatus::Done);
        EXPECT_TRUE(result.data == text);
    }
    // Random bytes make zlib write stored blocks.
    const std::string random = RandomBytes(70000, 11);
    const InflateResult stored = Inflate(ZlibDeflate(random, Z_DEFAULT_STRATEGY), random.size());
    EXPECT_EQ(stored.status, InflateStatus::Done);
    EXPECT_TRUE(stored.data == random);
}

TEST(Inflate, ReadsCodesLongerThanItsTableAndMatchesOfEveryPeriod)
{
    // Symbol counts growing like Fibonacci numbers give zlib's Huffman
    // codes of up to 15 bits, past the inflater's first-level table.
    std::string skewed;
    std::uint64_t a = 1, b = 1;
    for (int symbol = 0; symbol < 24; ++symbol) {
        skewed += std::string(static_cast<std::size_t>(a), static_cast<char>('A' + symbol));
        const std::uint64_t next = a + b;
        a = b;
        b = next;
    }
    std::mt19937 random(13);
    // Shuffling spreads the rare and the frequent symbols over the whole text, so that a block
    // holding only part of it still sees the skewed counts.
    std::shuffle(skewed.begin(), skewed.end(), random);
    const InflateResult huffman = Inflate(ZlibDeflate(skewed, Z_HUFFMAN_ONLY), skewed.size());
    EXPECT_EQ(huffman.status, InflateStatus::Done);
    EXPECT_TRUE(huffman.data == skewed);

    // Overlapping matches of each period from 1 to 40 (a match copies from
    // bytes it makes), then one far back, each read and stopped exactly at
    // the limit, a byte short in the middle of the last match.
    for (std::size_t period = 1; period <= 40; ++period) {
        SCOPED_TRACE(period);
        const std::string unit = RandomBytes(period, static_cast<unsigned>(period));
        std::string text;
        while (text.size() < 5000)
            text += unit;
        // The right side is built before the append, so the last 3000 bytes repeat the start of
        // the text from at least 5100 bytes back.
        text += RandomBytes(100, 1) + text.substr(0, 3000);
        const std::string deflated = ZlibDeflate(text, Z_DEFAULT_STRATEGY);
        const InflateResult whole = Inflate(deflated, text.size());
        EXPECT_EQ(whole.status, InflateStatus::Done);
        EXPECT_TRUE(whole.data == text);
        EXPECT_EQ(Inflate(deflated, text.size() - 1).status, InflateStatus::TooLarge);
        // This limit falls inside the periodic part instead, in the middle of the overlapping
        // copies.
        EXPECT_EQ(Inflate(deflated, 2500).status, InflateStatus::TooLarge);
    }
}

TEST(Inflate, StopsAtTheLimit)
{
    // 10 MB of zeros in about 10 kB: the limit stops it at 1 MB.
    const std::string bomb = ZlibDeflate(std::string(10'000'000, '\0'), Z_DEFAULT_STRATEGY);
    ASSERT_LT(bomb.size(), 20000u);
    const InflateResult result = Inflate(bomb, 1'000'000);
    EXPECT_EQ(result.status, InflateStatus::TooLarge);
    // Going past the limit must not hand back the part already inflated.
    EXPECT_TRUE(result.data.empty());
    EXPECT_EQ(Inflate(Deflate("abc"), 2).status, InflateStatus::TooLarge);
    EXPECT_EQ(Inflate(Deflate("abc"), 3).status, InflateStatus::Done);
}

TEST(Inflate, RefusesMalformedData)
{
    const std::string good = Deflate(TypicalLog(50));
    // The low bit of the first byte marks the final block and the next two give its type: 0x07 is
    // final with the reserved type 3, 0x01 is final and stored. A stored length is followed by its
    // complement, so 05 00 needs fa ff. The bytes 02 00 are a complete fixed block that is not
    // final, with nothing after it. Explicit lengths are needed where the data holds zero bytes.
    const struct
    {
        const char *name;
        std::string data;
    } cases[] = {
        {"nothing", ""},
        {"reserved_block_type", std::string(1, '\x07')},
        {"cut_short", good.substr(0, good.size() / 2)},
        {"bytes_after_the_end", good + "x"},
        {"stored_length_mismatch", std::string("\x01\x05\x00\x00\x00hello", 10)},
        {"stored_cut_short", std::string("\x01\x05\x00\xfa\xffhel", 8)},
        // A fixed block whose first symbol is a match: nothing to copy from.
        {"distance_before_start", std::string("\x03\x02", 2)},
        {"no_final_block", std::string("\x02\x00", 2)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Inflate(c.data, 1 << 20).status, InflateStatus::Malformed);
    }
    // Flipping bits anywhere must end in an answer, never a crash.
    std::mt19937 random(5);
    for (int k = 0; k < 2000; ++k) {
        std::string damaged = good;
        damaged[random() % damaged.size()] ^= static_cast<char>(1 << (random() % 8));
        const InflateResult result = Inflate(damaged, 1 << 20);
        // A flipped bit can still leave a valid stream, so Done is allowed and only the size is
        // held to the limit.
        if (result.status == InflateStatus::Done) {
            EXPECT_LE(result.data.size(), 1u << 20);
        }
    }
}

TEST(Base64Url, RoundTripsEveryLengthAndUsesTheUrlAlphabet)
{
    const std::string bytes = RandomBytes(64, 9) + "\xfb\xff\xfe";
    for (std::size_t n = 0; n <= bytes.size(); ++n) {
        const std::string encoded = Base64UrlEncode(bytes.substr(0, n));
        EXPECT_EQ(encoded.find_first_of("+/="), std::string::npos);
        // This is 4n/3 rounded up, the length without padding: 1 byte gives 2 characters, 2 give 3
        // and 3 give 4.
        EXPECT_EQ(encoded.size(), (n * 4 + 2) / 3);
        EXPECT_EQ(Base64UrlDecode(encoded), bytes.substr(0, n));
    }
    EXPECT_EQ(Base64UrlEncode("\xfb\xff"), "-_8");
}

TEST(Base64Url, RefusesWhatNoEncoderWrites)
{
    // A single Q carries 6 bits, less than a byte. QR and QUJ have set bits left over after the
    // last whole byte, which an encoder writes as zeros; QQ and QUI below are their valid
    // neighbours.
    for (const char *text : {"QQ==", "QQ=", "Q", "QUJD!", "QU+D", "QU/D", "QR", "QUJ", "QU JD"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Base64UrlDecode(text));
    }
    EXPECT_EQ(Base64UrlDecode("QQ"), "A");
    EXPECT_EQ(Base64UrlDecode("QUI"), "AB");
    EXPECT_EQ(Base64UrlDecode("QUE"), "AA");
}

} // namespace
} // namespace fazorys
