#pragma once

#include <QSettings>

namespace fazorys {

// The settings file the window remembers its choices in from one run to the
// next (the page's address in links, the language).
inline QSettings UserSettings()
{
    return QSettings(QStringLiteral("Fazorys"), QStringLiteral("Fazorys"));
}

} // namespace fazorys
