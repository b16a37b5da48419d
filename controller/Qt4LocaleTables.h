#pragma once

namespace keyloom {

// One Qt 4 locale enumerator: its name in the enumeration and Qt 4's English name.
struct Qt4LocaleEntry
{
    const char *enumName;
    const char *name;
};

extern const Qt4LocaleEntry qt4Languages[];
extern const int qt4LanguageCount;
extern const Qt4LocaleEntry qt4Countries[];
extern const int qt4CountryCount;

} // namespace keyloom
