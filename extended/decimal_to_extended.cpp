// Decimal words beyond the exact products, correctly rounded to extended
// precision by big-integer arithmetic.
#include "extended/extended_math.h"

#include "extended/wide_integer.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

namespace fazorys {

namespace {

// A non-negative big integer, 32 bits a word, least significant first.
class BigNumber
{
public:
    // Works in place from the low word up. An empty vector is zero, so adding 1 to it yields one
    // word. The factor must be non-zero, or zero words would stay on top.
    void MultiplyAdd(std::uint32_t factor, std::uint32_t addend)
    {
        std::uint64_t carry = addend;
        for (std::uint32_t &word : m_words) {
            // Cannot overflow: (2^32 - 1)^2 + (2^32 - 1) is still below 2^64.
            const std::uint64_t v = static_cast<std::uint64_t>(word) * factor + carry;
            word = static_cast<std::uint32_t>(v);
            carry = v >> 32;
        }
        if (carry != 0)
            m_words.push_back(static_cast<std::uint32_t>(carry));
    }
    void ShiftLeft(long long bits)
    {
        // Zero must stay empty; inserting low words into it would give it words that are all zero.
        if (bits <= 0 || m_words.empty())
            return;
        const auto words = static_cast<std::size_t>(bits / 32);
        const int rest = static_cast<int>(bits % 32);
        m_words.insert(m_words.begin(), words, 0);
        // With rest at 0 the carry would be a shift by 32, which is undefined for a 32-bit word.
        if (rest != 0) {
            std::uint32_t carry = 0;
            for (std::size_t i = words; i < m_words.size(); ++i) {
                const std::uint32_t w = m_words[i];
                m_words[i] = (w << rest) | carry;
                carry = w >> (32 - rest);
            }
            if (carry != 0)
                m_words.push_back(carry);
        }
    }
    void ShiftRightOne()
    {
        // Runs upward so that word i + 1 still holds its old low bit when word i takes it.
        for (std::size_t i = 0; i < m_words.size(); ++i) {
            m_words[i] >>= 1;
            if (i + 1 < m_words.size())
                m_words[i] |= m_words[i + 1] << 31;
        }
        Trim();
    }
    long long BitLength() const
    {
        if (m_words.empty())
            return 0;
        // Needs a non-zero top word, since __builtin_clz(0) is undefined. Words {0, 1} give 32 +
        // (32 - 31) = 33.
        return 32LL * static_cast<long long>(m_words.size() - 1) + (32 - __builtin_clz(m_words.back()));
    }
    bool Zero() const { return m_words.empty(); }
    // The bits from `from` upward (at most 128 of them), and whether any
    // bit below `from` is set.
    UInt128 BitsFrom(long long from, bool &lowerSet) const
    {
        UInt128 v = 0;
        const long long length = BitLength();
        for (long long i = length - 1; i >= std::max<long long>(from, 0); --i)
            v = (v << 1) | Bit(i);
        lowerSet = false;
        for (long long i = 0; i < std::min(from, length) && !lowerSet; ++i)
            lowerSet = Bit(i) != 0;
        return v;
    }
    int Compare(const BigNumber &other) const
    {
        // The longer number is the larger only because no number keeps zero words on top.
        if (m_words.size() != other.m_words.size())
            return m_words.size() < other.m_words.size() ? -1 : 1;
        for (std::size_t i = m_words.size(); i-- > 0;) {
            if (m_words[i] != other.m_words[i])
                return m_words[i] < other.m_words[i] ? -1 : 1;
        }
        return 0;
    }
    void Subtract(const BigNumber &other) // *this >= other
    {
        std::int64_t borrow = 0;
        for (std::size_t i = 0; i < m_words.size(); ++i) {
            std::int64_t v = static_cast<std::int64_t>(m_words[i]) - borrow -
                (i < other.m_words.size() ? static_cast<std::int64_t>(other.m_words[i]) : 0);
            // The lowest possible v is 0 - 1 - (2^32 - 1) = -2^32, so adding 2^32 once always
            // brings it back into range.
            borrow = v < 0 ? 1 : 0;
            if (v < 0)
                v += std::int64_t{1} << 32;
            m_words[i] = static_cast<std::uint32_t>(v);
        }
        Trim();
    }

private:
    unsigned Bit(long long i) const { return (m_words[static_cast<std::size_t>(i / 32)] >> (i % 32)) & 1; }
    void Trim()
    {
        while (!m_words.empty() && m_words.back() == 0)
            m_words.pop_back();
    }
    std::vector<std::uint32_t> m_words;
};

// Far beyond the digits of any tie between two extended values (the
// longest, near the least subnormal, has about 11,500 significant digits).
constexpr std::size_t kMostDigits = 12000;
// Beyond these decimal exponents of the first digit the value is infinite
// or rounds to zero.
constexpr long long kLargestDecimalExponent = 4933;
constexpr long long kSmallestDecimalExponent = -4952;

} // namespace

// Takes bare decimal digits, meaning digits * 10^exponent. Empty or all-zero input gives 0. A
// non-negative exponent yields an exact integer; a negative one needs a long division by a power
// of ten.
Extended DecimalToExtended(std::string_view digits, long long exponent)
{
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string_view::npos)
        return 0;
    digits.remove_prefix(first);
    // "00123" with exponent -2 leaves three digits and leading = 1: 1.23 < 10^1. The two range
    // checks also bound the loops below, to at most 12000 + 4952 multiplications for the power.
    const long long leading = static_cast<long long>(digits.size()) + exponent; // value < 10^leading
    if (leading - 1 > kLargestDecimalExponent)
        return FromSoft(SoftExtended::Infinity(false));
    if (leading < kSmallestDecimalExponent)
        return 0;
    bool sticky = false;
    if (digits.size() > kMostDigits) {
        sticky = digits.find_first_not_of('0', kMostDigits) != std::string_view::npos;
        // Each dropped digit is made up for by one power of ten; sticky remembers whether any of
        // them was non-zero.
        exponent += static_cast<long long>(digits.size() - kMostDigits);
        digits = digits.substr(0, kMostDigits);
    }
    BigNumber n;
    for (const char c : digits)
        n.MultiplyAdd(10, static_cast<std::uint32_t>(c - '0'));
    if (exponent >= 0) {
        for (long long i = 0; i < exponent; ++i)
            n.MultiplyAdd(10, 0);
        // The value is top * 2^from plus whatever lies below, which only lowerSet reports.
        const long long from = std::max<long long>(n.BitLength() - 128, 0);
        bool lowerSet = false;
        const UInt128 top = n.BitsFrom(from, lowerSet);
        return FromSoft(SoftExtended::Round(false, from, top, lowerSet || sticky));
    }
    BigNumber power;
    power.MultiplyAdd(1, 1);
    for (long long i = 0; i < -exponent; ++i)
        power.MultiplyAdd(10, 0);
    // quotient = n * 2^s / power in (2^126, 2^128), bit by bit.
    const long long s = power.BitLength() - n.BitLength() + 127;
    // Whichever side needs it is shifted left, so no bit is lost. For 15 with exponent -1, both
    // numbers have 4 bits, s is 127 and the quotient is 1.5 * 2^127.
    if (s >= 0)
        n.ShiftLeft(s);
    else
        power.ShiftLeft(-s);
    // Lines the divisor up with quotient bit 127. At each step power is the divisor times 2^bit,
    // and n is the remainder so far, below twice power.
    power.ShiftLeft(127);
    UInt128 quotient = 0;
    for (int bit = 127; bit >= 0; --bit) {
        if (n.Compare(power) >= 0) {
            n.Subtract(power);
            quotient |= UInt128{1} << bit;
        }
        power.ShiftRightOne();
    }
    // A non-zero remainder means the quotient was cut short, so it counts as sticky just as
    // dropped digits do.
    return FromSoft(SoftExtended::Round(false, -s, quotient, !n.Zero() || sticky));
}

} // namespace fazorys
