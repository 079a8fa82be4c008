// The inflater: stored, fixed and dynamic blocks, strict about malformed
// data and stopping at its output limit.
//
// It is built for speed the way fast inflaters are: bits come from a 64-bit
// buffer refilled a word at a time, each Huffman code is looked up in a
// table of its first kTableBits bits (longer codes, rare, are decoded bit by
// bit), and a match is copied in bulk into output grown ahead of need. Past
// the end of the data the buffer reads zeros and counts them, so a code or
// field that needed them is refused exactly as a bit-by-bit reader would.
#include "codec/deflate.h"
#include "codec/deflate_format.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace fazorys {

namespace {

using namespace deflate_format;

class BitReader
{
public:
    explicit BitReader(std::string_view data)
        : m_data(reinterpret_cast<const unsigned char *>(data.data()))
        , m_size(data.size())
    {
    }

    // At least 56 bits in the buffer afterwards, zeros past the data's end.
    void Refill()
    {
        if (m_size - m_next >= 8) {
            std::uint64_t word;
            if constexpr (std::endian::native == std::endian::little) {
                std::memcpy(&word, m_data + m_next, 8);
            } else {
                word = 0;
                for (int k = 7; k >= 0; --k)
                    word = word << 8 | m_data[m_next + k];
            }
            m_bits |= word << m_count;
            m_next += (63 - m_count) >> 3;
            m_count |= 56;
            return;
        }
        while (m_count < 56) {
            if (m_next < m_size)
                m_bits |= static_cast<std::uint64_t>(m_data[m_next++]) << m_count;
            else
                m_padding += 8;
            m_count += 8;
        }
    }
    // The next `count` bits (at most 56 since the last refill) without using them.
    std::uint32_t Peek(int count) const
    {
        return static_cast<std::uint32_t>(m_bits & ((std::uint64_t{1} << count) - 1));
    }
    void Drop(int count)
    {
        m_bits >>= count;
        m_count -= count;
    }
    std::uint32_t Take(int count)
    {
        const std::uint32_t value = Peek(count);
        Drop(count);
        return value;
    }
    // Whether a bit past the data's end has been used.
    bool Overrun() const { return m_count < m_padding; }

