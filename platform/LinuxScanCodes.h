#pragma once

#include <QtGlobal>

namespace llhook {

// The PC scan code (set 1) and extended (E0) flag that a key produces, as a low-level key
// hook sees it. scan 0: the key has no PC scan code here.
struct PcScanCode
{
    quint16 scan = 0;
    bool extended = false;
};

// Linux input key code (KEY_*) to the PC scan code of the same key. Two keys depend on
// the modifiers held, as on a PC keyboard: Pause with Ctrl is the Break code (0x46, E0),
// Print Screen with Alt is the SysRq code (0x54).
PcScanCode linuxKeyToScanCode(unsigned linuxKey, bool ctrlDown, bool altDown);

} // namespace llhook
