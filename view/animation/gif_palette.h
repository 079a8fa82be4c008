#pragma once

// The animated GIF's colours: the frames' colours counted and given the
// palette's entries, apart from how the GIF is encoded.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace fazorys {

// The colours a frame uses, each given a slot the first time it is seen: an
// open-addressed table over the colour's value, as dense as the colours are
// few.
class ColourSlots
{
public:
    static constexpr std::uint32_t kNone = ~0u;

    ColourSlots() { Rehash(1u << 10); }

    // The slot of `colour`, or kNone.
    std::uint32_t Find(std::uint32_t colour) const
    {
        for (std::uint32_t at = Hash(colour);; at = (at + 1) & m_mask) {
            const Entry &entry = m_entries[at];
            if (entry.slot == kNone || entry.colour == colour)
                return entry.slot;
        }
    }

    // The slot of `colour`, the next one when it is new.
    std::uint32_t Add(std::uint32_t colour)
    {
        std::uint32_t at = Hash(colour);
        for (;; at = (at + 1) & m_mask) {
            Entry &entry = m_entries[at];
            if (entry.slot == kNone)
                break;
            if (entry.colour == colour)
                return entry.slot;
        }
        m_entries[at] = {colour, m_count++};
        if (2 * m_count > m_entries.size())
            Rehash(static_cast<std::uint32_t>(2 * m_entries.size()));
        return m_count - 1;
    }

private:
    struct Entry
    {
        std::uint32_t colour = 0;
        std::uint32_t slot = kNone;
    };

    std::uint32_t Hash(std::uint32_t colour) const { return (colour * 0x9E3779B1u >> 7) & m_mask; }

    void Rehash(std::uint32_t size)
    {
        std::vector<Entry> old(size);
        old.swap(m_entries);
        m_mask = size - 1;
        for (const Entry &entry : old) {
            if (entry.slot == kNone)
                continue;
            std::uint32_t at = Hash(entry.colour);
            while (m_entries[at].slot != kNone)
                at = (at + 1) & m_mask;
            m_entries[at] = entry;
        }
    }

    std::vector<Entry> m_entries;
    std::uint32_t m_mask = 0;
    std::uint32_t m_count = 0;
};

// A palette of at most 256 colours (0xFFRRGGBB) and the index of each colour
// the frames use.
class Palette
{
public:
    // Counts the colours of a row of the first frame.
    void CountRow(const std::uint32_t *row, int width)
    {
        std::uint32_t last = row[0];
        std::int64_t run = 0;
        for (int x = 0; x < width; ++x) {
            if (row[x] != last) {
                m_uses[SlotOf(last)].inFrame += run;
                last = row[x];
                run = 0;
            }
            ++run;
        }
        m_uses[SlotOf(last)].inFrame += run;
    }

    // Counts the change of a row from the frame before between columns
    // `first` and `last`: the frame's colours are the last frame's but there.
    void CountChange(const std::uint32_t *now, const std::uint32_t *before, int first, int last)
    {
        for (int x = first; x <= last; ++x) {
            if (now[x] != before[x]) {
                --m_uses[SlotOf(before[x])].inFrame;
                ++m_uses[SlotOf(now[x])].inFrame;
            }
        }
    }

    // Adds the frame's colours to the turn's; `first` marks the first frame.
    void EndFrame(bool first)
    {
        for (Uses &uses : m_uses) {
            uses.count += static_cast<std::uint64_t>(uses.inFrame);
            uses.inFirst = uses.inFirst || (first && uses.inFrame > 0);
        }
    }

    // Forms the palette: every colour, in the order of their values, when
    // they fit; else 255 of them, the first frame's before the others' (the
    // still picture a viewer shows stays exact while it has no more than
    // 255), the most used first within each (equal uses: the smaller value
    // first).
    void Settle()
    {
        std::vector<const Uses *> colours;
        colours.reserve(m_uses.size());
        for (const Uses &uses : m_uses)
            colours.push_back(&uses);
        const auto byValue = [](const Uses *a, const Uses *b) { return a->colour < b->colour; };
        std::sort(colours.begin(), colours.end(), byValue);
        if (colours.size() > 256) {
            std::stable_sort(colours.begin(), colours.end(), [](const Uses *a, const Uses *b) {
                if (a->inFirst != b->inFirst)
                    return a->inFirst;
                return a->count > b->count;
            });
            // One entry stays free for the transparent pixels of the later
            // frames, without which each would be its whole box again.
            colours.resize(255);
            std::sort(colours.begin(), colours.end(), byValue);
        }
        for (const Uses *uses : colours) {
            m_index[static_cast<std::size_t>(uses - m_uses.data())] = static_cast<int>(m_colours.size());
            m_colours.push_back(uses->colour);
        }
    }

    const std::vector<std::uint32_t> &colours() const { return m_colours; }

    // The entry of a colour: its own, or the nearest (the first of equals).
    std::uint8_t IndexOf(std::uint32_t colour)
    {
        int &index = m_index[SlotOf(colour)];
        if (index < 0)
            index = Nearest(colour);
        return static_cast<std::uint8_t>(index);
    }

private:
    struct Uses
    {
        std::uint32_t colour = 0;
        std::uint64_t count = 0;  // in the turn's frames so far
        std::int64_t inFrame = 0; // in the frame being counted
        bool inFirst = false;
    };

    // The slot of a colour, counted or not; the last colour's is kept, as a
    // frame is mostly runs of one colour.
    std::uint32_t SlotOf(std::uint32_t colour)
    {
        if (m_lastSlot != ColourSlots::kNone && colour == m_lastColour)
            return m_lastSlot;
        const std::uint32_t slot = m_slots.Add(colour);
        if (slot == m_uses.size()) {
            m_uses.push_back({colour});
            m_index.push_back(-1);
        }
        m_lastColour = colour;
        m_lastSlot = slot;
        return slot;
    }

    int Nearest(std::uint32_t colour) const
    {
        const auto channel = [](std::uint32_t c, int shift) { return static_cast<int>((c >> shift) & 0xFF); };
        long best = -1;
        int bestIndex = 0;
        for (std::size_t i = 0; i < m_colours.size(); ++i) {
            long distance = 0;
            for (int shift : {16, 8, 0}) {
                const long d = channel(colour, shift) - channel(m_colours[i], shift);
                distance += d * d;
            }
            if (best < 0 || distance < best) {
                best = distance;
                bestIndex = static_cast<int>(i);
            }
        }
        return bestIndex;
    }

    ColourSlots m_slots;
    std::vector<Uses> m_uses;          // by slot
    std::vector<int> m_index;          // by slot: the palette's entry, -1 before it is known
    std::vector<std::uint32_t> m_colours;
    std::uint32_t m_lastColour = 0;
    std::uint32_t m_lastSlot = ColourSlots::kNone;
};

} // namespace fazorys
