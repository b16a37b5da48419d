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

QString Languages::languagePath(const QString &code)
{
    return keyloom::modulesPath(QStringLiteral("i18n/") + filePrefix + code + QStringLiteral(".ini"));
}

QString Languages::displayName(const QString &code)
{
    // A part that is not a number counts as 0: "Default" language, no country.
    const int language = code.left(3).toInt();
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
    const QDir folder(keyloom::modulesPath(QStringLiteral("i18n")), filePrefix + QStringLiteral("*.ini"),
                      QDir::Name | QDir::IgnoreCase, QDir::AllEntries | QDir::NoDotAndDotDot);
    QVariantMap languages;
    for (const QString &entry : folder.entryList()) {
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
    keyloom::stringsVerified = language.verified();
    return language.strings;
}
