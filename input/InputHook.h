#pragma once

#include "platform/LowLevelHooks.h"

#include <QtGlobal>

#include <map>

// Desktop-wide key and mouse capture: the low-level hook procedures turn each physical key
// into its USB HID usage code (scan code -> US-layout virtual key -> usage, so the code
// names the key position whatever layout is active), drop repeats, and hand key and button
// changes to the registered callbacks. Input is never blocked or changed.
//
// One process-wide module: the tables, the hook handles, the callbacks and keyDownState are
// shared; the start-up code owns the one InputHook object, whose destruction removes the
// hooks.
class InputHook
{
public:
    using KeyboardCallback = void (*)(quint8 usbCode, bool isDown, void *context);
    using MouseCallback = void (*)(quint8 buttonCode, bool isDown, qint32 x, qint32 y, void *context);

    InputHook() = default;
    ~InputHook();
    InputHook(const InputHook &) = delete;
    InputHook &operator=(const InputHook &) = delete;

    // Stores the flag, makes this the current object, rebuilds both tables and installs
    // the hooks; returns installHooks()'s result.
    bool initInputHook(bool isoHashKey);

    // When true the backslash-position key (VK_OEM_5) reports usage 0x32 (Non-US # and ~),
    // otherwise 0x31 (backslash and vertical bar).
    bool isoHashKey = false;

    // True only when both hooks are installed; otherwise neither handle is kept.
    static bool installHooks();
    static void removeHooks();
    static void setKeyboardCallback(KeyboardCallback callback, void *context);
    static void setMouseCallback(MouseCallback callback, void *context);

    static llhook::LResult keyboardProc(int nCode, llhook::WParam wParam, llhook::LParam lParam);
    static llhook::LResult mouseProc(int nCode, llhook::WParam wParam, llhook::LParam lParam);

    static bool hooksInstalled();
    static InputHook *current();

    // Key: (scan code << 8) | extended flag; value: US-layout virtual-key code.
    static const std::map<quint16, quint8> &scanCodeToVk();
    // Virtual-key code -> USB HID usage code (keyboard page).
    static const std::map<quint8, quint8> &vkToUsbCode();

    // Indexed by usage code: 1 while the last reported state of that usage is pressed.
    // Zero at program start and never cleared by the program.
    static quint8 keyDownState[256];

    // Private button codes of the mouse buttons.
    static constexpr quint8 buttonLeft = 0xF0;
    static constexpr quint8 buttonRight = 0xF1;
    static constexpr quint8 buttonMiddle = 0xF2;
};
