#pragma once

#include <QList>
#include <QtGlobal>

class QSettings;

// The profile files "setting/p<N>.bin", N = 1 .. maxProfile, one settings object each.
class ProfileStore
{
public:
    explicit ProfileStore(quint8 maxProfile);
    ~ProfileStore();

    ProfileStore(const ProfileStore &) = delete;
    ProfileStore &operator=(const ProfileStore &) = delete;

    int count() const { return int(m_profiles.size()); }
    // nullptr for a number outside 0 .. count() - 1.
    QSettings *profile(int index) const;

    static QString profilePath(int index);

private:
    QList<QSettings *> m_profiles;
};
