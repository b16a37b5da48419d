/*
 * Builds the shared controller state and looks up the current profile's settings object on demand.
 */
#include "controller/ControllerState.h"

#include "controller/HardwareLimits.h"
#include "controller/ModulesDir.h"
#include "controller/WidgetPrompts.h"

ControllerState::ControllerState()
    : prompts(std::make_unique<WidgetPrompts>())
{
    const HardwareLimits limits =
        HardwareLimits::read(keyloom::modulesPath(QStringLiteral("setting/HWDef.bin")));
    kbLayoutType = limits.kbLayoutType;
    maxMacro = limits.maxMacro;
    maxProfile = limits.maxProfile;

    apConfig = std::make_unique<AppConfig>();
    // Comes after the limits are read: the profile store is sized by maxProfile from the hardware
    // definition.
    profileSettings = std::make_unique<ProfileStore>(maxProfile);
}

QSettings *ControllerState::currentProfileSettings() const
{
    return profileSettings ? profileSettings->profile(currentProfile) : nullptr;
}
