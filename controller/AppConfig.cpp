/*
 * Keeps the interface's settings list in an INI file under the modules folder: entries are stored
 * as common/0, common/1 and so on, with their count in common/total, and the language is also
 * stored as a code. The language overloads translate between that code and the list position kept
 * at languageIndex. reset swaps the file for the factory copy and reopens it.
 */
#include "controller/AppConfig.h"

#include "controller/FileReplace.h"
#include "controller/Languages.h"
#include "controller/ModulesDir.h"

#include <QSettings>

namespace {
const QString totalKey = QStringLiteral("common/total");
const QString languageCodeKey = QStringLiteral("common/languageCode");

QString entryKey(int index)
{
    return QStringLiteral("common/") + QString::number(index);
}
} // namespace

AppConfig::AppConfig()
{
    open();
}

AppConfig::~AppConfig() = default;

QString AppConfig::path()
{
    return keyloom::modulesPath(QStringLiteral("setting/apConfig.bin"));
}

QString AppConfig::factoryPath()
{
    return keyloom::modulesPath(QStringLiteral("setting/apConfigD.bin"));
}

void AppConfig::open()
{
    m_settings = std::make_unique<QSettings>(path(), QSettings::IniFormat);
}

QVariantList AppConfig::load() const
{
    QVariantList values;
    // The cap keeps a damaged total from making a huge list; a missing entry reads as 0.
    const int total = qMin(m_settings->value(totalKey, 0).toInt(), maxEntries);
    for (int i = 0; i < total; ++i)
        values.append(m_settings->value(entryKey(i), 0));
    return values;
}

void AppConfig::save(const QVariantList &values)
{
    // Entries above a smaller new count stay in the file, but load never reads past total.
    m_settings->setValue(totalKey, int(values.size()));
    for (int i = 0; i < values.size(); ++i)
        m_settings->setValue(entryKey(i), values.at(i));
}

QVariantList AppConfig::load(const QVariantMap &languages) const
{
    QVariantList values = load();
    const int position = Languages::positionOf(languages, languageCode());
    // The stored code outranks the stored number, so a language list in a different order still
    // selects the same language; a negative position leaves the number as stored.
    if (position >= 0 && values.size() > languageIndex)
        values[languageIndex] = position;
    return values;
}

void AppConfig::save(const QVariantList &values, const QVariantMap &languages)
{
    save(values);
    bool isNumber = false;
    // value() gives an invalid variant past the end of the list, so a short list also counts as no
    // number and clears the code.
    const int position = values.value(languageIndex).toInt(&isNumber);
    // A position with no language behind it leaves nothing stale that would win later.
    setLanguageCode(isNumber ? Languages::codeAt(languages, position) : QString());
}

bool AppConfig::reset()
{
    const QString target = m_settings->fileName();
    // Flush and drop the old object first: a settings object that outlived the copy
    // would write its stale entries back over the factory values.
    m_settings.reset();
    const bool replaced = keyloom::replaceFileWithCopy(factoryPath(), target);
    // Reopened even when the copy failed, so m_settings is never left null for the other methods.
    open();
    return replaced;
}

QString AppConfig::languageCode() const
{
    return m_settings->value(languageCodeKey).toString();
}

void AppConfig::setLanguageCode(const QString &code)
{
    if (code.isEmpty())
        m_settings->remove(languageCodeKey);
    else
        m_settings->setValue(languageCodeKey, code);
}

QString AppConfig::name() const
{
    return m_settings->value(QStringLiteral("common/name"), QString()).toString();
}

QStringList AppConfig::productNames() const
{
    return m_settings->value(QStringLiteral("common/product_name")).toStringList();
}

QString AppConfig::fileName() const
{
    return m_settings->fileName();
}
