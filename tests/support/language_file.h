/*
 * Reads a translation file into a Catalog by plain text search rather than an XML parser, so tests
 * get the messages without Qt. A position moves forward through the text, from each message to its
 * source and then to its translation.
 */
#pragma once

#include "text/catalog.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace fazorys::language_files {

// A language file's messages as a catalog, read with the little XML its
// sources and translations use (the five predefined entities).
inline Catalog ReadLanguageFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string xml = buffer.str();
    const auto unescaped = [](std::string text) {
        // The ampersand must come last: "&amp;lt;" then ends as the text "&lt;", whereas decoding
        // it first would go on to give "<".
        static const std::pair<const char *, const char *> kEntities[] = {
            {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
        for (const auto &[entity, character] : kEntities) {
            for (std::size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1))
                text.replace(at, std::string(entity).size(), character);
        }
        return text;
    };
    const auto element = [&](const std::string &name, std::size_t &from) -> std::string {
        // The name is matched without its closing bracket so that a tag with attributes is found
        // too; the content starts after the next '>'.
        const std::size_t open = xml.find("<" + name, from);
        const std::size_t start = xml.find('>', open) + 1;
        const std::size_t end = xml.find("</" + name + ">", start);
        if (open == std::string::npos || end == std::string::npos)
            throw std::runtime_error("no <" + name + "> in " + path);
        from = end;
        return unescaped(xml.substr(start, end - start));
    };
    Catalog catalog;
    for (std::size_t at = xml.find("<message"); at != std::string::npos; at = xml.find("<message", at)) {
        // Taken in a statement of its own because both calls advance the position, and the order
        // in which arguments are evaluated is not fixed.
        std::string source = element("source", at);
        catalog.Add(std::move(source), element("translation", at));
    }
    return catalog;
}

// The English language file of the source tree.
inline const Catalog &English()
{
    // Read once, on the first call, and shared by later callers.
    static const Catalog catalog = ReadLanguageFile(FAZORYS_SOURCE_DIR "/i18n/fazorys_en.ts");
    return catalog;
}

} // namespace fazorys::language_files
