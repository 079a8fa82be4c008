/*
 * Looks characters up in the sorted glyph table and builds the cut-down TrueType file a PDF
 * embeds. The subset is formed in memory in a fixed order: mark the glyphs to keep, rebuild glyf
 * and loca from them, patch head, write the table directory, append the tables, and last fill in
 * the checksum that covers the finished file. The helpers write big-endian numbers, pad to four
 * bytes and sum words for those steps.
 */
#include "view/pdf_fonts.h"

#include <algorithm>
#include <vector>

namespace fazorys {

namespace {

void AppendBigEndian(std::string &out, std::uint32_t value, int bytes)
{
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xFFu);
}

void PadToFour(std::string &data)
{
    // The outer remainder leaves an aligned length as it is: 5 bytes get 3 more, 8 get none.
    data.append((4 - data.size() % 4) % 4, '\0');
}

// The sum of the big-endian 32-bit words of `data`, padded with zeros.
std::uint32_t TableChecksum(std::string_view data)
{
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < data.size(); i += 4) {
        std::uint32_t word = 0;
        for (std::size_t k = 0; k < 4; ++k)
            word = (word << 8) | (i + k < data.size() ? static_cast<unsigned char>(data[i + k]) : 0u);
        sum += word;
    }
    return sum;
}

} // namespace

const PdfFontCharacter *FindPdfFontCharacter(char32_t code)
{
    const PdfFontCharacter *end = kPdfFontCharacters + kPdfFontCharacterCount;
    // The search gives the first entry not below `code`, which may be a later character or the
    // end, hence the check after it.
    const PdfFontCharacter *found = std::lower_bound(
        kPdfFontCharacters, end, code, [](const PdfFontCharacter &c, char32_t value) { return c.code < value; });
    return found != end && found->code == code ? found : nullptr;
}

std::string PdfFontSubset(const PdfFontProgram &font, const std::set<std::uint16_t> &glyphs)
{
    std::vector<bool> kept(static_cast<std::size_t>(font.glyphCount), false);
    auto keep = [&](std::uint16_t glyph) {
        if (glyph >= kept.size())
            return;
        kept[glyph] = true;
        // The component list is already flattened, so one pass without recursion reaches the parts
        // of parts too.
        for (std::uint32_t i = font.componentStarts[glyph]; i < font.componentStarts[glyph + 1]; ++i)
            kept[font.components[i]] = true;
    };
    keep(0);
    for (const std::uint16_t glyph : glyphs)
        keep(glyph);

    // Outlines of the kept glyphs only; the others are empty, and the
    // offsets are written long so that no outline needs an even length.
    std::string glyf, loca;
    for (std::size_t glyph = 0; glyph < kept.size(); ++glyph) {
        // An emptied glyph gets the same offset as the next one, which is how loca says it has no
        // outline.
        AppendBigEndian(loca, static_cast<std::uint32_t>(glyf.size()), 4);
        if (kept[glyph]) {
            glyf += font.glyf.substr(font.loca[glyph], font.loca[glyph + 1] - font.loca[glyph]);
            PadToFour(glyf);
        }
    }
    AppendBigEndian(loca, static_cast<std::uint32_t>(glyf.size()), 4);
    std::string head(font.head);
    head.replace(8, 4, 4, '\0');    // checkSumAdjustment, set below
    head.replace(50, 2, "\0\1", 2); // indexToLocFormat: long offsets

    // In the order of their tags.
    const std::pair<const char *, std::string> tables[] = {
        {"OS/2", std::string(font.os2)},  {"glyf", std::move(glyf)},        {"head", std::move(head)},
        {"hhea", std::string(font.hhea)}, {"hmtx", std::string(font.hmtx)}, {"loca", std::move(loca)},
        {"maxp", std::string(font.maxp)}, {"name", std::string(font.name)}, {"post", std::string(font.post)},
    };
    constexpr std::uint32_t count = sizeof tables / sizeof tables[0];
    std::uint32_t power = 1, log2 = 0; // the largest power of two not above count
    while (power * 2 <= count) {
        power *= 2;
        ++log2;
    }
    std::string file;
    AppendBigEndian(file, 0x00010000u, 4);
    AppendBigEndian(file, count, 2);
    AppendBigEndian(file, power * 16, 2);
    AppendBigEndian(file, log2, 2);
    // With 9 tables, power is 8 and log2 is 3, so these three fields are 128, 3 and 16.
    AppendBigEndian(file, count * 16 - power * 16, 2);
    // Data starts after the 12-byte header and 16 bytes a table: 156 for nine, a multiple of four,
    // so padding the file also aligns the tables.
    std::uint32_t offset = 12 + 16 * count;
    std::size_t headOffset = 0;
    for (const auto &[tag, data] : tables) {
        file += tag;
        AppendBigEndian(file, TableChecksum(data), 4);
        AppendBigEndian(file, offset, 4);
        AppendBigEndian(file, static_cast<std::uint32_t>(data.size()), 4);
        if (std::string_view(tag) == "head")
            headOffset = offset;
        offset += static_cast<std::uint32_t>((data.size() + 3) / 4 * 4);
    }
    for (const auto &table : tables) {
        file += table.second;
        PadToFour(file);
    }
    // Taken while the field in head is still zero; the patch then makes the whole file sum to
    // 0xB1B0AFBA.
    const std::uint32_t adjustment = 0xB1B0AFBAu - TableChecksum(file);
    std::string patch;
    AppendBigEndian(patch, adjustment, 4);
    file.replace(headOffset + 8, 4, patch);
    return file;
}

} // namespace fazorys
