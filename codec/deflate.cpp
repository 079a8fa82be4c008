// Raw deflate: LZ77 matches over the window, then each block in fixed or
// dynamic Huffman codes, whichever is shorter.
#include "codec/deflate.h"
#include "codec/deflate_format.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <queue>
#include <vector>

namespace fazorys {

namespace {

using namespace deflate_format;

// A literal (distance 0) or a match.
struct Token
{
    std::uint16_t value; // the byte, or the match's length
    std::uint16_t distance;
};

// Index of the largest base not above `length`, which must be at least 3 for the loop to stop in
// range. A length of 20 gives 12 (base 19), so WriteBlock sends symbol 269 and the remainder 1 in
// 2 extra bits.
int LengthCode(int length)
{
    int code = 28;
    while (kLengthBase[code] > length)
        --code;
    return code;
}

// The same search for distances, from 1 up. Distance 100 gives code 13 (base 97), with the
// remainder 3 in 5 extra bits.
int DistanceCode(int distance)
{
    int code = 29;
    while (kDistanceBase[code] > distance)
        --code;
    return code;
}

// Splits the data into literals and matches using hash chains: `head` holds the newest position
// with a given hash of three bytes, and `previous` links a position to the one before it with the
// same hash, -1 ending the chain.
std::vector<Token> FindMatches(std::string_view data)
{
    constexpr int kHashBits = 15;
    // Bounds the work on repetitive data. Giving up early can only cost compression, as any match
    // found is still a true one.
    constexpr int kMaxChain = 128;
    std::vector<std::int32_t> head(1u << kHashBits, -1);
    std::vector<std::int32_t> previous(data.size(), -1);
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(data[i]); };
    // Reads three bytes, so callers first check that kMinMatch bytes remain. Different bytes may
    // share a hash; `longest` compares the data itself.
    const auto hash = [&](std::size_t i) {
        return ((byte(i) << 10) ^ (byte(i + 1) << 5) ^ byte(i + 2)) & ((1u << kHashBits) - 1);
    };
    const auto insert = [&](std::size_t i) {
        if (i + kMinMatch > data.size())
            return;
        const auto h = hash(i);
        previous[i] = head[h];
        head[h] = static_cast<std::int32_t>(i);
    };

    struct Match
    {
        int length = 0, distance = 0;
    };
    // The longest match for the bytes at `at` among those inserted so far.
    const auto longest = [&](std::size_t at) {
        Match best;
        if (at + kMinMatch > data.size())
            return best;
        const int most = static_cast<int>(std::min<std::size_t>(kMaxMatch, data.size() - at));
        std::int32_t candidate = head[hash(at)];
        // Positions only get older along a chain, so the first one outside the window ends the
        // search.
        for (int chain = 0; candidate >= 0 && at - candidate <= kWindow && chain < kMaxChain; ++chain) {
            int length = 0;
            // The source may run on past `at`, giving an overlapping match: in a run of one
            // repeated byte, distance 1 can cover up to 258 bytes. `most` keeps the reads inside
            // the data.
            while (length < most && data[candidate + length] == data[at + length])
                ++length;
            // Only a strictly longer match replaces the best, so among equal lengths the nearest
            // stays, whose distance needs no more extra bits than a farther one.
            if (length > best.length) {
                best = {length, static_cast<int>(at - candidate)};
                if (length == most)
                    break;
            }
            candidate = previous[candidate];
        }
        return best;
    };

