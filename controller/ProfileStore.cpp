#include "controller/ProfileStore.h"

#include "controller/FileReplace.h"
#include "controller/ModulesDir.h"

#include <QFileInfo>
#include <QSettings>

ProfileStore::ProfileStore(quint8 maxProfile)
{
    m_profiles.resize(maxProfile);
    for (int i = 0; i < maxProfile; ++i)
        open(i);
}

ProfileStore::~ProfileStore() = default;

QString ProfileStore::profilePath(int index)
{
    // Profiles are 0-based in the program and 1-based in file names.
    return keyloom::modulesPath(QStringLiteral("setting/p%1.bin").arg(index + 1));
}

QString ProfileStore::defaultProfilePath()
{
    return keyloom::modulesPath(QStringLiteral("setting/pD.bin"));
}

void ProfileStore::open(int index)
{
    m_profiles[index] = std::make_unique<QSettings>(profilePath(index), QSettings::IniFormat);
}

QSettings *ProfileStore::profile(int index) const
{
    return contains(index) ? m_profiles.at(index).get() : nullptr;
}

bool ProfileStore::exportTo(int index, const QString &target)
{
    if (!contains(index) || target.isEmpty())
        return false;
    QSettings *settings = m_profiles.at(index).get();
    // The file is what gets copied: bring it up to date with what the pages have written.
    settings->sync();
    if (!QFileInfo::exists(settings->fileName()))
        return false;
    return keyloom::replaceFileWithCopy(settings->fileName(), target);
}

bool ProfileStore::importFrom(int index, const QString &source)
{
    if (!contains(index))
        return false;
    const QString target = m_profiles.at(index)->fileName();
    // Destroying the object flushes its pending writes into the old file now; an object that
    // outlived the copy would write them over the new content.
    m_profiles[index].reset();
    const bool replaced = keyloom::replaceFileWithCopy(source, target);
    open(index);
    return replaced;
}

bool ProfileStore::resetToDefault(int index)
{
    return importFrom(index, defaultProfilePath());
}

QVariant ProfileStore::defaultValue(const QString &key)
{
    const QSettings defaults(defaultProfilePath(), QSettings::IniFormat);
    return defaults.value(key);
}
