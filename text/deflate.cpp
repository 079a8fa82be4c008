/*
 * Packs bytes into a raw DEFLATE stream and unpacks such a stream again. On the way in, Deflate
 * turns the input into literal and match tokens, cuts them into blocks and lets WriteBlock encode
 * each with fixed or dynamic Huffman codes through one BitWriter. On the way out, Inflate runs an
 * Inflater, which reads block after block from a BitReader, rebuilds each block's decoders and
 * appends to a single output string. That string doubles as the history that matches copy from, so
 * matches may reach into earlier blocks. Both directions share the base and extra-bit tables.
 */
#include "text/deflate.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <queue>
#include <vector>

namespace fazorys {

namespace {

// Entry k belongs to symbol 257 + k: a length is the base plus the value of the extra bits that
// kLengthExtra gives for the same index. The bases ascend, which LengthCode relies on.
constexpr std::array<std::uint16_t, 29> kLengthBase = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                                       31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<std::uint8_t, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                       2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
// Paired with kDistanceExtra in the same way, indexed by the distance symbol itself. The last
// entry reaches 24577 + 8191 = 32768, exactly kWindow.
constexpr std::array<std::uint16_t, 30> kDistanceBase = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                                         33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                                         1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<std::uint8_t, 30> kDistanceExtra = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                         6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order in which a dynamic block's header gives the code length code.
constexpr std::array<std::uint8_t, 19> kCodeLengthOrder = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                           11, 4,  12, 3, 13, 2, 14, 1, 15};

constexpr std::size_t kWindow = 32768;
constexpr int kMinMatch = 3, kMaxMatch = 258;
constexpr int kLiteralCodes = 286, kDistanceCodes = 30;

// ---- Compression ----

// A literal (distance 0) or a match.
struct Token
{
    // Lengths run from 3 to 258, so they overlap byte values; only `distance` tells the two kinds
    // apart.
    std::uint16_t value; // the byte, or the match's length
    std::uint16_t distance;
};

// Finds the last base not above the length by scanning down, so 258 gets code 28 with no extra
// bits while 257 falls to code 27. The length must be at least 3, or the scan would run below
// index 0.
int LengthCode(int length)
{
    int code = 28;
    while (kLengthBase[code] > length)
        --code;
    return code;
}

// Same downward scan as LengthCode. The distance must be at least 1: a literal's 0 would take the
// index below the table.
int DistanceCode(int distance)
{
    int code = 29;
    while (kDistanceBase[code] > distance)
        --code;
    return code;
}

// Greedy search: at each position it takes the longest match found among earlier positions with
// the same hash, or else emits a literal. The tokens together cover the input exactly once and in
// order.
std::vector<Token> FindMatches(std::string_view data)
{
    constexpr int kHashBits = 15;
    constexpr int kMaxChain = 128;
    // `head` holds the newest position for each hash and `previous` links each position to the
    // next older one with that hash; -1 ends a chain.
    std::vector<std::int32_t> head(1u << kHashBits, -1);
    std::vector<std::int32_t> previous(data.size(), -1);
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(data[i]); };
    const auto hash = [&](std::size_t i) {
        // The mask drops the upper bits of the first byte, so different triples can share a hash.
        // That is why the search compares candidates from their first byte on.
        return ((byte(i) << 10) ^ (byte(i + 1) << 5) ^ byte(i + 2)) & ((1u << kHashBits) - 1);
    };
    const auto insert = [&](std::size_t i) {
        // The hash reads three bytes, so the last two positions of the input can't be inserted.
        if (i + kMinMatch > data.size())
            return;
        const auto h = hash(i);
        previous[i] = head[h];
        head[h] = static_cast<std::int32_t>(i);
    };

    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < data.size()) {
        int bestLength = 0, bestDistance = 0;
        if (i + kMinMatch <= data.size()) {
            const int most = static_cast<int>(std::min<std::size_t>(kMaxMatch, data.size() - i));
            std::int32_t candidate = head[hash(i)];
            // A chain runs from newest to oldest, so distances only grow and the first one beyond
            // the window ends the search. The cap on steps bounds the time spent on highly
            // repetitive input.
            for (int chain = 0; candidate >= 0 && i - candidate <= kWindow && chain < kMaxChain; ++chain) {
                int length = 0;
                // The comparison may run past position i into the bytes being matched. For "aaaaa"
                // the first byte becomes a literal and the other four a match of length 4 at
                // distance 1.
                while (length < most && data[candidate + length] == data[i + length])
                    ++length;
                // Strictly longer, so among equal lengths the nearest candidate wins, and a nearer
                // distance never needs more extra bits.
                if (length > bestLength) {
                    bestLength = length;
                    bestDistance = static_cast<int>(i - candidate);
                    if (length == most)
                        break;
                }
                candidate = previous[candidate];
            }
        }
        if (bestLength >= kMinMatch) {
            tokens.push_back({static_cast<std::uint16_t>(bestLength), static_cast<std::uint16_t>(bestDistance)});
            // Every position inside the match goes into the chains too, so later matches can start
            // in the middle of it. Insertion comes after the search, so a position never finds
            // itself and no distance is 0, which would read as a literal.
            for (int k = 0; k < bestLength; ++k)
                insert(i + k);
            i += bestLength;
        } else {
            tokens.push_back({byte(i), 0});
            insert(i);
            ++i;
        }
    }
    return tokens;
}

