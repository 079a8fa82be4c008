// The inflater: stored, fixed and dynamic blocks, strict about malformed
// data and stopping at its output limit.
#include "codec/deflate.h"
#include "codec/deflate_format.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace fazorys {

namespace {

using namespace deflate_format;

class BitReader
{
public:
    explicit BitReader(std::string_view data)
        : m_data(data)
    {
    }
    // False once the data has ended.
    bool Get(int count, std::uint32_t &value)
    {
        value = 0;
        for (int k = 0; k < count; ++k) {
            if (m_position >= m_data.size() * 8)
                return false;
            const auto byte = static_cast<unsigned char>(m_data[m_position >> 3]);
            value |= static_cast<std::uint32_t>((byte >> (m_position & 7)) & 1) << k;
            ++m_position;
        }
        return true;
    }
    void SkipToByte() { m_position = (m_position + 7) & ~std::size_t{7}; }
    std::size_t BytePosition() const { return m_position >> 3; }
    void SkipBytes(std::size_t count) { m_position += count * 8; }
    std::string_view Data() const { return m_data; }

private:
    std::string_view m_data;
    std::size_t m_position = 0;
};

// A canonical Huffman code for decoding: symbols by code, counts by length.
struct Decoder
{
    std::array<std::uint16_t, 16> count{};
    std::vector<std::uint16_t> symbols;
};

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
    if (left == 0)
        return CodeShape::Complete;
    return n - decoder.count[0] == 1 && decoder.count[1] == 1 ? CodeShape::Single : CodeShape::Bad;
}

// The next symbol, or -1 for data that ends or a code the decoder lacks.
int Decode(BitReader &reader, const Decoder &decoder)
{
    int code = 0, first = 0, index = 0;
    for (int bits = 1; bits < 16; ++bits) {
        std::uint32_t bit;
        if (!reader.Get(1, bit))
            return -1;
        code |= static_cast<int>(bit);
        const int count = decoder.count[bits];
        if (code - count < first)
            return decoder.symbols[index + (code - first)];
        index += count;
        first = (first + count) << 1;
        code <<= 1;
    }
    return -1;
}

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
            std::uint32_t last, type;
            if (!m_reader.Get(1, last) || !m_reader.Get(2, type))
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
        m_reader.SkipToByte();
        return m_reader.BytePosition() == m_reader.Data().size() ? InflateStatus::Done : InflateStatus::Malformed;
    }

    std::string &Output() { return m_out; }

