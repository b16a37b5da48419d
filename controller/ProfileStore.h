#pragma once

#include <QString>
#include <QVariant>
#include <QtGlobal>

#include <memory>
#include <vector>

class QSettings;

// The profile files "setting/p<N>.bin", N = 1 .. maxProfile, one settings object each, and
// the factory profile "setting/pD.bin". Profile numbers are 0-based; a number outside
// 0 .. count() - 1 reaches no file.
//
// Whole-file operations never lose a profile: a replacement is written beside its target
// and renamed over it, so an unreadable source or a failed write leaves the old file as it
// was. Users of a profile's settings object look it up on every access, since import and
// reset replace the object.
class ProfileStore
{
public:
    explicit ProfileStore(quint8 maxProfile);
    ~ProfileStore();

    ProfileStore(const ProfileStore &) = delete;
    ProfileStore &operator=(const ProfileStore &) = delete;

    int count() const { return int(m_profiles.size()); }
    bool contains(int index) const { return index >= 0 && index < count(); }
    // nullptr for a number outside 0 .. count() - 1.
    QSettings *profile(int index) const;

    // Copies profile index's file, with every pending key write, to target. False (target
    // untouched) when the number is out of range, the profile has no file yet or the copy
    // cannot be written.
    bool exportTo(int index, const QString &target);
    // Makes profile index a byte-for-byte copy of source and reopens it. Pending key writes
    // go to the old file first, so none of them lands in the new content. False (profile
    // unchanged) when the number is out of range or source cannot be read or copied.
    bool importFrom(int index, const QString &source);
    // importFrom the factory profile.
    bool resetToDefault(int index);

    // The value of key in the factory profile; invalid when it or the file is missing.
    static QVariant defaultValue(const QString &key);

    static QString profilePath(int index);
    static QString defaultProfilePath();

private:
    void open(int index);

    std::vector<std::unique_ptr<QSettings>> m_profiles;
};
