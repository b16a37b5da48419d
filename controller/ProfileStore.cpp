#include "controller/ProfileStore.h"

#include "controller/ModulesDir.h"

#include <QSettings>

ProfileStore::ProfileStore(quint8 maxProfile)
{
    for (int i = 0; i < maxProfile; ++i)
        m_profiles.append(new QSettings(profilePath(i), QSettings::IniFormat));
}

ProfileStore::~ProfileStore()
{
    qDeleteAll(m_profiles);
}

QString ProfileStore::profilePath(int index)
{
    // Profiles are 0-based in the program and 1-based in file names.
    return keyloom::modulesPath(QStringLiteral("setting/p%1.bin").arg(index + 1));
}

QSettings *ProfileStore::profile(int index) const
{
    if (index < 0 || index >= m_profiles.size())
        return nullptr;
    return m_profiles.at(index);
}
