#include "platform/LinuxEventShaper.h"

#include "platform/LinuxScanCodes.h"
#include "platform/LowLevelHooks.h"

#include <linux/input-event-codes.h>

namespace llhook {

namespace {
constexpr unsigned leftCtrl = 1, rightCtrl = 2, leftAlt = 4, rightAlt = 8;

unsigned modifierBit(unsigned linuxKey)
{
    switch (linuxKey) {
    case KEY_LEFTCTRL: return leftCtrl;
    case KEY_RIGHTCTRL: return rightCtrl;
    case KEY_LEFTALT: return leftAlt;
    case KEY_RIGHTALT: return rightAlt;
    default: return 0;
    }
}
} // namespace

void LinuxEventShaper::key(unsigned linuxKey, bool pressed, quint32 timeMs)
{
    // Updated first: an Alt press is itself an event with Alt down, its release one without.
    if (const unsigned bit = modifierBit(linuxKey))
        m_modifiers = pressed ? (m_modifiers | bit) : (m_modifiers & ~bit);
    const bool ctrl = m_modifiers & (leftCtrl | rightCtrl);
    const bool alt = m_modifiers & (leftAlt | rightAlt);
    const PcScanCode code = linuxKeyToScanCode(linuxKey, ctrl, alt);
    if (code.scan == 0)
        return;

    KbdLLHookStruct event;
    event.scanCode = code.scan;
    event.flags = (code.extended ? LLKHF_EXTENDED : 0) | (alt ? LLKHF_ALTDOWN : 0) | (pressed ? 0 : LLKHF_UP);
    event.time = timeMs;
    const WParam message = alt ? (pressed ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (pressed ? WM_KEYDOWN : WM_KEYUP);
    dispatchLowLevelEvent(WH_KEYBOARD_LL, message, reinterpret_cast<LParam>(&event));
}

void LinuxEventShaper::button(unsigned button, bool pressed, QPoint screenPos, quint32 timeMs)
{
    WParam message = 0;
    switch (button) {
    case 1: message = pressed ? WM_LBUTTONDOWN : WM_LBUTTONUP; break;
    case 2: message = pressed ? WM_MBUTTONDOWN : WM_MBUTTONUP; break;
    case 3: message = pressed ? WM_RBUTTONDOWN : WM_RBUTTONUP; break;
    default: return;
    }
    MsLLHookStruct event;
    event.pt = Point{screenPos.x(), screenPos.y()};
    event.time = timeMs;
    dispatchLowLevelEvent(WH_MOUSE_LL, message, reinterpret_cast<LParam>(&event));
}

} // namespace llhook
