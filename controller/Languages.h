#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

struct ControllerState;

// The installed interface languages ("i18n/lang_LLLCCC.ini", LLL and CCC being Qt 4's
// language and country numbers) and the loading of one of them, which also decides
// whether keyboard transfers may run (keyloom::stringsVerified).
class Languages
{
public:
    explicit Languages(ControllerState &state);

    // Display name ("ENGLISH", "CHINESE (Simp)", "ENGLISH (UNITED STATES)") -> code, in
    // the display names' order; a later file replaces an earlier one of the same name.
    QVariantMap chkLanguages() const;
    // [font family, string 1, ..., string N] of the language; sets messageStrings and
    // stringsVerified. A code with anything but digits is refused: empty list, nothing
    // opened, stringsVerified false.
    QStringList getGlobalStrings(const QString &langCode);

    static QString displayName(const QString &code);
    static QString languagePath(const QString &code);

private:
    ControllerState &m_state;
};
