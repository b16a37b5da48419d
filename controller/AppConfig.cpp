#include "controller/AppConfig.h"

#include "controller/FileReplace.h"
#include "controller/ModulesDir.h"

#include <QSettings>

namespace {
const QString totalKey = QStringLiteral("common/total");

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
    const int total = qMin(m_settings->value(totalKey, 0).toInt(), maxEntries);
    for (int i = 0; i < total; ++i)
        values.append(m_settings->value(entryKey(i), 0));
    return values;
}

void AppConfig::save(const QVariantList &values)
{
    m_settings->setValue(totalKey, int(values.size()));
    for (int i = 0; i < values.size(); ++i)
        m_settings->setValue(entryKey(i), values.at(i));
}

bool AppConfig::reset()
{
    const QString target = m_settings->fileName();
    // Flush and drop the old object first: a settings object that outlived the copy
    // would write its stale entries back over the factory values.
    m_settings.reset();
    const bool replaced = keyloom::replaceFileWithCopy(factoryPath(), target);
    open();
    return replaced;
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
