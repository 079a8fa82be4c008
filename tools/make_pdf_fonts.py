#!/usr/bin/env python3
# Writes the glyphs PdfCanvas sets names in: Liberation Sans Bold (the
# names' font on every other surface) and DejaVu Sans Bold for the
# characters Liberation lacks (the angle sign among them), each cut by
# fontTools' subsetter to the characters a name or a label can hold, with
# no hinting, layout tables or names. The C++ source it writes holds the
# TrueType tables a document's own subset is put together from (see
# view/pdf_fonts.h); the build runs it, so the desktop and the page embed
# the same data.
#   tools/make_pdf_fonts.py LiberationSans-Bold.ttf DejaVuSans-Bold.ttf OUT.cpp
import io
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

# Basic Latin, Latin-1, Latin Extended-A and -B, Greek and Cyrillic.
RANGES = [(0x20, 0x7E), (0xA0, 0xFF), (0x100, 0x17F), (0x180, 0x24F), (0x370, 0x3FF), (0x400, 0x4FF)]
# The Windows-1250 characters beyond those (names typed in that code page),
# and the program's own signs: the minus sign and the angle.
EXTRA = [0x2C7, 0x2D8, 0x2D9, 0x2DB, 0x2DD, 0x2013, 0x2014, 0x2018, 0x2019, 0x201A, 0x201C, 0x201D, 0x201E,
         0x2020, 0x2021, 0x2022, 0x2026, 0x2030, 0x2039, 0x203A, 0x20AC, 0x2122, 0x2212, 0x2220]
WANTED = sorted({c for a, b in RANGES for c in range(a, b + 1)} | set(EXTRA))


def subset_font(path, codes):
    # The font's own date stays: every build writes the same bytes.
    font = TTFont(path, recalcTimestamp=False)
    options = subset.Options()
    options.hinting = False
    options.layout_features = []
    options.legacy_kern = False
    options.name_IDs = []
    options.name_languages = []
    options.glyph_names = False
    options.notdef_outline = True
    options.drop_tables += ['GSUB', 'GPOS', 'GDEF', 'kern', 'FFTM', 'gasp', 'DSIG']
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=codes)
    subsetter.subset(font)
    data = io.BytesIO()
    font.save(data)
    data.seek(0)
    return TTFont(data, recalcTimestamp=False)


def components(glyf, name, seen):
    glyph = glyf[name]
    if glyph.isComposite():
        for component in glyph.getComponentNames(glyf):
            if component not in seen:
                seen.add(component)
                components(glyf, component, seen)
    return seen


def describe(font, postscript_name):
    order = font.getGlyphOrder()
    glyf = font['glyf']
    em = font['head'].unitsPerEm

    def thousandths(value):
        return int(round(value * 1000.0 / em))

    head = font['head']
    os2 = font['OS/2']
    return {
        'name': postscript_name,
        # What a viewer reads of a CID font's program besides the outlines:
        # also OS/2, post (no glyph names) and name (no records), which some
        # viewers look for.
        'tables': {tag: font.reader[tag] for tag in ('head', 'hhea', 'maxp', 'hmtx', 'glyf', 'OS/2', 'post', 'name')},
        'loca': list(font['loca'].locations),
        'widths': [thousandths(font['hmtx'][name][0]) for name in order],
        'components': [sorted(font.getGlyphID(c) for c in components(glyf, name, set())) for name in order],
        'bbox': [thousandths(v) for v in (head.xMin, head.yMin, head.xMax, head.yMax)],
        'ascent': thousandths(font['hhea'].ascent),
        'descent': thousandths(font['hhea'].descent),
        'capHeight': thousandths(getattr(os2, 'sCapHeight', head.yMax)),
        'cmap': {code: font.getGlyphID(name) for code, name in font.getBestCmap().items()},
    }


def bytes_array(name, data, kind='unsigned char'):
    lines = []
    for i in range(0, len(data), 32):
        lines.append(','.join(str(b) for b in data[i:i + 32]) + ',')
    return 'const %s %s[] = {\n%s\n};\n' % (kind, name, '\n'.join(lines) or '0,')


def main():
    liberation_path, dejavu_path, out_path = sys.argv[1:4]
    liberation_codes = set(TTFont(liberation_path).getBestCmap()) & set(WANTED)
    dejavu_codes = set(TTFont(dejavu_path).getBestCmap()) & (set(WANTED) - liberation_codes)
    fonts = [describe(subset_font(liberation_path, liberation_codes), 'LiberationSans-Bold'),
             describe(subset_font(dejavu_path, dejavu_codes), 'DejaVuSans-Bold')]

    out = ['// Written by tools/make_pdf_fonts.py at build time; do not edit.',
           '#include "view/pdf_fonts.h"', '', 'namespace fazorys {', '', 'namespace {', '']
    for index, font in enumerate(fonts):
        for tag, data in font['tables'].items():
            out.append(bytes_array('k%d_%s' % (index, tag.replace('/', '')), data))
        out.append(bytes_array('k%dLoca' % index, font['loca'], 'std::uint32_t'))
        out.append(bytes_array('k%dWidths' % index, font['widths'], 'std::uint16_t'))
        starts, flat = [0], []
        for parts in font['components']:
            flat.extend(parts)
            starts.append(len(flat))
        out.append(bytes_array('k%dComponentStarts' % index, starts, 'std::uint32_t'))
        out.append(bytes_array('k%dComponents' % index, flat, 'std::uint16_t'))

    characters = []
    for code in WANTED:
        for index, font in enumerate(fonts):
            if code in font['cmap']:
                characters.append('{%d, %d, %d}' % (code, index, font['cmap'][code]))
                break
    out.append('} // namespace\n')

    def view(index, tag):
        return ('std::string_view(reinterpret_cast<const char *>(k%d_%s), sizeof k%d_%s)' % (index, tag, index, tag))

    out.append('const std::array<PdfFontProgram, 2> kPdfFontPrograms = {{')
    for index, font in enumerate(fonts):
        out.append('    {"%s", %s, %s, %s, %s, %s, %s, %s, %s, k%dLoca, k%dWidths, k%dComponentStarts, k%dComponents, %d,'
                   % (font['name'], view(index, 'head'), view(index, 'hhea'), view(index, 'maxp'),
                      view(index, 'hmtx'), view(index, 'glyf'), view(index, 'OS2'), view(index, 'post'),
                      view(index, 'name'), index, index, index, index, len(font['widths'])))
        out.append('     {%s}, %d, %d, %d},' % (', '.join(str(v) for v in font['bbox']), font['ascent'],
                                               font['descent'], font['capHeight']))
    out.append('}};\n')
    out.append('const PdfFontCharacter kPdfFontCharacters[] = {')
    for i in range(0, len(characters), 8):
        out.append('    ' + ', '.join(characters[i:i + 8]) + ',')
    out.append('};')
    out.append('const std::size_t kPdfFontCharacterCount = sizeof kPdfFontCharacters / sizeof kPdfFontCharacters[0];')
    out.append('\n} // namespace fazorys')
    with open(out_path, 'w', encoding='ascii') as f:
        f.write('\n'.join(out) + '\n')


if __name__ == '__main__':
    main()