    // The position of the next bit from the start of the data; Seek goes to a byte.
    std::size_t Position() const { return (m_next * 8 + m_padding) - m_count; }
    void Seek(std::size_t bytes)
    {
        m_next = bytes;
        m_bits = 0;
        m_count = 0;
        m_padding = 0;
    }
    const unsigned char *Data() const { return m_data; }
    std::size_t Size() const { return m_size; }

private:
    const unsigned char *m_data;
    std::size_t m_size;
    std::size_t m_next = 0;   // the next byte to load
    std::uint64_t m_bits = 0; // loaded and unused, the next bit lowest
    int m_count = 0;          // bits in m_bits, the zeros past the end among them
    int m_padding = 0;        // bits loaded past the end
};

constexpr int kTableBits = 10;
constexpr int kMaxCodeBits = 15;

// A canonical Huffman code for decoding. A table entry holds the symbol of
// the code its first kTableBits bits (read in stream order) begin, and the
// code's length; 0 for a length means a longer code or none, for the slow path.
struct Decoder
{
    std::array<std::uint16_t, 16> count{};
    std::vector<std::uint16_t> symbols;
    std::array<std::uint16_t, 1 << kTableBits> table{};
};

constexpr std::uint16_t Entry(int symbol, int length)
{
    return static_cast<std::uint16_t>(symbol << 4 | length);
}

enum class CodeShape { Complete, Single, Empty, Bad };

// Builds the decoder of these lengths and tells its shape: an oversubscribed
// code is Bad, an incomplete one is Single when it has one code of one bit.
CodeShape Build(Decoder &decoder, const std::uint8_t *lengths, int n)
{
    decoder.count.fill(0);
    for (int s = 0; s < n; ++s)
        ++decoder.count[lengths[s]];
    if (decoder.count[0] == n)
        return CodeShape::Empty;
    std::array<std::uint16_t, 16> offsets{};
    int left = 1;
    for (int bits = 1; bits < 16; ++bits) {
        left = left * 2 - decoder.count[bits];
        if (left < 0)
            return CodeShape::Bad;
        if (bits < 15)
            offsets[bits + 1] = static_cast<std::uint16_t>(offsets[bits] + decoder.count[bits]);
    }
    decoder.symbols.assign(static_cast<std::size_t>(n - decoder.count[0]), 0);
    for (int s = 0; s < n; ++s) {
        if (lengths[s] != 0)
            decoder.symbols[offsets[lengths[s]]++] = static_cast<std::uint16_t>(s);
    }
    // The table: each short code, its bits reversed into stream order, fills
    // every entry it begins. Entries no short code begins stay 0.
    decoder.table.fill(0);
    std::uint32_t code = 0;
    std::size_t index = 0;
    for (int bits = 1; bits <= kTableBits; ++bits) {
        for (int k = 0; k < decoder.count[bits]; ++k, ++code, ++index) {
            std::uint32_t reversed = 0;
            for (int b = 0; b < bits; ++b)
                reversed |= ((code >> b) & 1) << (bits - 1 - b);
            const std::uint16_t entry = Entry(decoder.symbols[index], bits);
            for (std::uint32_t at = reversed; at < decoder.table.size(); at += 1u << bits)
                decoder.table[at] = entry;
        }
        code <<= 1;
    }
    if (left == 0)
        return CodeShape::Complete;
    return n - decoder.count[0] == 1 && decoder.count[1] == 1 ? CodeShape::Single : CodeShape::Bad;
}

// A code the table does not hold, from the next 15 bits, bit by bit.
int DecodeSlow(BitReader &reader, const Decoder &decoder)
{
    const std::uint32_t next = reader.Peek(kMaxCodeBits);
    int code = 0, first = 0, index = 0;
    for (int bits = 1; bits <= kMaxCodeBits; ++bits) {
        code |= static_cast<int>((next >> (bits - 1)) & 1);
        const int count = decoder.count[bits];
        if (code - count < first) {
            reader.Drop(bits);
            return decoder.symbols[index + (code - first)];
        }
        index += count;
        first = (first + count) << 1;
        code <<= 1;
    }
    return -1;
}

// The next symbol, or -1 for a code the decoder lacks; the caller refills
// first and checks for an overrun after.
inline int Decode(BitReader &reader, const Decoder &decoder)
{
    const std::uint16_t entry = decoder.table[reader.Peek(kTableBits)];
    if ((entry & 15) == 0)
        return DecodeSlow(reader, decoder);
    reader.Drop(entry & 15);
    return entry >> 4;
}

// The decoders of fixed blocks, built once.
struct FixedDecoders
{
    Decoder literals, distances;
    FixedDecoders()
    {
        std::array<std::uint8_t, 288 + 30> lengths{};
        std::fill(lengths.begin(), lengths.begin() + 144, 8);
        std::fill(lengths.begin() + 144, lengths.begin() + 256, 9);
        std::fill(lengths.begin() + 256, lengths.begin() + 280, 7);
        std::fill(lengths.begin() + 280, lengths.begin() + 288, 8);
        std::fill(lengths.begin() + 288, lengths.end(), 5);
        Build(literals, lengths.data(), 288);
        Build(distances, lengths.data() + 288, 30);
    }
};

// The output as it grows: uninitialised bytes, grown by realloc, which
// moves large blocks by remapping their pages rather than copying them.
class Output
{
public:
    Output() = default;
    Output(const Output &) = delete;
    Output &operator=(const Output &) = delete;
    ~Output() { std::free(m_data); }

