#pragma once

#include "model/language.h"

#include <cstdlib>
#include <string_view>

namespace fazorys {

// The language the process's environment asks for (LANGUAGE, LC_ALL,
// LC_MESSAGES and LANG, as the C library reads them): Polish under the C
// locale and when Polish comes first.
inline Language EnvironmentLanguage()
{
    const auto value = [](const char *name) {
        const char *text = std::getenv(name);
        return std::string_view(text ? text : "");
    };
    return LanguageOfPreferences(
        PreferredLanguagesOfEnvironment(value("LANGUAGE"), value("LC_ALL"), value("LC_MESSAGES"), value("LANG")));
}

} // namespace fazorys