private:
    InflateStatus Stored()
    {
        m_reader.SkipToByte();
        std::uint32_t length, complement;
        if (!m_reader.Get(16, length) || !m_reader.Get(16, complement) || (length ^ 0xFFFF) != complement)
            return InflateStatus::Malformed;
        const std::size_t at = m_reader.BytePosition();
        if (m_reader.Data().size() - at < length)
            return InflateStatus::Malformed;
        if (m_limit - m_out.size() < length)
            return InflateStatus::TooLarge;
        m_out.append(m_reader.Data().substr(at, length));
        m_reader.SkipBytes(length);
        return InflateStatus::Done;
    }

    InflateStatus Fixed()
    {
        std::array<std::uint8_t, 288 + 30> lengths{};
        std::fill(lengths.begin(), lengths.begin() + 144, 8);
        std::fill(lengths.begin() + 144, lengths.begin() + 256, 9);
        std::fill(lengths.begin() + 256, lengths.begin() + 280, 7);
        std::fill(lengths.begin() + 280, lengths.begin() + 288, 8);
        std::fill(lengths.begin() + 288, lengths.end(), 5);
        Decoder literals, distances;
        Build(literals, lengths.data(), 288);
        Build(distances, lengths.data() + 288, 30);
        return Codes(literals, distances, true);
    }

    InflateStatus Dynamic()
    {
        std::uint32_t literalCount, distanceCount, orderCount;
        if (!m_reader.Get(5, literalCount) || !m_reader.Get(5, distanceCount) || !m_reader.Get(4, orderCount))
            return InflateStatus::Malformed;
        literalCount += 257;
        distanceCount += 1;
        orderCount += 4;
        if (literalCount > kLiteralCodes || distanceCount > kDistanceCodes)
            return InflateStatus::Malformed;
        std::array<std::uint8_t, 19> runLengths{};
        for (std::uint32_t k = 0; k < orderCount; ++k) {
            std::uint32_t length;
            if (!m_reader.Get(3, length))
                return InflateStatus::Malformed;
            runLengths[kCodeLengthOrder[k]] = static_cast<std::uint8_t>(length);
        }
        Decoder runs;
        if (Build(runs, runLengths.data(), 19) != CodeShape::Complete)
            return InflateStatus::Malformed;

        std::array<std::uint8_t, kLiteralCodes + kDistanceCodes> lengths{};
        const std::uint32_t total = literalCount + distanceCount;
        for (std::uint32_t k = 0; k < total;) {
            const int symbol = Decode(m_reader, runs);
            if (symbol < 0)
                return InflateStatus::Malformed;
            if (symbol < 16) {
                lengths[k++] = static_cast<std::uint8_t>(symbol);
                continue;
            }
            std::uint8_t repeated = 0;
            std::uint32_t times;
            bool read;
            if (symbol == 16) {
                if (k == 0)
                    return InflateStatus::Malformed;
                repeated = lengths[k - 1];
                read = m_reader.Get(2, times);
                times += 3;
            } else if (symbol == 17) {
                read = m_reader.Get(3, times);
                times += 3;
            } else {
                read = m_reader.Get(7, times);
                times += 11;
            }
            if (!read || k + times > total)
                return InflateStatus::Malformed;
            for (; times > 0; --times)
                lengths[k++] = repeated;
        }
        if (lengths[256] == 0)
            return InflateStatus::Malformed; // no end of block
        Decoder literals, distances;
        const CodeShape literalShape = Build(literals, lengths.data(), static_cast<int>(literalCount));
        if (literalShape == CodeShape::Bad)
            return InflateStatus::Malformed;
        const CodeShape distanceShape =
            Build(distances, lengths.data() + literalCount, static_cast<int>(distanceCount));
        if (distanceShape == CodeShape::Bad)
            return InflateStatus::Malformed;
        return Codes(literals, distances, distanceShape != CodeShape::Empty);
    }

    InflateStatus Codes(const Decoder &literals, const Decoder &distances, bool hasDistances)
    {
        for (;;) {
            const int symbol = Decode(m_reader, literals);
            if (symbol < 0)
                return InflateStatus::Malformed;
            if (symbol < 256) {
                if (m_out.size() >= m_limit)
                    return InflateStatus::TooLarge;
                m_out += static_cast<char>(symbol);
                continue;
            }
            if (symbol == 256)
                return InflateStatus::Done;
            const int lengthCode = symbol - 257;
            if (lengthCode >= 29 || !hasDistances)
                return InflateStatus::Malformed;
            std::uint32_t extra;
            if (!m_reader.Get(kLengthExtra[lengthCode], extra))
                return InflateStatus::Malformed;
            const std::size_t length = kLengthBase[lengthCode] + extra;
            const int distanceCode = Decode(m_reader, distances);
            if (distanceCode < 0 || distanceCode >= 30 || !m_reader.Get(kDistanceExtra[distanceCode], extra))
                return InflateStatus::Malformed;
            const std::size_t distance = kDistanceBase[distanceCode] + extra;
            if (distance > m_out.size())
                return InflateStatus::Malformed;
            if (m_limit - m_out.size() < length)
                return InflateStatus::TooLarge;
            // Byte by byte: a match may overlap the bytes it makes.
            const std::size_t at = m_out.size();
            m_out.resize(at + length);
            char *out = m_out.data() + at;
            const char *from = out - distance;
            for (std::size_t k = 0; k < length; ++k)
                out[k] = from[k];
        }
    }

    BitReader m_reader;
    std::size_t m_limit;
    std::string m_out;
};

} // namespace

InflateResult Inflate(std::string_view deflated, std::size_t limit)
{
    Inflater inflater(deflated, limit);
    const InflateStatus status = inflater.Run();
    if (status != InflateStatus::Done)
        return {status, {}};
    return {status, std::move(inflater.Output())};
}

} // namespace fazorys