    // Room for `count` more bytes, not growing past `limit` unless they need it.
    void Reserve(std::size_t count, std::size_t limit)
    {
        if (m_capacity - m_size >= count)
            return;
        std::size_t capacity = std::max({m_capacity * 2, m_size + count, std::size_t{4096}});
        capacity = std::min(capacity, std::max(limit, m_size + count));
        void *grown = std::realloc(m_data, capacity);
        if (grown == nullptr)
            throw std::bad_alloc();
        m_data = static_cast<char *>(grown);
        m_capacity = capacity;
    }
    char *End() { return m_data + m_size; }
    std::size_t size() const { return m_size; }
    std::size_t Room() const { return m_capacity - m_size; }
    void Grow(std::size_t count) { m_size += count; }
    std::string Take() const { return std::string(m_data, m_size); }

private:
    char *m_data = nullptr;
    std::size_t m_size = 0, m_capacity = 0;
};

class Inflater
{
public:
    Inflater(std::string_view data, std::size_t limit)
        : m_reader(data)
        , m_limit(limit)
    {
    }

    InflateStatus Run()
    {
        for (;;) {
            m_reader.Refill();
            const std::uint32_t last = m_reader.Take(1);
            const std::uint32_t type = m_reader.Take(2);
            if (m_reader.Overrun())
                return InflateStatus::Malformed;
            InflateStatus status;
            if (type == 0)
                status = Stored();
            else if (type == 1)
                status = Fixed();
            else if (type == 2)
                status = Dynamic();
            else
                return InflateStatus::Malformed;
            if (status != InflateStatus::Done)
                return status;
            if (last != 0)
                break;
        }
        // The bits that fill the last byte are padding; whole bytes after it
        // are not ours to ignore.
        return (m_reader.Position() + 7) / 8 == m_reader.Size() ? InflateStatus::Done : InflateStatus::Malformed;
    }

    std::string TakeOutput() { return m_out.Take(); }

private:
    InflateStatus Stored()
    {
        const std::size_t at = (m_reader.Position() + 7) / 8;
        m_reader.Seek(at);
        m_reader.Refill();
        const std::uint32_t length = m_reader.Take(16);
        const std::uint32_t complement = m_reader.Take(16);
        if (m_reader.Overrun() || (length ^ 0xFFFF) != complement)
            return InflateStatus::Malformed;
        const std::size_t from = at + 4;
        if (m_reader.Size() - from < length)
            return InflateStatus::Malformed;
        if (m_limit - m_out.size() < length)
            return InflateStatus::TooLarge;
        m_out.Reserve(length, m_limit);
        if (length > 0)
            std::memcpy(m_out.End(), m_reader.Data() + from, length);
        m_out.Grow(length);
        m_reader.Seek(from + length);
        return InflateStatus::Done;
    }

    InflateStatus Fixed()
    {
        static const FixedDecoders fixed;
        return Codes(fixed.literals, fixed.distances, true);
    }

    InflateStatus Dynamic()
    {
        m_reader.Refill();
        std::uint32_t literalCount = m_reader.Take(5);
        std::uint32_t distanceCount = m_reader.Take(5);
        std::uint32_t orderCount = m_reader.Take(4);
        if (m_reader.Overrun())
            return InflateStatus::Malformed;
        literalCount += 257;
        distanceCount += 1;
        orderCount += 4;
        if (literalCount > kLiteralCodes || distanceCount > kDistanceCodes)
            return InflateStatus::Malformed;
        std::array<std::uint8_t, 19> runLengths{};
        for (std::uint32_t k = 0; k < orderCount; ++k) {
            m_reader.Refill();
            runLengths[kCodeLengthOrder[k]] = static_cast<std::uint8_t>(m_reader.Take(3));
            if (m_reader.Overrun())
                return InflateStatus::Malformed;
        }
        Decoder runs;
        if (Build(runs, runLengths.data(), 19) != CodeShape::Complete)
            return InflateStatus::Malformed;

        std::array<std::uint8_t, kLiteralCodes + kDistanceCodes> lengths{};
        const std::uint32_t total = literalCount + distanceCount;
        for (std::uint32_t k = 0; k < total;) {
            m_reader.Refill();
            const int symbol = Decode(m_reader, runs);
            if (symbol < 0 || m_reader.Overrun())
                return InflateStatus::Malformed;
            if (symbol < 16) {
                lengths[k++] = static_cast<std::uint8_t>(symbol);
                continue;
            }
            std::uint8_t repeated = 0;
            std::uint32_t times;
            if (symbol == 16) {
                if (k == 0)
                    return InflateStatus::Malformed;
                repeated = lengths[k - 1];
                times = m_reader.Take(2) + 3;
            } else if (symbol == 17) {
                times = m_reader.Take(3) + 3;
            } else {
                times = m_reader.Take(7) + 11;
            }
            if (m_reader.Overrun() || k + times > total)
                return InflateStatus::Malformed;
            for (; times > 0; --times)
                lengths[k++] = repeated;
        }
        if (lengths[256] == 0)
            return InflateStatus::Malformed; // no end of block
        const CodeShape literalShape = Build(m_literals, lengths.data(), static_cast<int>(literalCount));
        if (literalShape == CodeShape::Bad)
            return InflateStatus::Malformed;
        const CodeShape distanceShape =
            Build(m_distances, lengths.data() + literalCount, static_cast<int>(distanceCount));
        if (distanceShape == CodeShape::Bad)
            return InflateStatus::Malformed;
        return Codes(m_literals, m_distances, distanceShape != CodeShape::Empty);
    }

