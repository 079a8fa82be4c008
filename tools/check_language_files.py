#!/usr/bin/env python3
"""Checks the language files (i18n/fazorys_*.ts) against the texts the
program shows: every message of every file translated, no source twice, and
every Polish text the core, the window and the page word through a catalog
found in each file. Prints what is wrong and exits with 1; 0 when all is well.

    tools/check_language_files.py [SOURCE_DIR]

The texts are found where the code hands them to the catalog:
  - the core's in text/core_words.h (the string literals of its constants);
  - the window's as Tr("…") in app/ and ui/ (C++ literals, adjacent ones joined);
  - the page's as t('…') or t("…") in web/page/*.js, and the texts of
    web/page/index.html (its text nodes and its aria-label, title, alt and
    placeholder attributes), which the page looks up when another language
    is in force;
  - the instruction panel's text, one message for all its lines joined by
    newlines (ui/instructions/instruction_text.h);
  - the examples' file names, which the page's list shows by their titles.
"""
import glob
import html.parser
import os
import re
import sys
import xml.etree.ElementTree as ElementTree

CPP_STRING = r'(?:u8)?"((?:[^"\\]|\\.)*)"'
CPP_STRINGS = r'((?:\s*' + CPP_STRING + r')+)'
# Texts with no word of any language: numbers, marks, the program's name.
LANGUAGE_FREE = re.compile(r'^[\W\d_]*$|^Fazorys$', re.UNICODE)
# The platform's box texts, English in every language, as the page writes
# them ("<u>Y</u>es" is the text "Y" and the text "es").
PLATFORM = {'Confirm', 'OK', 'Cancel', 'Y', 'es', 'N', 'o'}


def cpp_unescape(body):
    return bytes(body, 'utf-8').decode('unicode_escape').encode('latin-1').decode('utf-8')


def joined_cpp(strings):
    return ''.join(cpp_unescape(m) for m in re.findall(CPP_STRING, strings))


def core_texts(root):
    text = open(os.path.join(root, 'text/core_words.h'), encoding='utf-8').read()
    found = re.findall(r'constexpr std::string_view k\w+\s*=' + CPP_STRINGS + r'\s*;', text)
    return {joined_cpp(strings[0]) for strings in found}


def window_texts(root):
    texts = set()
    for pattern in ('app/**/*.cpp', 'app/**/*.h', 'ui/**/*.cpp', 'ui/**/*.h'):
        for path in glob.glob(os.path.join(root, pattern), recursive=True):
            source = open(path, encoding='utf-8').read()
            for strings in re.findall(r'\bTr\(' + CPP_STRINGS + r'\s*[,)]', source):
                texts.add(joined_cpp(strings[0]))
    return texts


def instruction_text(root):
    path = os.path.join(root, 'ui/instructions/instruction_text.h')
    source = open(path, encoding='utf-8').read()
    body = source[source.index('kInstructionLines'):]
    body = body[body.index('{') + 1:body.index('};')]
    return '\n'.join(cpp_unescape(line) for line in re.findall(CPP_STRING, body))


class PageTexts(html.parser.HTMLParser):
    ATTRIBUTES = ('aria-label', 'title', 'alt', 'placeholder')

    def __init__(self):
        super().__init__()
        self.texts = set()
        self.skipped = 0

    VOID = ('area', 'base', 'br', 'col', 'embed', 'hr', 'img', 'input', 'link', 'meta', 'source', 'track', 'wbr')

    def handle_starttag(self, tag, attrs):
        # What no one sees: scripts, styles, text boxes' contents and what
        # is hidden from every reader.
        if tag not in self.VOID and (self.skipped or tag in ('script', 'style', 'textarea')
                                     or ('aria-hidden', 'true') in attrs):
            self.skipped += 1
        for name, value in attrs:
            if name in self.ATTRIBUTES and value:
                self.texts.add(value.strip())

    def handle_endtag(self, tag):
        if self.skipped and tag not in self.VOID:
            self.skipped -= 1

    def handle_data(self, data):
        if not self.skipped and data.strip():
            self.texts.add(' '.join(data.split()))


def page_texts(root):
    texts = set()
    for path in glob.glob(os.path.join(root, 'web/page/*.js')):
        source = open(path, encoding='utf-8').read()
        for quote, body in re.findall(r"\bt\(\s*(['\"])((?:(?!\1)[^\\]|\\.)*)\1\s*[,)]", source):
            texts.add(bytes(body, 'utf-8').decode('unicode_escape').encode('latin-1').decode('utf-8'))
    # The examples' list shows each example by its title, the file's name
    # looked up in the catalog.
    texts |= {os.path.basename(path) for path in glob.glob(os.path.join(root, 'examples/*.fzr'))}
    parser = PageTexts()
    parser.feed(open(os.path.join(root, 'web/page/index.html'), encoding='utf-8').read())
    texts |= parser.texts
    return texts


def read_language_file(path, problems):
    messages = {}
    for message in ElementTree.parse(path).getroot().iter('message'):
        source = message.findtext('source') or ''
        translation = message.find('translation')
        if source in messages:
            problems.append(f'{path}: "{source}" is there twice')
        if translation is None or not (translation.text or '').strip() or translation.get('type') in (
                'unfinished', 'obsolete', 'vanished'):
            problems.append(f'{path}: "{source}" has no translation')
            continue
        messages[source] = translation.text
    return messages


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..'))
    files = sorted(glob.glob(os.path.join(root, 'i18n/fazorys_*.ts')))
    problems = []
    if not files:
        problems.append('no language file in i18n/')
    used = {
        'the core': core_texts(root),
        'the window': window_texts(root) | {instruction_text(root)},
        'the page': page_texts(root),
    }
    for path in files:
        messages = read_language_file(path, problems)
        name = os.path.relpath(path, root)
        for where, texts in used.items():
            for text in sorted(texts):
                if text not in messages and text not in PLATFORM and not LANGUAGE_FREE.match(text):
                    problems.append(f'{name}: no translation of "{text}", which {where} shows')
    for problem in problems:
        print(problem)
    if problems:
        print(f'{len(problems)} problems in the language files')
        return 1
    print(f'{len(files)} language files, every text translated')
    return 0


if __name__ == '__main__':
    sys.exit(main())