// Code lengths of a Huffman code for `counts`, none longer than `limit`.
// A code of one symbol gets a second one, so that every code is complete.
std::vector<std::uint8_t> CodeLengths(std::vector<std::uint32_t> counts, int limit)
{
    // `counts` is a private copy, because the flattening rounds below overwrite it while
    // WriteBlock still needs the true counts. It must have at least two entries for the case of
    // fewer than two used symbols.
    const std::size_t n = counts.size();
    std::vector<std::uint8_t> lengths(n, 0);
    std::vector<std::size_t> used;
    for (std::size_t s = 0; s < n; ++s) {
        if (counts[s] > 0)
            used.push_back(s);
    }
    if (used.size() < 2) {
        // The partner is symbol 0, or symbol 1 when 0 is the used one: a lone symbol 5 gives 1-bit
        // codes to 5 and 0. With no symbols at all, 0 and 1 get them.
        const std::size_t first = used.empty() ? 0 : used[0];
        lengths[first] = 1;
        lengths[first == 0 ? 1 : 0] = 1;
        return lengths;
    }
    for (;;) {
        // Nodes: leaves first, then the merged ones; parent links give depths.
        std::vector<std::uint64_t> weight;
        std::vector<std::int32_t> parent;
        using Entry = std::pair<std::uint64_t, std::int32_t>;
        // Smallest weight first; equal weights are ordered by node index, which makes the result
        // deterministic.
        std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue;
        for (const std::size_t s : used) {
            queue.push({counts[s], static_cast<std::int32_t>(weight.size())});
            weight.push_back(counts[s]);
            parent.push_back(-1);
        }
        while (queue.size() > 1) {
            const Entry a = queue.top();
            queue.pop();
            const Entry b = queue.top();
            queue.pop();
            const auto node = static_cast<std::int32_t>(weight.size());
            weight.push_back(a.first + b.first);
            parent.push_back(-1);
            parent[a.second] = node;
            parent[b.second] = node;
            queue.push({a.first + b.first, node});
        }
        std::vector<int> depth(weight.size(), 0);
        // A merged node is created after its children, so parents have higher indices and the root
        // is last. Walking down from the node before the root finds each parent's depth already
        // set.
        for (auto node = static_cast<std::int32_t>(weight.size()) - 2; node >= 0; --node)
            depth[node] = depth[parent[node]] + 1;
        int deepest = 0;
        for (std::size_t k = 0; k < used.size(); ++k)
            deepest = std::max(deepest, depth[k]);
        if (deepest <= limit) {
            for (std::size_t k = 0; k < used.size(); ++k)
                lengths[used[k]] = static_cast<std::uint8_t>(depth[k]);
            return lengths;
        }
        // Flatter counts give a shallower tree; a few rounds always suffice.
        for (const std::size_t s : used)
            counts[s] = (counts[s] + 1) / 2;
    }
}

// Canonical codes of the lengths, bit-reversed for LSB-first writing.
std::vector<std::uint16_t> CanonicalCodes(const std::vector<std::uint8_t> &lengths)
{
    std::array<std::uint16_t, 16> count{}, next{};
    for (const auto length : lengths)
        ++count[length];
    // Unused symbols take up no code space; counting them would shift every code.
    count[0] = 0;
    std::uint16_t code = 0;
    for (int bits = 1; bits < 16; ++bits) {
        code = static_cast<std::uint16_t>((code + count[bits - 1]) << 1);
        next[bits] = code;
    }
    std::vector<std::uint16_t> codes(lengths.size(), 0);
    for (std::size_t s = 0; s < lengths.size(); ++s) {
        const int length = lengths[s];
        if (length == 0)
            continue;
        std::uint16_t value = next[length]++, reversed = 0;
        for (int b = 0; b < length; ++b, value >>= 1)
            reversed = static_cast<std::uint16_t>(reversed << 1 | (value & 1));
        codes[s] = reversed;
    }
    return codes;
}

