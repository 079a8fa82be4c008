/*
 * Finds the language files embedded under one resource folder, loads one by its code, and copies a
 * translator's wording of the core's words into a catalog.
 */
#include "app/languages.h"

#include "text/core_words.h"

#include <QDir>
#include <QString>

namespace fazorys {
namespace {

const QString kFolder = QStringLiteral(":/i18n");
const QString kPrefix = QStringLiteral("fazorys_");

} // namespace

std::vector<std::string> BuiltInLanguages()
{
    std::vector<std::string> codes{"pl"};
    const QStringList files = QDir(kFolder).entryList({kPrefix + QStringLiteral("*.qm")}, QDir::Files, QDir::Name);
    // The 3 is the length of ".qm": "fazorys_en.qm" has 13 characters, less 8 for the prefix and
    // 3, which leaves the 2 of "en".
    for (const QString &file : files)
        codes.push_back(file.mid(kPrefix.size(), file.size() - kPrefix.size() - 3).toStdString());
    return codes;
}

bool LoadLanguage(QTranslator &translator, std::string_view code)
{
    // Returns before load, so the translator keeps whatever it held.
    if (code == "pl" || code.empty())
        return false;
    return translator.load(kPrefix + QString::fromUtf8(code.data(), static_cast<qsizetype>(code.size())), kFolder);
}

Catalog CoreCatalog(const QTranslator *translator)
{
    Catalog catalog;
    if (translator == nullptr)
        return catalog;
    for (const std::string_view source : words::kAll) {
        // translate needs a NUL-terminated string, which a string_view does not promise. A word
        // without a translation gives an empty text.
        const std::string key(source);
        catalog.Add(key, translator->translate("Fazorys", key.c_str()).toStdString());
    }
    return catalog;
}

} // namespace fazorys