    // Copies `length` bytes from `distance` back to `out`; the copy may
    // overlap the bytes it makes.
    static void CopyMatch(char *out, std::size_t distance, std::size_t length)
    {
        const char *from = out - distance;
        if (distance >= length) {
            std::memcpy(out, from, length);
        } else if (distance == 1) {
            std::memset(out, *from, length);
        } else {
            // A period shorter than the match: copy it once, then what is
            // made so far, doubling, so long matches take a few block copies.
            std::memcpy(out, from, distance);
            std::size_t done = distance, span = 2 * distance;
            while (done < length) {
                const std::size_t chunk = std::min(span, length - done);
                std::memcpy(out + done, out + done - span, chunk);
                done += chunk;
                span *= 2;
            }
        }
    }

    InflateStatus Codes(const Decoder &literals, const Decoder &distances, bool hasDistances)
    {
        for (;;) {
            m_reader.Refill();
            const int symbol = Decode(m_reader, literals);
            if (symbol < 0 || m_reader.Overrun())
                return InflateStatus::Malformed;
            if (symbol < 256) {
                if (m_out.size() >= m_limit)
                    return InflateStatus::TooLarge;
                if (m_out.Room() == 0)
                    m_out.Reserve(1, m_limit);
                *m_out.End() = static_cast<char>(symbol);
                m_out.Grow(1);
                continue;
            }
            if (symbol == 256)
                return InflateStatus::Done;
            const int lengthCode = symbol - 257;
            if (lengthCode >= 29 || !hasDistances)
                return InflateStatus::Malformed;
            // At most 15 + 5 bits used since the refill: 36 left, enough for
            // the distance's code and extra bits after them.
            const std::size_t length = kLengthBase[lengthCode] + m_reader.Take(kLengthExtra[lengthCode]);
            if (m_reader.Overrun())
                return InflateStatus::Malformed;
            const int distanceCode = Decode(m_reader, distances);
            if (distanceCode < 0 || m_reader.Overrun() || distanceCode >= 30)
                return InflateStatus::Malformed;
            const std::size_t distance = kDistanceBase[distanceCode] + m_reader.Take(kDistanceExtra[distanceCode]);
            if (m_reader.Overrun())
                return InflateStatus::Malformed;
            if (distance > m_out.size())
                return InflateStatus::Malformed;
            if (m_limit - m_out.size() < length)
                return InflateStatus::TooLarge;
            m_out.Reserve(length, m_limit);
            CopyMatch(m_out.End(), distance, length);
            m_out.Grow(length);
        }
    }

    BitReader m_reader;
    std::size_t m_limit;
    Output m_out;
    Decoder m_literals, m_distances;
};

} // namespace

InflateResult Inflate(std::string_view deflated, std::size_t limit)
{
    Inflater inflater(deflated, limit);
    const InflateStatus status = inflater.Run();
    if (status != InflateStatus::Done)
        return {status, {}};
    return {status, inflater.TakeOutput()};
}

} // namespace fazorys
