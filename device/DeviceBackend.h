#pragma once

// Which keyboard the device link talks to, chosen once per process.
//
//   keyloom::DeviceOptions device;
//   if (!keyloom::DeviceOptions::take(arguments, device, error)     // strips the two options
//       || !keyloom::selectDeviceBackend(device, error)) { ...report error... }
//   Hid_Thread link;                                               // uses the selection
//
// DeviceOptions::take removes "--virtual-keyboard[=STATEFILE]" and "--wire-log FILE" (also
// "--wire-log=FILE") from an argument list, so the program and keyloomctl parse the rest
// with their own parsers and share these two. selectDeviceBackend installs the process-wide
// backend: the VirtualKeyboard (loading and saving STATEFILE when given) or hidapi, with
// every report written to the wire log file when one is named. Without a selection the
// real keyboard is used. Every Hid_Thread takes deviceBackend() when it is constructed.
// Tests install their own VirtualKeyboard with setDeviceBackend before building a link.

#include <QString>
#include <QStringList>

#include <memory>

class HidBackend;
class VirtualKeyboard;

namespace keyloom {

struct DeviceOptions
{
    bool virtualKeyboard = false;
    QString stateFile;   // with virtualKeyboard: its state is loaded from and saved here
    QString wireLogFile; // every report, one JSON object per line

    static bool take(QStringList &arguments, DeviceOptions &options, QString &error);
    // Lines for a --help text.
    static QString helpText();
};

// False (with error) when the wire log file cannot be opened.
bool selectDeviceBackend(const DeviceOptions &options, QString &error);

// Installs a backend directly; nullptr returns to the default (the real keyboard).
void setDeviceBackend(std::shared_ptr<HidBackend> backend);

std::shared_ptr<HidBackend> deviceBackend();

// The selected VirtualKeyboard, or nullptr when the link talks to the real keyboard.
std::shared_ptr<VirtualKeyboard> virtualKeyboard();

} // namespace keyloom
