#pragma once

#include "model/language.h"

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace fazorys {

// The preferred languages the process's environment gives (LANGUAGE, LC_ALL,
// LC_MESSAGES and LANG, as the C library reads them): none under the C locale.
inline std::vector<std::string> EnvironmentPreferences()
{
    const auto value = [](const char *name) {
        const char *text = std::getenv(name);
        return std::string_view(text ? text : "");
    };
    return PreferredLanguagesOfEnvironment(value("LANGUAGE"), value("LC_ALL"), value("LC_MESSAGES"), value("LANG"));
}

} // namespace fazorys
