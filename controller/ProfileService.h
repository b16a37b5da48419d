#pragma once

#include <QVariant>
#include <QVariantList>

struct ControllerState;
class QSettings;
class QWidget;

// The profile menu's whole-file operations and the profile reads of the key-assignment
// and lighting pages, over the controller's profile store. The dialogs go through the
// state's prompts, parented to dialogParent.
class ProfileService
{
public:
    explicit ProfileService(ControllerState &state, QWidget *dialogParent = nullptr);

    static const QString fileFilter;

    // Export profile to a file the user picks. Returns whether a file was written.
    bool saveProfile(int profile);
    // Import a file the user picks as profile. Returns whether the profile was replaced.
    // A replaced current profile is sent to the keyboard whole.
    bool loadProfile(int profile);
    // Replace profile with the factory profile. Returns whether it was replaced; a replaced
    // current profile is sent to the keyboard whole.
    bool resetProfile(int profile);

    QVariant loadDefaultProfile(const QString &key) const;
    // The stored [low, high] of a key-matrix position in the current profile (texts), or
    // an empty list.
    QVariantList getKeydefine(const QVariant &matrixId) const;

private:
    bool sendIfCurrent(int profile, bool replaced);

    ControllerState &m_state;
    QWidget *m_dialogParent;
};
