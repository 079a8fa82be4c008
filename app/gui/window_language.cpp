/*
 * Picks the window's language, remembers it between runs and switches the installed translators.
 * At start a remembered choice goes before the system's preference. Polish is the language of the
 * source texts, so it needs only Qt's own Polish catalog, while another language loads the
 * program's catalog; thus at most one of the two translator pointers is set. The translators are
 * children of the application object, which must exist before a language is set.
 */
#include "app/gui/window_language.h"

#include "app/gui/user_settings.h"
#include "i18n/catalog.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

#include <cstdlib>
#include <string>

namespace fazorys {

namespace {

const QString kLanguageKey = QStringLiteral("language");
// The source of the language items' words, in every catalog.
constexpr const char *kLanguageItemSource = "Język: polski";

Language g_language{"pl"};
// Owned by the application: gone with it.
QPointer<QTranslator> g_catalog;
QPointer<QTranslator> g_qtCatalog;

// Deleting the translator clears the QPointer by itself, so the global passed in reads as empty
// afterwards and a second call does nothing.
void Remove(QPointer<QTranslator> &translator)
{
    if (!translator)
        return;
    QCoreApplication::removeTranslator(translator);
    delete translator.data();
}

// The environment names the C or POSIX locale for messages (or none), where
// the environment is what names the locale.
bool EnvironmentIsCLocale()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN) && !defined(Q_OS_ANDROID)
    // getenv gives null for an unset variable, which may not go into a string_view; unset and
    // empty therefore read alike.
    const auto value = [](const char *name) {
        const char *text = std::getenv(name);
        return std::string_view(text ? text : "");
    };
    return PreferredLanguagesOfEnvironment("", value("LC_ALL"), value("LC_MESSAGES"), value("LANG")).empty();
#else
    return false;
#endif
}

} // namespace

Language LanguageOfUiLanguages(const QStringList &uiLanguages)
{
    std::vector<std::string> preferred;
    preferred.reserve(static_cast<std::size_t>(uiLanguages.size()));
    for (const QString &tag : uiLanguages)
        preferred.push_back(tag.toStdString());
    return SpokenLanguageOfPreferences(preferred);
}

Language SystemWindowLanguage()
{
    // Asked before QLocale, so that an environment naming no language gives Polish whatever
    // QLocale would report.
    if (EnvironmentIsCLocale())
        return Language::Polish;
    return LanguageOfUiLanguages(QLocale::system().uiLanguages());
}

std::optional<Language> RememberedLanguage()
{
    // The view below points into these bytes, so they need a named variable that lives through the
    // call.
    const QByteArray code = UserSettings().value(kLanguageKey).toString().toLatin1();
    const auto language = LanguageOfCode(std::string_view(code.constData(), static_cast<std::size_t>(code.size())));
    // A choice of a language whose file this build has not is no choice.
    if (!language || !Speaks(*language))
        return std::nullopt;
    return language;
}

void RememberLanguage(const Language &language)
{
    const std::string_view code = LanguageCode(language);
    // The temporary QSettings writes its change out when it is destroyed at the end of the
    // statement.
    UserSettings().setValue(kLanguageKey, QString::fromLatin1(code.data(), static_cast<qsizetype>(code.size())));
}

Language StartWindowLanguage()
{
    // The argument of value_or is evaluated in any case, so the system's language is worked out
    // even when a choice is remembered.
    return RememberedLanguage().value_or(SystemWindowLanguage());
}

void SetWindowLanguage(const Language &language)
{
    // The language is Polish before anything is installed, so comparing languages alone would skip
    // a first call with Polish and leave Qt's dialogs untranslated. While neither translator is
    // installed, a call goes through.
    const bool first = !g_catalog && !g_qtCatalog;
    if (language == g_language && !first)
        return;
    Remove(g_catalog);
    Remove(g_qtCatalog);
    // Set before the install below, whose LanguageChange event may lead to code that asks for the
    // current language.
    g_language = language;
    if (language == Language::Polish) {
        // Qt's own dialogs and boxes (file dialogs, the page address's
        // buttons, the text boxes' menus) in Polish.
        auto *qt = new QTranslator(QCoreApplication::instance());
        if (qt->load(QStringLiteral("qtbase_pl"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            QCoreApplication::installTranslator(qt);
            g_qtCatalog = qt;
        } else {
            delete qt;
        }
        return;
    }
    auto *catalog = new QTranslator(QCoreApplication::instance());
    // If the catalog does not load, nothing is installed and Tr falls back to the Polish source
    // texts.
    if (LoadCatalog(*catalog, language)) {
        QCoreApplication::installTranslator(catalog);
        g_catalog = catalog;
    } else {
        delete catalog;
    }
}

Language WindowLanguage()
{
    return g_language;
}

void ClearWindowLanguage()
{
    // Back to the starting state: with both pointers empty, the next SetWindowLanguage counts as a
    // first call, even for Polish.
    Remove(g_catalog);
    Remove(g_qtCatalog);
    g_language = Language::Polish;
}

std::vector<LanguageItem> LanguageItems()
{
    std::vector<LanguageItem> items{{Language::Polish, QString::fromUtf8(kLanguageItemSource)}};
    for (const Language &language : CatalogLanguages()) {
        // A local translator that is never installed: each catalog is asked for its own wording
        // without touching the language in force.
        QTranslator catalog;
        if (!LoadCatalog(catalog, language))
            continue;
        const QString text = catalog.translate(kCatalogContext, kLanguageItemSource);
        // A catalog with no entry for the item's words gives an empty text, and its language is
        // left out of the list.
        if (!text.isEmpty())
            items.push_back({language, text});
    }
    return items;
}

} // namespace fazorys
