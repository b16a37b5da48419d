#pragma once

#include <QDir>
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
    // The file of the language: "i18n/lang_<code>.ini", or the file listed under that code
    // whose name differs only in case ("LANG_031225.INI"), as chkLanguages lists regardless
    // of case.
    static QString languagePath(const QString &code);

    // The position of a code among the installed languages' codes (the map's order), -1
    // when it is not installed; and the code at a position, "" when there is none.
    static int positionOf(const QVariantMap &languages, const QString &code);
    static QString codeAt(const QVariantMap &languages, int position);

private:
    // "i18n/lang_*.ini", matched and sorted regardless of case.
    static QDir folder();

    ControllerState &m_state;
};
