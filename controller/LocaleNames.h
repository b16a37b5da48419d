#pragma once

#include <QString>

namespace keyloom {

// English names of Qt 4's language and country numbers, as the running Qt spells them
// (Qt 4's own name when the running Qt no longer has that enumerator); "Unknown" for a
// number outside Qt 4's enumeration.
QString languageName(int qt4Language);
QString countryName(int qt4Country);

} // namespace keyloom
