#!/usr/bin/env python3
"""The page's catalogs: each i18n/fazorys_<code>.ts turned into lang/<code>.json.

The translations are kept in Qt Linguist's TS files, one per language, with
the program's Polish text as each message's source. The page needs them as
JSON it can fetch, and Qt's lrelease writes only the binary .qm files the
desktop reads, so this reads the XML itself with Python's standard parser
(no Qt in the page's build).

    make_page_catalogs.py OUT_DIR LANGUAGES_HTML fazorys_en.ts [fazorys_xx.ts ...]

writes OUT_DIR/<code>.json, {Polish: translation} of the one context, and
LANGUAGES_HTML, the line index.html gets with every language's code and the
name of its menu item: the catalog's own translation of "Język: polski".
"""
import html
import json
import os
import re
import sys
import xml.etree.ElementTree as ElementTree

OWN_LANGUAGE_ITEM = 'Język: polski'


def read_catalog(path):
    root = ElementTree.parse(path).getroot()
    contexts = root.findall('context')
    if len(contexts) != 1:
        raise SystemExit(f'{path}: one context expected, {len(contexts)} found')
    catalog = {}
    for message in contexts[0].findall('message'):
        source = message.findtext('source')
        translation = message.find('translation')
        if source is None or translation is None:
            raise SystemExit(f'{path}: a message without its source or translation')
        text = translation.text or ''
        # An untranslated message keeps the Polish text.
        if translation.get('type') in ('unfinished', 'obsolete', 'vanished') or not text:
            continue
        if source in catalog:
            raise SystemExit(f'{path}: "{source}" is translated twice')
        catalog[source] = text
    return catalog


def write_if_changed(path, text):
    try:
        with open(path, encoding='utf-8') as old:
            if old.read() == text:
                return
    except FileNotFoundError:
        pass
    with open(path, 'w', encoding='utf-8', newline='\n') as out:
        out.write(text)


def main(argv):
    if len(argv) < 3:
        raise SystemExit(__doc__)
    out_dir, languages_html, sources = argv[0], argv[1], argv[2:]
    os.makedirs(out_dir, exist_ok=True)
    names = {}
    for path in sorted(sources):
        match = re.fullmatch(r'fazorys_([a-z]{2,3})\.ts', os.path.basename(path))
        if not match:
            raise SystemExit(f'{path}: the name must be fazorys_<code>.ts')
        code = match.group(1)
        catalog = read_catalog(path)
        names[code] = catalog.get(OWN_LANGUAGE_ITEM, code)
        write_if_changed(os.path.join(out_dir, code + '.json'),
                         json.dumps(catalog, ensure_ascii=False, indent=0, sort_keys=True) + '\n')
    content = html.escape(json.dumps(names, ensure_ascii=False, sort_keys=True), quote=True)
    write_if_changed(languages_html, f'<meta name="fazorys-languages" content="{content}">\n')


if __name__ == '__main__':
    main(sys.argv[1:])
