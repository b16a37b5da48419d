/*
 * Maps the device link's presence report for its current device onto the frame's three states, and
 * picks the matching text, preferring the loaded language's strings over built-in English.
 */
#include "controller/KeyboardStatus.h"

#include "controller/ControllerState.h"
#include "controller/DeviceSettings.h"
#include "device/Hid_Thread.h"

namespace keyloom {

KeyboardStatus keyboardStatus(const ControllerState &state)
{
    Hid_Thread *link = state.deviceLink;
    if (!link)
        return KeyboardStatus::NotConnected;
    // Without a link, or when the switch breaks out for Absent, the result is NotConnected.
    switch (link->presence(link->currentDevice())) {
    case Hid_Thread::Presence::Present:
        return KeyboardStatus::Connected;
    case Hid_Thread::Presence::NoAccess:
        return KeyboardStatus::NoAccess;
    case Hid_Thread::Presence::Absent:
        break;
    }
    return KeyboardStatus::NotConnected;
}

QString keyboardStatusText(KeyboardStatus status, const ControllerState &state)
{
    // The order of the language file's [keyboard] texts: connected, absent, noAccess.
    static const QString english[] = {
        QStringLiteral("KEYBOARD CONNECTED · FIRMWARE %1"),
        QStringLiteral("NO KEYBOARD CONNECTED · SETTINGS ARE STORED, NOT SENT"),
        QStringLiteral("KEYBOARD FOUND BUT NOT ACCESSIBLE · INSTALL THE UDEV RULE (SUDO CMAKE --INSTALL), "
                       "THEN RE-PLUG THE KEYBOARD OR RUN SUDO UDEVADM TRIGGER"),
    };
    // The status picks the index into the [keyboard] texts: Connected 0, NotConnected 1, NoAccess
    // 2; an empty or absent language string falls back to the English text at that index.
    const int index = status == KeyboardStatus::Connected ? 0 : status == KeyboardStatus::NotConnected ? 1 : 2;
    QString text = state.keyboardStrings.value(index);
    if (text.isEmpty())
        text = english[index];
    if (status == KeyboardStatus::Connected)
        text = text.arg(DeviceSettings::versionText(state.firmwareVersion));
    return text;
}

} // namespace keyloom
