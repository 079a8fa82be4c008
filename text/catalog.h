#pragma once

#include <initializer_list>
#include <map>
#include <string>
#include <string_view>

namespace fazorys {

// The words of one language: each of the program's Polish texts (a source)
// with its translation. Polish is the program's own language and needs none:
// an empty catalog gives every text as it stands. The front ends fill a
// catalog from the language files, so the core words its texts in the
// language in force without knowing any language itself.
class Catalog
{
public:
    // `translation` for `source`; an empty translation adds nothing.
    void Add(std::string source, std::string translation);

    // The translation of `source`, or `source` itself where there is none.
    std::string_view Word(std::string_view source) const;

    bool empty() const { return m_words.empty(); }

    bool operator==(const Catalog &) const = default;

private:
    std::map<std::string, std::string, std::less<>> m_words;
};

// `text` with each "%1" to "%9" replaced by the argument of that number, in
// one pass (an argument's own "%1" stays as it is); a "%" before anything
// else, or a number with no argument, stays as it stands.
std::string Filled(std::string_view text, std::initializer_list<std::string_view> args);

} // namespace fazorys
