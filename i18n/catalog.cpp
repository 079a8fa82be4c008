/*
 * Lists the embedded translation catalogs by their file names, picks a language among them and
 * copies the core's words out of a translator. CatalogLanguages scans the resource folder,
 * SpokenLanguages puts Polish in front of that result, and both the membership test and the choice
 * by preference work from the combined list. Nothing is cached, so each query reads the folder
 * again.
 */
#include "i18n/catalog.h"

#include "text/core_words.h"

#include <algorithm>

#include <QCoreApplication>
#include <QDir>
#include <QString>
#include <QTranslator>

namespace fazorys {

namespace {

const QString kFolder = QStringLiteral(":/i18n");

QString CatalogPath(const Language &language)
{
    const std::string_view code = LanguageCode(language);
    return kFolder + QStringLiteral("/fazorys_") +
        QString::fromLatin1(code.data(), static_cast<qsizetype>(code.size())) + QStringLiteral(".qm");
}

} // namespace

std::vector<Language> CatalogLanguages()
{
    std::vector<Language> languages;
    const QStringList files = QDir(kFolder).entryList({QStringLiteral("fazorys_*.qm")}, QDir::Files, QDir::Name);
    for (const QString &file : files) {
        // Cuts the code out between the 8 characters of "fazorys_" and the 3 of ".qm":
        // "fazorys_en.qm" has 13 characters, which leaves 2, "en".
        const QByteArray code = file.mid(8, file.size() - 8 - 3).toLatin1();
        const auto language = LanguageOfCode(std::string_view(code.constData(), static_cast<std::size_t>(code.size())));
        // A file whose code is not recognised is passed over. Polish is left out because
        // SpokenLanguages adds it itself and would otherwise list it twice.
        if (language && *language != Language::Polish)
            languages.push_back(*language);
    }
    return languages;
}

bool LoadCatalog(QTranslator &translator, const Language &language)
{
    if (language == Language::Polish)
        return false;
    return translator.load(CatalogPath(language));
}

std::vector<Language> SpokenLanguages()
{
    std::vector<Language> languages{Language::Polish};
    for (const Language &language : CatalogLanguages())
        languages.push_back(language);
    return languages;
}

bool Speaks(const Language &language)
{
    const std::vector<Language> spoken = SpokenLanguages();
    return std::find(spoken.begin(), spoken.end(), language) != spoken.end();
}

Language SpokenLanguageOfPreferences(const std::vector<std::string> &preferred)
{
    std::vector<std::string> codes;
    for (const Language &language : SpokenLanguages())
        codes.push_back(language.code());
    return Language(LanguageCodeOfPreferences(preferred, codes));
}

Catalog InstalledCoreCatalog()
{
    Catalog catalog;
    for (const std::string_view source : words::kAll) {
        const std::string key(source);
        // Qt gives back the source text itself where no installed translator knows the word.
        catalog.Add(key, QCoreApplication::translate(kCatalogContext, key.c_str()).toStdString());
    }
    return catalog;
}

Catalog CoreCatalog(const QTranslator *translator)
{
    Catalog catalog;
    if (translator == nullptr)
        return catalog;
    for (const std::string_view source : words::kAll) {
        const std::string key(source);
        // Unlike the application-wide lookup, a translator asked directly gives an empty string
        // for a word it lacks.
        catalog.Add(key, translator->translate(kCatalogContext, key.c_str()).toStdString());
    }
    return catalog;
}

} // namespace fazorys
