/*
 * Carries out the profile menu's export, import and reset on the controller state's profile store,
 * asking for file names through the state's prompts with the desktop as the starting folder. When
 * an import or reset replaces the current profile, the keyboard is sent the new settings. Also
 * reads factory default values and the current profile's stored key definitions.
 */
#include "controller/ProfileService.h"

#include "controller/ControllerState.h"
#include "controller/DeviceSettings.h"
#include "controller/FileSuffix.h"
#include "controller/ProfileKeys.h"
#include "controller/ProfileStore.h"

#include <QSettings>
#include <QStandardPaths>

const QString ProfileService::fileFilter = QStringLiteral("Profile(*.pf)");

namespace {
QString desktop()
{
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}
} // namespace

ProfileService::ProfileService(ControllerState &state, QWidget *dialogParent)
    : m_state(state)
    , m_dialogParent(dialogParent)
{
}

bool ProfileService::saveProfile(int profile)
{
    // No dialog for a profile that does not exist: nothing could be exported.
    if (!m_state.profileSettings->contains(profile))
        return false;
    const QString target =
        m_state.prompts->saveFileName(m_dialogParent, QStringLiteral("Save File"), desktop(), fileFilter);
    // An empty name from the prompt means no file was chosen, and nothing is written.
    if (target.isEmpty())
        return false;
    return m_state.profileSettings->exportTo(profile, keyloom::withFilterSuffix(target, fileFilter));
}

bool ProfileService::loadProfile(int profile)
{
    if (!m_state.profileSettings->contains(profile))
        return false;
    const QString source =
        m_state.prompts->openFileName(m_dialogParent, QStringLiteral("Open File"), desktop(), fileFilter);
    if (source.isEmpty())
        return false;
    // A failed import leaves both the profile file and the keyboard as they were.
    return sendIfCurrent(profile, m_state.profileSettings->importFrom(profile, source));
}

bool ProfileService::resetProfile(int profile)
{
    return sendIfCurrent(profile, m_state.profileSettings->resetToDefault(profile));
}

bool ProfileService::sendIfCurrent(int profile, bool replaced)
{
    // The keyboard holds the current profile's settings too: they follow the new file.
    // Reading the keyboard back instead would overwrite the file with the old settings.
    if (replaced && profile == m_state.currentProfile)
        DeviceSettings(m_state).applyProfile(profile);
    return replaced;
}

QVariant ProfileService::loadDefaultProfile(const QString &key) const
{
    return ProfileStore::defaultValue(key);
}

QVariantList ProfileService::getKeydefine(const QVariant &matrixId) const
{
    const QSettings *current = m_state.currentProfileSettings();
    // With no current profile's settings there is nothing to read, and the caller gets an empty
    // list.
    if (!current)
        return {};
    using namespace keyloom;
    // The key combines the keyboard's layout type and the position's text: layout 2 and position
    // 17 read "keydefine2/17".
    return profileKeys::listValue(current->value(profileKeys::keydefine(m_state.kbLayoutType, matrixId.toString())));
}
