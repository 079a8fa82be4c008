#pragma once

#include <QLocale>

#include <string>

namespace fazorys {

// The decimal separator of the user's locale as UTF-8: its first character,
// or "." when the locale gives none. The only place the program reads it.
inline std::string SystemDecimalSeparator()
{
    const QString point = QLocale::system().decimalPoint();
    if (point.isEmpty())
        return ".";
    const int length = point.at(0).isHighSurrogate() && point.size() > 1 ? 2 : 1;
    return point.left(length).toStdString();
}

} // namespace fazorys