class BitWriter
{
public:
    // Collects bits from the lowest up and flushes whole bytes, so fewer than 8 stay pending
    // between calls. `value` must have no bits set at or above `count`, since they would be ORed
    // into whatever is written next. A count of 0 writes nothing.
    void Put(std::uint32_t value, int count)
    {
        m_bits |= static_cast<std::uint64_t>(value) << m_count;
        m_count += count;
        while (m_count >= 8) {
            m_out += static_cast<char>(m_bits & 0xFF);
            m_bits >>= 8;
            m_count -= 8;
        }
    }
    // The last partial byte is filled up with zero bits. The buffer is moved out, so this has to
    // be the final call on the writer.
    std::string Finish()
    {
        if (m_count > 0)
            m_out += static_cast<char>(m_bits & 0xFF);
        return std::move(m_out);
    }

private:
    std::string m_out;
    std::uint64_t m_bits = 0;
    int m_count = 0;
};

// One run of the code length alphabet: a symbol and its repeat count's bits.
struct LengthRun
{
    std::uint8_t symbol, extra;
};

// Symbol 18 covers 11 to 138 zeros, 17 covers 3 to 10 zeros, and 16 repeats the preceding length 3
// to 6 times. Leftovers too short for these are written plainly: 140 zeros become one 18 with
// extra 127 and two single zeros.
std::vector<LengthRun> RunLengths(const std::vector<std::uint8_t> &lengths)
{
    std::vector<LengthRun> runs;
    for (std::size_t i = 0; i < lengths.size();) {
        const std::uint8_t length = lengths[i];
        std::size_t run = 1;
        while (i + run < lengths.size() && lengths[i + run] == length)
            ++run;
        std::size_t left = run;
        if (length == 0) {
            while (left >= 11) {
                const std::size_t take = std::min<std::size_t>(left, 138);
                runs.push_back({18, static_cast<std::uint8_t>(take - 11)});
                left -= take;
            }
            if (left >= 3) {
                runs.push_back({17, static_cast<std::uint8_t>(left - 3)});
                left = 0;
            }
        } else {
            // Symbol 16 needs a preceding length to repeat, so the first of the run is written
            // out. Eight 5s become 5, a 16 for six more, and a final plain 5.
            runs.push_back({length, 0});
            --left;
            while (left >= 3) {
                const std::size_t take = std::min<std::size_t>(left, 6);
                runs.push_back({16, static_cast<std::uint8_t>(take - 3)});
                left -= take;
            }
        }
        for (; left > 0; --left)
            runs.push_back({length, 0});
        i += run;
    }
    return runs;
}

// Code lengths indexed by symbol, with literals, end of block and match lengths sharing the first
// list. These are enough to derive the codes, as CanonicalCodes does.
struct BlockCodes
{
    std::vector<std::uint8_t> literalLengths, distanceLengths;
};

// The bits the block's symbols take in these codes, extra bits included.
std::uint64_t SymbolBits(const BlockCodes &codes, const std::vector<std::uint32_t> &literalCounts,
                         const std::vector<std::uint32_t> &distanceCounts)
{
    std::uint64_t bits = 0;
    for (int s = 0; s < kLiteralCodes; ++s)
        bits += static_cast<std::uint64_t>(literalCounts[s]) *
            (codes.literalLengths[s] + (s > 256 ? kLengthExtra[s - 257] : 0));
    for (int s = 0; s < kDistanceCodes; ++s)
        bits += static_cast<std::uint64_t>(distanceCounts[s]) * (codes.distanceLengths[s] + kDistanceExtra[s]);
    return bits;
}

