#pragma once

#include "controller/AppConfig.h"
#include "controller/DeviceLinkRef.h"
#include "controller/ProfileStore.h"
#include "controller/UserPrompts.h"

#include <QMap>
#include <QStringList>

#include <memory>

class QSettings;

// What the controller's services share: the limits from the hardware definition, the
// current profile and layout, the loaded messages and key names, the settings files,
// the device link and the prompts. myQQuickView owns one; keyloomctl and tests build
// their own without any window.
struct ControllerState
{
    // Reads the limits from "setting/HWDef.bin" and opens apConfig and the profiles.
    ControllerState();

    // The settings object of profile currentProfile; nullptr when there is none. Import and
    // reset replace profile objects: look it up on every access, never keep it.
    QSettings *currentProfileSettings() const;

    DeviceLinkRef deviceLink;
    bool audioEnabled = true;
    quint8 currentProfile = 0;
    // The keyboard's firmware version from the last device check; 0: none answered.
    quint16 firmwareVersion = 0;
    QStringList messageStrings;
    QStringList keyboardStrings; // the keyboard state's texts of the loaded language
    QString captureUnavailableText; // the loaded language's, empty without one
    quint8 kbLayoutType = 0;
    quint8 maxMacro = 0;
    quint8 maxProfile = 0;
    QMap<QString, quint8> keyNameMap;

    std::unique_ptr<AppConfig> apConfig;
    std::unique_ptr<ProfileStore> profileSettings;
    std::unique_ptr<UserPrompts> prompts;
};
