/*
 * Looks up translations, giving back the source where none is stored, and fills numbered places in
 * texts.
 */
#include "text/catalog.h"

#include <vector>

namespace fazorys {

void Catalog::Add(std::string source, std::string translation)
{
    if (!translation.empty())
        m_words.insert_or_assign(std::move(source), std::move(translation));
}

std::string_view Catalog::Word(std::string_view source) const
{
    const auto at = m_words.find(source);
    // The view points into the map or at the caller's text and must not outlive it.
    return at == m_words.end() ? source : std::string_view(at->second);
}

std::string Filled(std::string_view text, std::initializer_list<std::string_view> args)
{
    const std::vector<std::string_view> values(args);
    std::string filled;
    filled.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
            const auto n = static_cast<std::size_t>(text[i + 1] - '1');
            // With two arguments, "%3" gives n = 2 and falls through: "%" is copied now, "3" on
            // the next pass.
            if (n < values.size()) {
                filled += values[n];
                ++i;
                continue;
            }
        }
        filled += text[i];
    }
    return filled;
}

} // namespace fazorys
