/*
 * Decides which language the program speaks from the preferences of a system, a browser or the
 * user. The environment's variables are first turned into an ordered list of tags, and the list is
 * then reduced to one code by comparing lowered primary subtags. Only the first tag that is not
 * empty or a C locale decides; later ones are not tried.
 */
#include "model/language.h"

#include <cctype>

namespace fazorys {
namespace {

std::string Lowered(std::string_view text)
{
    std::string lowered(text);
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF.
    for (char &c : lowered)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lowered;
}

// The language part of a tag or a locale name: "pl" of "pl-PL", "pl_PL.UTF-8"
// and "pl@euro", lowered.
std::string PrimarySubtag(std::string_view tag)
{
    // Without a separator the search gives npos, and substr then takes the whole tag.
    const std::size_t end = tag.find_first_of("-_.@");
    return Lowered(tag.substr(0, end));
}

// The C locale under any of its names: "C", "POSIX", "C.UTF-8".
bool IsCLocale(std::string_view name)
{
    const std::string primary = PrimarySubtag(name);
    return primary == "c" || primary == "posix";
}

} // namespace

Language::Language(std::string_view code)
    : m_code(Lowered(code))
{
}

Language LanguageOfPreferences(const std::vector<std::string> &preferred)
{
    return LanguageCodeOfPreferences(preferred, {"pl", "en"}) == "pl" ? Language::Polish : Language::English;
}

std::string LanguageCodeOfPreferences(const std::vector<std::string> &preferred,
                                      const std::vector<std::string> &available)
{
    for (const std::string &tag : preferred) {
        if (tag.empty() || IsCLocale(tag))
            continue;
        const std::string primary = PrimarySubtag(tag);
        if (primary == "pl")
            return "pl";
        for (const std::string &code : available) {
            if (Lowered(code) == primary)
                return Lowered(code);
        }
        // The first real preference has no words here, so the search stops: "de" before "fr" gives
        // "en" even when "fr" is available.
        return "en";
    }
    return "pl";
}

std::vector<std::string> PreferredLanguagesOfEnvironment(std::string_view language, std::string_view lcAll,
                                                         std::string_view lcMessages, std::string_view lang)
{
    const std::string_view locale = !lcAll.empty() ? lcAll : !lcMessages.empty() ? lcMessages : lang;
    if (locale.empty() || IsCLocale(locale))
        return {};
    std::vector<std::string> preferred;
    while (!language.empty()) {
        const std::size_t colon = language.find(':');
        // An empty entry is skipped: "pl::en" with the locale "de_DE" gives "pl", "en", "de_DE".
        if (colon != 0)
            preferred.emplace_back(language.substr(0, colon));
        if (colon == std::string_view::npos)
            break;
        language.remove_prefix(colon + 1);
    }
    preferred.emplace_back(locale);
    return preferred;
}

std::optional<Language> LanguageOfCode(std::string_view code)
{
    if (code.size() < 2 || code.size() > 3)
        return std::nullopt;
    for (const char c : code) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            return std::nullopt;
    }
    return Language(code);
}

std::string_view LanguageCode(const Language &language)
{
    return language.code();
}

} // namespace fazorys
