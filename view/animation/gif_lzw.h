#pragma once

// The LZW code stream of a GIF image, byte for byte what giflib's EGifPutLine
// forms, at a fraction of its time.
//
// Why not giflib's own encoder: it looks every pixel up in a hashed table
// through a function call per pixel, and with the changed boxes of a turn's
// frames that was about half of an animation's time (perf, Release). This
// encoder looks the strings up inline in a table of one word per string
// (the string's prefix code, its last pixel and its own code packed
// together), 32 KB that stay in the processor's nearest cache; a table indexed
// by code and pixel would be 4 MB at 256 colours, and its cache misses cost
// more than giflib's hashing. A run of one entry (the transparent pixels of a
// box, the white around a picture) goes along the strings that repeat their
// last pixel by the code alone. Measured by bench/gif.sh, the default GIF
// (72 frames with the waveforms beside) against the same build through
// EGifPutLine: 0.56 s against 0.90 s (0.62 of its time), the same bytes.
// giflib still writes everything else of the file (the screen, the colours,
// each image's descriptor and the size of its codes); this gives it the
// image's data blocks through EGifPutCodeNext. The codes, the moments their
// width grows and the table's clearing follow EGifCompressLine exactly, so
// the file is the same bytes as giflib's (the tests compare the two).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace fazorys {

class GifLzwEncoder
{
public:
    // Codes for pixels of `bitsPerPixel` bits (the colour table's, 1 to 8;
    // as giflib, at least 2).
    explicit GifLzwEncoder(int bitsPerPixel)
        : m_bits(bitsPerPixel < 2 ? 2 : bitsPerPixel)
        , m_clear(1 << m_bits)
        , m_end(m_clear + 1)
        , m_table(kTableSize, kEmpty)
    {
    }

    // The size of the codes, written before an image's data.
    int CodeSize() const { return m_bits; }

    // Starts an image: an empty table and the clear code.
    void Begin()
    {
        m_blocks.clear();
        m_block[0] = 0;
        m_shift = 0;
        m_shiftBits = 0;
        Reset();
        m_current = kNone;
        Output(m_clear);
    }

    // Adds pixels (entries below 2^bits) to the image.
    void Put(const std::uint8_t *pixels, std::size_t count)
    {
        std::size_t i = 0;
        if (count == 0)
            return;
        std::uint32_t current = m_current;
        if (current == kNone) {
            current = pixels[i++];
            m_last = current;
        }
        std::uint32_t last = m_last;
        while (i < count) {
            const std::uint32_t pixel = pixels[i++];
            // A pixel that repeats the string's last one: its string is
            // found by the code alone.
            const bool repeats = pixel == last;
            last = pixel;
            if (repeats && m_repeated[current] != kNoCode) {
                current = m_repeated[current];
                continue;
            }
            const std::uint32_t key = current << 8 | pixel;
            std::uint32_t at = (key * 0x9E3779B1u) >> (32 - kTableBits);
            std::uint32_t entry;
            while ((entry = m_table[at]) != kEmpty && entry >> kCodeBits != key)
                at = (at + 1) & (kTableSize - 1);
            if (entry != kEmpty) {
                current = entry & kCodeMask;
                continue;
            }
            Output(current);
            if (m_running >= kMaxCode) {
                Output(m_clear);
                Reset();
            } else {
                if (repeats)
                    m_repeated[current] = static_cast<std::uint16_t>(m_running);
                m_table[at] = key << kCodeBits | m_running++;
            }
            current = pixel;
        }
        m_last = last;
        m_current = current;
    }

    // Ends the image; its data blocks (each its length, then up to 255
    // bytes), the empty block that ends them left to the caller.
    const std::vector<std::uint8_t> &End()
    {
        if (m_current != kNone)
            Output(m_current);
        Output(m_end);
        while (m_shiftBits > 0) {
            Byte(static_cast<std::uint8_t>(m_shift));
            m_shift >>= 8;
            m_shiftBits = m_shiftBits > 8 ? m_shiftBits - 8 : 0;
        }
        if (m_block[0] != 0)
            m_blocks.insert(m_blocks.end(), m_block, m_block + m_block[0] + 1);
        return m_blocks;
    }

private:
    static constexpr std::uint32_t kMaxCode = 4095;
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
    static constexpr int kCodeBits = 12;
    static constexpr std::uint32_t kCodeMask = (1u << kCodeBits) - 1;
    // Twice as many entries as strings, at most 4093 of them.
    static constexpr int kTableBits = 13;
    static constexpr std::uint32_t kTableSize = 1u << kTableBits;
    // No string's word: its prefix code would be 4095, never given.
    static constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;
    static constexpr std::uint16_t kNoCode = 0xFFFF;

    // A table with no strings.
    void Reset()
    {
        m_running = m_end + 1;
        m_width = m_bits + 1;
        m_limit = 1u << m_width;
        std::fill(m_table.begin(), m_table.end(), kEmpty);
        std::fill(std::begin(m_repeated), std::end(m_repeated), kNoCode);
    }

    void Output(std::uint32_t code)
    {
        m_shift |= static_cast<std::uint64_t>(code) << m_shiftBits;
        m_shiftBits += m_width;
        while (m_shiftBits >= 8) {
            Byte(static_cast<std::uint8_t>(m_shift));
            m_shift >>= 8;
            m_shiftBits -= 8;
        }
        // As giflib: the width grows once a code no longer fits it, on the
        // code after the one that filled it.
        if (m_running >= m_limit && code <= kMaxCode)
            m_limit = 1u << ++m_width;
    }

    void Byte(std::uint8_t byte)
    {
        if (m_block[0] == 255) {
            m_blocks.insert(m_blocks.end(), m_block, m_block + 256);
            m_block[0] = 0;
        }
        m_block[++m_block[0]] = byte;
    }

    const int m_bits;
    const std::uint32_t m_clear, m_end;
    // Each string's word, (prefix code << 8 | last pixel) << 12 | its code,
    // open-addressed by the first part.
    std::vector<std::uint32_t> m_table;
    // By a string's code: the code of the string with its last pixel
    // repeated, or kNoCode. A string's last pixel is the pixel put last.
    std::uint16_t m_repeated[kMaxCode + 1];
    std::uint32_t m_last = 0;
    std::uint32_t m_running = 0, m_limit = 0;
    int m_width = 0;
    std::uint32_t m_current = kNone;
    std::uint64_t m_shift = 0;
    int m_shiftBits = 0;
    std::uint8_t m_block[256] = {};
    std::vector<std::uint8_t> m_blocks;
};

} // namespace fazorys
