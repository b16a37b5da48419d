/*
 * Lists the installed language files and loads one into ControllerState. chkLanguages builds a
 * display-name-to-code map from the folder listing, and positionOf and codeAt walk that map in key
 * order. getGlobalStrings reads the file found by languagePath, copies its message, keyboard and
 * capture texts into the shared state and sets the global stringsVerified flag from the file's
 * check.
 */
#include "controller/Languages.h"

#include "controller/ControllerState.h"
#include "controller/LanguageFile.h"
#include "controller/LocaleNames.h"
#include "controller/ModulesDir.h"
#include "controller/StringsVerified.h"

#include <QDir>

namespace {
const QString filePrefix = QStringLiteral("lang_");

bool onlyDigits(const QString &code)
{
    return std::all_of(code.begin(), code.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}
} // namespace

Languages::Languages(ControllerState &state)
    : m_state(state)
{
}

QDir Languages::folder()
{
    return QDir(keyloom::modulesPath(QStringLiteral("i18n")), filePrefix + QStringLiteral("*.ini"),
                QDir::Name | QDir::IgnoreCase, QDir::AllEntries | QDir::NoDotAndDotDot);
}

QString Languages::languagePath(const QString &code)
{
    const QString name = filePrefix + code + QStringLiteral(".ini");
    const QDir languages = folder();
    // The exact name is tried first and the listing is scanned only when it is missing; with no
    // match the exact path is still returned and reads as an empty file.
    if (languages.exists(name))
        return languages.filePath(name);
    // Listed regardless of case, so opened regardless of case: otherwise the chosen
    // language would read as missing and fail its check.
    for (const QString &entry : languages.entryList()) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return languages.filePath(entry);
    }
    return languages.filePath(name);
}

int Languages::positionOf(const QVariantMap &languages, const QString &code)
{
    if (code.isEmpty())
        return -1;
    int position = 0;
    // A QVariantMap is iterated in key order, so the position counts display names alphabetically;
    // when codes repeat, the first one wins.
    for (const QVariant &installed : languages) {
        if (installed.toString() == code)
            return position;
        ++position;
    }
    return -1;
}

QString Languages::codeAt(const QVariantMap &languages, int position)
{
    if (position < 0 || position >= languages.size())
        return QString();
    return std::next(languages.cbegin(), position).value().toString();
}

QString Languages::displayName(const QString &code)
{
    // A part that is not a number counts as 0: "Default" language, no country.
    const int language = code.left(3).toInt();
    // For "031225" the language is 31 and the country 225; a code of three characters leaves the
    // country 0, so no bracket is added.
    const int country = code.mid(3, 3).toInt();
    QString name = keyloom::languageName(language).toUpper();
    if (country == 44)
        name += QStringLiteral(" (Simp)");
    else if (country == 208)
        name += QStringLiteral(" (Trad)");
    else if (country != 0)
        name += QStringLiteral(" (") + keyloom::countryName(country).toUpper() + QLatin1Char(')');
    return name;
}

QVariantMap Languages::chkLanguages() const
{
    QVariantMap languages;
    for (const QString &entry : folder().entryList()) {
        // Six characters after the prefix form the code, so "lang_031225.ini" gives "031225",
        // while a shorter name like "lang_0312.ini" gives "0312.i".
        const QString code = entry.mid(filePrefix.size(), 6);
        languages.insert(displayName(code), code);
    }
    return languages;
}

QStringList Languages::getGlobalStrings(const QString &langCode)
{
    // The code becomes part of a path: nothing but digits may reach it.
    if (!onlyDigits(langCode)) {
        keyloom::stringsVerified = false;
        return {};
    }
    const LanguageFile language = LanguageFile::read(languagePath(langCode));
    m_state.messageStrings = language.messages;
    m_state.keyboardStrings = language.keyboardTexts;
    m_state.captureUnavailableText = language.captureUnavailable;
    keyloom::stringsVerified = language.verified();
    return language.strings;
}
