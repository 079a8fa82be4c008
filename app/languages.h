#pragma once

#include "text/catalog.h"

#include <QTranslator>

#include <string>
#include <string_view>
#include <vector>

namespace fazorys {

// The languages built into the program: "pl", its own, which needs no file,
// then the code of each language file (i18n/fazorys_CODE.ts, built in as
// Qt's .qm) in the order of their codes.
std::vector<std::string> BuiltInLanguages();

// Loads the language file of `code` into `translator`; false for Polish and
// for a code with no file.
bool LoadLanguage(QTranslator &translator, std::string_view code);

// The core's own words through `translator`; null gives Polish, the empty
// catalog.
Catalog CoreCatalog(const QTranslator *translator);

} // namespace fazorys
