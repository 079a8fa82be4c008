#pragma once

#include "i18n/catalog.h"

#include <QCoreApplication>
#include <QString>

#include <string>
#include <string_view>

namespace fazorys {

// The core keeps its texts in UTF-8.
inline QString FromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A text of the program in the language in force: its Polish words (the
// catalog's source, UTF-8) as the installed catalog gives them, or as they
// are where none is installed or it has no entry. One context serves the
// window, the command line and the page.
inline QString Tr(const char *polish)
{
    return QCoreApplication::translate(kCatalogContext, polish);
}

// The same for a text the core made (an error's message): UTF-8 in and
// out, and a text the catalog has no entry for kept byte for byte (it may
// hold a user's bytes that are not UTF-8).
inline std::string TrUtf8(const std::string &polish)
{
    const QString translated = QCoreApplication::translate(kCatalogContext, polish.c_str());
    return translated == QString::fromUtf8(polish.data(), static_cast<qsizetype>(polish.size()))
        ? polish
        : translated.toStdString();
}

} // namespace fazorys
