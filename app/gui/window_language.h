#pragma once

#include "model/language.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace fazorys {

// The language the window speaks. A choice the user made wins and is
// remembered in the settings file (key "language": "pl" or "en"); without
// one, the system's preferred languages decide by the core's rule
// (LanguageOfPreferences): Polish when the first is Polish or when there is
// none (the C or POSIX locale), English otherwise.

// The rule on a list of preferred languages as QLocale::uiLanguages() gives
// them ("en-US", "pl-PL", "C").
Language LanguageOfUiLanguages(const QStringList &uiLanguages);

// The system's choice: QLocale::uiLanguages(), and Polish under the C locale
// of the environment, as the command line decides (Qt reads LANGUAGE even
// under LC_ALL=C, the C library does not).
Language SystemWindowLanguage();

// The user's remembered choice, if any (an unknown word is none).
std::optional<Language> RememberedLanguage();
void RememberLanguage(const Language &language);

// The language a window starts in: the remembered choice, else the system's.
Language StartWindowLanguage();

// Puts `language` in force for the whole program: our catalog for it (none
// for Polish) and Qt's own dialogs' catalog (qtbase_pl for Polish, none for
// English). Every widget then gets QEvent::LanguageChange from the event loop.
void SetWindowLanguage(const Language &language);
// The language put in force last (Polish before any).
Language WindowLanguage();
// Removes every catalog SetWindowLanguage installed, Qt's too: the program
// as it is before any language was put in force (tests).
void ClearWindowLanguage();

// One radio item of the diagram's menu per language: Polish's "Język:
// polski", then for each embedded catalog its translation of those words
// ("Language: English"). Each is named in its own language whatever the
// language in force.
struct LanguageItem
{
    Language language;
    QString text;
};
std::vector<LanguageItem> LanguageItems();

} // namespace fazorys
