#pragma once

#include "model/language.h"
#include "text/catalog.h"

#include <string>
#include <vector>

class QTranslator;

namespace fazorys {

// The one context of every message in the catalogs: the window's and the
// command line's texts alike.
inline constexpr const char *kCatalogContext = "Fazorys";

// The languages whose catalog is embedded (:/i18n/fazorys_CODE.qm), in the
// order of their codes; Polish, the sources' language, has none.
std::vector<Language> CatalogLanguages();

// Loads the embedded catalog of `language` into `translator`; false for
// Polish and for a language without one.
bool LoadCatalog(QTranslator &translator, const Language &language);

// Polish and every language with an embedded catalog: the languages the
// window and the command line speak.
std::vector<Language> SpokenLanguages();

// Whether the program speaks `language`.
bool Speaks(const Language &language);

// The language in force for a list of preferred languages among those the
// program speaks (LanguageCodeOfPreferences): a new catalog is chosen for a
// user who prefers its language.
Language SpokenLanguageOfPreferences(const std::vector<std::string> &preferred);

// The core's own words (text/core_words.h) through `translator`; null gives
// Polish, the empty catalog.
Catalog CoreCatalog(const QTranslator *translator);

// The core's own words through the translators the application has
// installed (the window's language in force).
Catalog InstalledCoreCatalog();

} // namespace fazorys