// Counts the symbols first, prices the block under both kinds of codes, then writes it with the
// cheaper one. Stored blocks are never produced, so incompressible data grows slightly.
void WriteBlock(BitWriter &writer, const Token *tokens, std::size_t count, bool last)
{
    std::vector<std::uint32_t> literalCounts(kLiteralCodes, 0), distanceCounts(kDistanceCodes, 0);
    for (std::size_t t = 0; t < count; ++t) {
        if (tokens[t].distance == 0) {
            ++literalCounts[tokens[t].value];
        } else {
            ++literalCounts[257 + LengthCode(tokens[t].value)];
            ++distanceCounts[DistanceCode(tokens[t].distance)];
        }
    }
    // Each block ends with symbol 256, which no token stands for. Counting it here ensures that it
    // gets a code.
    literalCounts[256] = 1;

    BlockCodes fixed;
    // All 288 fixed lengths: the two unused 8-bit codes shift every 9-bit one.
    fixed.literalLengths.assign(288, 8);
    std::fill(fixed.literalLengths.begin() + 144, fixed.literalLengths.begin() + 256, 9);
    std::fill(fixed.literalLengths.begin() + 256, fixed.literalLengths.begin() + 280, 7);
    fixed.distanceLengths.assign(kDistanceCodes, 5);

    BlockCodes dynamic{CodeLengths(literalCounts, 15), CodeLengths(distanceCounts, 15)};
    int literalUsed = kLiteralCodes, distanceUsed = kDistanceCodes;
    // The header stores this count minus 257 in 5 bits, so it can't go lower. The distance count
    // is likewise stored minus 1.
    while (literalUsed > 257 && dynamic.literalLengths[literalUsed - 1] == 0)
        --literalUsed;
    while (distanceUsed > 1 && dynamic.distanceLengths[distanceUsed - 1] == 0)
        --distanceUsed;
    // Both lists are run-length coded as one sequence, so a run may cross from literal into
    // distance lengths. Dynamic reads them back the same way.
    std::vector<std::uint8_t> all(dynamic.literalLengths.begin(), dynamic.literalLengths.begin() + literalUsed);
    all.insert(all.end(), dynamic.distanceLengths.begin(), dynamic.distanceLengths.begin() + distanceUsed);
    const std::vector<LengthRun> runs = RunLengths(all);
    std::vector<std::uint32_t> runCounts(19, 0);
    for (const LengthRun &run : runs)
        ++runCounts[run.symbol];
    // The limit is 7 because each of these lengths is written in 3 bits.
    const std::vector<std::uint8_t> runLengths = CodeLengths(runCounts, 7);
    int orderUsed = 19;
    while (orderUsed > 4 && runLengths[kCodeLengthOrder[orderUsed - 1]] == 0)
        --orderUsed;
    // 14 is the 5 + 5 + 4 bits of the three counts. The 3 bits for the last flag and block type
    // are the same for either choice and are left out of the comparison.
    std::uint64_t headerBits = 14 + 3 * static_cast<std::uint64_t>(orderUsed);
    for (const LengthRun &run : runs)
        headerBits += runLengths[run.symbol] + (run.symbol == 16 ? 2 : run.symbol == 17 ? 3 : run.symbol == 18 ? 7 : 0);

    // On a tie the fixed codes win.
    const bool useDynamic = headerBits + SymbolBits(dynamic, literalCounts, distanceCounts) <
        SymbolBits(fixed, literalCounts, distanceCounts);
    const BlockCodes &codes = useDynamic ? dynamic : fixed;
    writer.Put(last ? 1 : 0, 1);
    writer.Put(useDynamic ? 2 : 1, 2);
    if (useDynamic) {
        writer.Put(static_cast<std::uint32_t>(literalUsed - 257), 5);
        writer.Put(static_cast<std::uint32_t>(distanceUsed - 1), 5);
        writer.Put(static_cast<std::uint32_t>(orderUsed - 4), 4);
        for (int k = 0; k < orderUsed; ++k)
            writer.Put(runLengths[kCodeLengthOrder[k]], 3);
        const std::vector<std::uint16_t> runCodes = CanonicalCodes(runLengths);
        for (const LengthRun &run : runs) {
            writer.Put(runCodes[run.symbol], runLengths[run.symbol]);
            if (run.symbol >= 16)
                writer.Put(run.extra, run.symbol == 16 ? 2 : run.symbol == 17 ? 3 : 7);
        }
    }
    const std::vector<std::uint16_t> literalCodes = CanonicalCodes(codes.literalLengths);
    const std::vector<std::uint16_t> distanceCodes = CanonicalCodes(codes.distanceLengths);
    for (std::size_t t = 0; t < count; ++t) {
        const Token token = tokens[t];
        if (token.distance == 0) {
            writer.Put(literalCodes[token.value], codes.literalLengths[token.value]);
            continue;
        }
        const int length = LengthCode(token.value);
        writer.Put(literalCodes[257 + length], codes.literalLengths[257 + length]);
        // Length 20 has code 12 with base 19, so symbol 269 is followed by the value 1 in 2 bits.
        // A distance of 100 has code 13 with base 97, followed by 3 in 5 bits.
        writer.Put(token.value - kLengthBase[length], kLengthExtra[length]);
        const int distance = DistanceCode(token.distance);
        writer.Put(distanceCodes[distance], codes.distanceLengths[distance]);
        writer.Put(token.distance - kDistanceBase[distance], kDistanceExtra[distance]);
    }
    writer.Put(literalCodes[256], codes.literalLengths[256]);
}

