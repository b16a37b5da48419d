#pragma once

#include <QString>

struct ControllerState;

namespace keyloom {

// What the frame tells about the keyboard after a device check, so that nobody takes a
// window that only stores settings for one that sends them.
enum class KeyboardStatus {
    NotConnected = 0,
    NoAccess = 1, // its node exists but cannot be opened: the udev rule is missing
    Connected = 2,
};

KeyboardStatus keyboardStatus(const ControllerState &state);
// In the loaded language ([keyboard] of the language file), English where it has none;
// the connected text carries the firmware version.
QString keyboardStatusText(KeyboardStatus status, const ControllerState &state);

} // namespace keyloom