    std::vector<Token> tokens;
    std::optional<Match> carried; // the match found one byte ahead
    std::size_t i = 0;
    while (i < data.size()) {
        // A carried match is what `longest(i)` would find now, since nothing has been inserted
        // since that search.
        const Match here = carried ? *carried : longest(i);
        carried.reset();
        // Must come after the search at `i`, or the position would match itself at distance 0, and
        // before the search at `i + 1`, which may use it at distance 1.
        insert(i);
        // Lazy matching: a longer match one byte on is worth a literal first.
        if (here.length >= kMinMatch && here.length < kMaxMatch && i + 1 < data.size()) {
            const Match next = longest(i + 1);
            if (next.length > here.length) {
                tokens.push_back({byte(i), 0});
                ++i;
                carried = next;
                continue;
            }
        }
        // Hash collisions can yield matches of 1 or 2 bytes; deflate has no code for those, so
        // they go out as literals.
        if (here.length >= kMinMatch) {
            tokens.push_back({static_cast<std::uint16_t>(here.length), static_cast<std::uint16_t>(here.distance)});
            // Starts at 1 because `i` is already in its chain; inserting it again would link it to
            // itself.
            for (int k = 1; k < here.length; ++k)
                insert(i + k);
            i += here.length;
        } else {
            tokens.push_back({byte(i), 0});
            ++i;
        }
    }
    return tokens;
}

// Code lengths of a Huffman code for `counts`, none longer than `limit`.
// A code of one symbol gets a second one, so that every code is complete.
std::vector<std::uint8_t> CodeLengths(std::vector<std::uint32_t> counts, int limit)
{
    const std::size_t n = counts.size();
    std::vector<std::uint8_t> lengths(n, 0);
    std::vector<std::size_t> used;
    for (std::size_t s = 0; s < n; ++s) {
        if (counts[s] > 0)
            used.push_back(s);
    }
    // A block without matches has no distance symbols at all: symbols 0 and 1 then get one bit
    // each. If only symbol 5 is used, 5 and 0 do.
    if (used.size() < 2) {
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
        // Smallest weight on top, ties going to the lower node number, so equal counts always give
        // the same tree.
        std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue;
        // Leaf k stands for symbol used[k]; the depths are read back by that index below.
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
        // The root is the last node, with depth 0. A parent is numbered after its children, so
        // going downwards finds the parent's depth already set.
        for (auto node = static_cast<std::int32_t>(weight.size()) - 2; node >= 0; --node)
            depth[node] = depth[parent[node]] + 1;
        int deepest = 0;
        for (std::size_t k = 0; k < used.size(); ++k)
            deepest = std::max(deepest, depth[k]);
        // Halving with rounding up never drops a used symbol to 0 and ends with all counts at 1.
        // The tree is then balanced: at most 9 levels for 286 symbols and 5 for 19, within the
        // limits of 15 and 7 used here.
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
    // Unused symbols have length 0 and must not push up the first code of length 1.
    count[0] = 0;
    std::uint16_t code = 0;
    // The first code of a length follows the last shorter one, with a zero bit added. Lengths {2,
    // 1, 3, 3} give first codes 0, 2 and 6, so the symbols get 10, 0, 110 and 111, stored reversed
    // as 1, 0, 3 and 7.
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

// Packs fields of any width up to 32 bits into bytes, the first bit written being the lowest of
// its byte.
class BitWriter
{
public:
    // `value` must have no bits set above `count`: they would be ORed into the fields that follow.
    // A count of 0 with value 0 writes nothing, as happens for codes without extra bits.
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
    // Fills the last byte up with zero bits and moves the output away, so it is called once, after
    // the last block.
    std::string Finish()
    {
        if (m_count > 0)
            m_out += static_cast<char>(m_bits & 0xFF);
        return std::move(m_out);
    }

private:
    std::string m_out;
    std::uint64_t m_bits = 0;
    // Bits waiting in m_bits, between 0 and 7 outside Put.
    int m_count = 0;
};

// One run of the code length alphabet: a symbol and its repeat count's bits.
struct LengthRun
{
    // `extra` is the repeat count less the smallest one its symbol can express: 3 for 16 and 17,
    // 11 for 18. Plain lengths have 0.
    std::uint8_t symbol, extra;
};

// Shortens a list of code lengths: 16 repeats the previous length 3 to 6 times, 17 and 18 stand
// for 3 to 10 and 11 to 138 zeros. 140 zeros become an 18 for 138 and two plain zeros; eight 5s
// become a 5, a 16 for six more and a last 5.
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
            // Symbol 16 copies the length before it, so a new value is first written out once.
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

// Lengths alone describe a canonical code; CanonicalCodes derives the bit patterns from them. A
// length of 0 marks an unused symbol.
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

// Goes over the tokens twice: first to count symbols and price both kinds of code, then to write
// the block in the cheaper one. Tokens refer to output by distance, so they may reach into earlier
// blocks.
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
    // The end-of-block symbol is written once per block and needs a code even when there are no
    // tokens.
    literalCounts[256] = 1;

    BlockCodes fixed;
    // All 288 fixed lengths: the two unused 8-bit codes shift every 9-bit one.
    fixed.literalLengths.assign(288, 8);
    std::fill(fixed.literalLengths.begin() + 144, fixed.literalLengths.begin() + 256, 9);
    std::fill(fixed.literalLengths.begin() + 256, fixed.literalLengths.begin() + 280, 7);
    fixed.distanceLengths.assign(kDistanceCodes, 5);

    BlockCodes dynamic{CodeLengths(literalCounts, 15), CodeLengths(distanceCounts, 15)};
    // Trailing unused symbols are left out of the header, but never below 257 and 1, the smallest
    // counts its fields can express.
    int literalUsed = kLiteralCodes, distanceUsed = kDistanceCodes;
    while (literalUsed > 257 && dynamic.literalLengths[literalUsed - 1] == 0)
        --literalUsed;
    while (distanceUsed > 1 && dynamic.distanceLengths[distanceUsed - 1] == 0)
        --distanceUsed;
    // Both lists are coded as one sequence, so a run may cross from the literal lengths into the
    // distance lengths.
    std::vector<std::uint8_t> all(dynamic.literalLengths.begin(), dynamic.literalLengths.begin() + literalUsed);
    all.insert(all.end(), dynamic.distanceLengths.begin(), dynamic.distanceLengths.begin() + distanceUsed);
    const std::vector<LengthRun> runs = RunLengths(all);
    std::vector<std::uint32_t> runCounts(19, 0);
    for (const LengthRun &run : runs)
        ++runCounts[run.symbol];
    // These lengths are sent in 3 bits each, hence the limit of 7.
    const std::vector<std::uint8_t> runLengths = CodeLengths(runCounts, 7);
    int orderUsed = 19;
    while (orderUsed > 4 && runLengths[kCodeLengthOrder[orderUsed - 1]] == 0)
        --orderUsed;
    // 14 bits are the three count fields, 5 + 5 + 4. The 3 bits that open a block are the same for
    // both kinds and are left out of the comparison.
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
        writer.Put(token.value - kLengthBase[length], kLengthExtra[length]);
        const int distance = DistanceCode(token.distance);
        writer.Put(distanceCodes[distance], codes.distanceLengths[distance]);
        writer.Put(token.distance - kDistanceBase[distance], kDistanceExtra[distance]);
    }
    writer.Put(literalCodes[256], codes.literalLengths[256]);
}

} // namespace

// Matches are found over the whole input before it is cut into blocks. The loop body runs at least
// once, so empty data still gives a final block: 3 opening bits and the 7-bit end symbol, 2 bytes
// in all.
std::string Deflate(std::string_view data)
{
    const std::vector<Token> tokens = FindMatches(data);
    BitWriter writer;
    // Blocks of a bounded number of symbols, each with codes fitted to it.
    constexpr std::size_t kBlockTokens = 32768;
    std::size_t start = 0;
    do {
        const std::size_t count = std::min(kBlockTokens, tokens.size() - start);
        WriteBlock(writer, tokens.data() + start, count, start + count == tokens.size());
        start += count;
    } while (start < tokens.size());
    return writer.Finish();
}

} // namespace fazorys