// ---- Decompression ----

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
    // Rounds up to the next byte boundary, 11 to 16 for instance, and leaves an aligned position
    // alone. BytePosition is exact only when aligned, so callers use this first.
    void SkipToByte() { m_position = (m_position + 7) & ~std::size_t{7}; }
    std::size_t BytePosition() const { return m_position >> 3; }
    // Does no bounds check; Stored compares the count with the remaining data beforehand.
    void SkipBytes(std::size_t count) { m_position += count * 8; }
    std::string_view Data() const { return m_data; }

private:
    std::string_view m_data;
    std::size_t m_position = 0;
};

// A canonical Huffman code for decoding: symbols by code, counts by length.
struct Decoder
{
    // `symbols` is sorted by length and then by symbol number, which is canonical code order, so
    // Decode needs only the counts to find an index into it.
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
    // `left` is the number of codes still free at the current length: it doubles with each bit and
    // drops by the codes used. Lengths {1, 2, 2} take it from 2 to 1 to 0, a complete code; three
    // codes of 1 bit take it to -1.
    int left = 1;
    for (int bits = 1; bits < 16; ++bits) {
        left = left * 2 - decoder.count[bits];
        if (left < 0)
            return CodeShape::Bad;
        if (bits < 15)
            offsets[bits + 1] = static_cast<std::uint16_t>(offsets[bits] + decoder.count[bits]);
    }
    // Filled before incompleteness is judged, so the decoder is usable even when the result is Bad
    // for an incomplete code. Fixed depends on this.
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

    // Handles blocks until one carries the last flag, and stops at the first that fails. The
    // output may then hold a partial result, which Inflate discards.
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
        // The length is followed by its bitwise complement, a check that catches misaligned or
        // damaged data before any copying.
        if (!m_reader.Get(16, length) || !m_reader.Get(16, complement) || (length ^ 0xFFFF) != complement)
            return InflateStatus::Malformed;
        const std::size_t at = m_reader.BytePosition();
        if (m_reader.Data().size() - at < length)
            return InflateStatus::Malformed;
        // Each append is preceded by a check against the limit, so the output never exceeds it and
        // this subtraction can't wrap.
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
        // The shape is ignored on purpose here: 30 of the 32 possible 5-bit codes are assigned,
        // which Build reports as Bad. Decode returns -1 for the other two.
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
        // The 5-bit fields can express up to 288 and 32, more than the symbols in use and more
        // than `lengths` has room for.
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
                // A repeat at the very start has no preceding length to copy.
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
            // Checked before the fill, as a repeat could otherwise write past the announced total
            // and even past the array.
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
        // A block of literals only may leave all distance lengths at 0. Codes then rejects any
        // match symbol instead of decoding with an empty table.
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
            // Fixed codes include symbols 286 and 287, which have no entry in the length tables.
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
            // A match can't start before the first output byte. The output of all earlier blocks
            // counts as history.
            if (distance > m_out.size())
                return InflateStatus::Malformed;
            if (m_limit - m_out.size() < length)
                return InflateStatus::TooLarge;
            // Byte by byte: a match may overlap the bytes it makes.
            std::size_t from = m_out.size() - distance;
            // With "ab" in the output, distance 2 and length 5 append "ababa", the later bytes
            // coming from those just added. `from` is an index, so it stays valid when the string
            // reallocates.
            for (std::size_t k = 0; k < length; ++k)
                m_out += m_out[from + k];
        }
    }

    BitReader m_reader;
    std::size_t m_limit;
    std::string m_out;
};

} // namespace

std::string Deflate(std::string_view data)
{
    const std::vector<Token> tokens = FindMatches(data);
    BitWriter writer;
    // Blocks of a bounded number of symbols, each with codes fitted to it.
    constexpr std::size_t kBlockTokens = 32768;
    std::size_t start = 0;
    // Runs at least once, so that empty input still yields a final block holding just the end
    // symbol. The last flag is set on the block that uses up the tokens, with no empty block after
    // an exact multiple of 32768.
    do {
        const std::size_t count = std::min(kBlockTokens, tokens.size() - start);
        WriteBlock(writer, tokens.data() + start, count, start + count == tokens.size());
        start += count;
    } while (start < tokens.size());
    return writer.Finish();
}

InflateResult Inflate(std::string_view deflated, std::size_t limit)
{
    Inflater inflater(deflated, limit);
    const InflateStatus status = inflater.Run();
    // Output is handed over only on success; a malformed or too large stream returns its status
    // with an empty string.
    if (status != InflateStatus::Done)
        return {status, {}};
    return {status, std::move(inflater.Output())};
}

} // namespace fazorys
