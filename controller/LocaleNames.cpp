/*
 * Maps Qt 4 language and country numbers to English names through Qt 4 lookup tables. Each table
 * entry's enumerator name is looked up in the running Qt's QLocale enum, whose toString name is
 * preferred, falling back to the table's own name when the enumerator is gone or names nothing.
 */
#include "controller/LocaleNames.h"

#include "controller/Qt4LocaleTables.h"

#include <QLocale>
#include <QMetaEnum>

namespace keyloom {

namespace {
template<typename Enum>
QString nameOf(const Qt4LocaleEntry *table, int count, int number, QString (*toString)(Enum))
{
    // Numbers outside the table give "Unknown" rather than reading past it.
    if (number < 0 || number >= count)
        return QStringLiteral("Unknown");
    bool known = false;
    // Matched by enumerator name, not by number, since the running Qt's numbering need not equal
    // Qt 4's.
    const int value = QMetaEnum::fromType<Enum>().keyToValue(table[number].enumName, &known);
    if (known) {
        const QString name = toString(Enum(value));
        if (!name.isEmpty())
            return name;
    }
    return QString::fromLatin1(table[number].name);
}
} // namespace

QString languageName(int qt4Language)
{
    return nameOf<QLocale::Language>(qt4Languages, qt4LanguageCount, qt4Language, &QLocale::languageToString);
}

QString countryName(int qt4Country)
{
    return nameOf<QLocale::Country>(qt4Countries, qt4CountryCount, qt4Country, &QLocale::countryToString);
}

} // namespace keyloom
