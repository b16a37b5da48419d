#include "input/InputHook.h"

using namespace llhook;

quint8 InputHook::keyDownState[256] = {};

namespace {

constexpr quint8 VK_OEM_5 = 0xDC;
constexpr quint8 VK_PAUSE = 0x13;
constexpr quint8 VK_SNAPSHOT = 0x2C;
// Unassigned by the system; stands for the keypad Enter, which otherwise shares VK_RETURN
// with the main Enter key.
constexpr quint8 VK_KEYPAD_ENTER = 0x0E;

struct Module
{
    InputHook *current = nullptr;
    HookHandle keyboardHook = nullptr;
    HookHandle mouseHook = nullptr;
    InputHook::KeyboardCallback keyboardCallback = nullptr;
    void *keyboardContext = nullptr;
    InputHook::MouseCallback mouseCallback = nullptr;
    void *mouseContext = nullptr;
    std::map<quint16, quint8> scanCodeToVk;
    std::map<quint8, quint8> vkToUsbCode;
};

Module module;

quint16 scanKey(quint16 scan, bool extended)
{
    return quint16(scan << 8 | (extended ? 1 : 0));
}

void buildScanCodeToVk(std::map<quint16, quint8> &map)
{
    map.clear();
    const auto plain = [&map](quint16 scan, quint8 vk) { map[scanKey(scan, false)] = vk; };
    const auto extended = [&map](quint16 scan, quint8 vk) { map[scanKey(scan, true)] = vk; };

    plain(0x01, 0x1B);
    for (quint8 i = 0; i < 9; ++i)
        plain(0x02 + i, 0x31 + i); // digits 1-9
    plain(0x0B, 0x30);
    plain(0x0C, 0xBD);
    plain(0x0D, 0xBB);
    plain(0x0E, 0x08);
    plain(0x0F, 0x09);
    const auto letters = [&plain](quint16 firstScan, const char *row) {
        for (quint16 i = 0; row[i]; ++i)
            plain(firstScan + i, quint8(row[i]));
    };
    letters(0x10, "QWERTYUIOP");
    plain(0x1A, 0xDB);
    plain(0x1B, 0xDD);
    plain(0x1C, 0x0D);
    plain(0x1D, 0xA2);
    letters(0x1E, "ASDFGHJKL");
    plain(0x27, 0xBA);
    plain(0x28, 0xDE);
    plain(0x29, 0xC0);
    plain(0x2A, 0xA0);
    plain(0x2B, VK_OEM_5);
    letters(0x2C, "ZXCVBNM");
    plain(0x33, 0xBC);
    plain(0x34, 0xBE);
    plain(0x35, 0xBF);
    plain(0x37, 0x6A);
    plain(0x38, 0xA4);
    plain(0x39, 0x20);
    plain(0x3A, 0x14);
    for (quint8 i = 0; i < 10; ++i)
        plain(0x3B + i, 0x70 + i); // F1-F10
    plain(0x45, VK_PAUSE);
    plain(0x46, 0x91);
    plain(0x47, 0x67);
    plain(0x48, 0x68);
    plain(0x49, 0x69);
    plain(0x4A, 0x6D);
    plain(0x4B, 0x64);
    plain(0x4C, 0x65);
    plain(0x4D, 0x66);
    plain(0x4E, 0x6B);
    plain(0x4F, 0x61);
    plain(0x50, 0x62);
    plain(0x51, 0x63);
    plain(0x52, 0x60);
    plain(0x53, 0x6E);
    plain(0x56, 0xE2);
    plain(0x57, 0x7A);
    plain(0x58, 0x7B);
    plain(0x6E, 0x86);

    extended(0x1C, VK_KEYPAD_ENTER);
    extended(0x1D, 0xA3);
    extended(0x35, 0x6F);
    extended(0x36, 0xA1);
    extended(0x37, VK_SNAPSHOT);
    extended(0x38, 0xA5);
    extended(0x45, 0x90);
    extended(0x47, 0x24);
    extended(0x48, 0x26);
    extended(0x49, 0x21);
    extended(0x4B, 0x25);
    extended(0x4D, 0x27);
    extended(0x4F, 0x23);
    extended(0x50, 0x28);
    extended(0x51, 0x22);
    extended(0x52, 0x2D);
    extended(0x53, 0x2E);
    extended(0x5B, 0x5B);
    extended(0x5D, 0x5D);
}

void buildVkToUsbCode(std::map<quint8, quint8> &map, bool isoHashKey)
{
    map.clear();
    map[0x1B] = 0x29;
    for (quint8 i = 0; i < 9; ++i)
        map[0x31 + i] = 0x1E + i; // digits 1-9
    map[0x30] = 0x27;
    map[0xBD] = 0x2D;
    map[0xBB] = 0x2E;
    map[0x08] = 0x2A;
    map[0x09] = 0x2B;
    for (quint8 i = 0; i < 26; ++i)
        map['A' + i] = 0x04 + i;
    map[0xDB] = 0x2F;
    map[0xDD] = 0x30;
    map[0x0D] = 0x28;
    map[0xA2] = 0xE0;
    map[0xBA] = 0x33;
    map[0xDE] = 0x34;
    map[0xC0] = 0x35;
    map[0xA0] = 0xE1;
    map[VK_OEM_5] = isoHashKey ? 0x32 : 0x31;
    map[0xBC] = 0x36;
    map[0xBE] = 0x37;
    map[0xBF] = 0x38;
    map[0x6A] = 0x55;
    map[0xA4] = 0xE2;
    map[0x20] = 0x2C;
    map[0x14] = 0x39;
    for (quint8 i = 0; i < 10; ++i)
        map[0x70 + i] = 0x3A + i; // F1-F10
    map[VK_PAUSE] = 0x48;
    map[0x91] = 0x47;
    map[0x67] = 0x5F;
    map[0x68] = 0x60;
    map[0x69] = 0x61;
    map[0x6D] = 0x56;
    map[0x64] = 0x5C;
    map[0x65] = 0x5D;
    map[0x66] = 0x5E;
    map[0x6B] = 0x57;
    map[0x61] = 0x59;
    map[0x62] = 0x5A;
    map[0x63] = 0x5B;
    map[0x60] = 0x62;
    map[0x6E] = 0x63;
    map[0xE2] = 0x64;
    map[0x7A] = 0x44;
    map[0x7B] = 0x45;
    map[0x86] = 0x72;
    map[VK_KEYPAD_ENTER] = 0x58;
    map[0xA3] = 0xE4;
    map[0x6F] = 0x54;
    map[0xA1] = 0xE5;
    map[VK_SNAPSHOT] = 0x46;
    map[0xA5] = 0xE6;
    map[0x90] = 0x53;
    map[0x24] = 0x4A;
    map[0x26] = 0x52;
    map[0x21] = 0x4B;
    map[0x25] = 0x50;
    map[0x27] = 0x4F;
    map[0x23] = 0x4D;
    map[0x28] = 0x51;
    map[0x22] = 0x4E;
    map[0x2D] = 0x49;
    map[0x2E] = 0x4C;
    map[0x5B] = 0xE3;
    map[0x5D] = 0x65;
    // Virtual keys that no scan code above leads to.
    map[0x5C] = 0xE7; // right Windows
    for (quint8 i = 0; i < 10; ++i)
        map[0x7C + i] = 0x68 + i; // F13-F22
    map[0x87] = 0x73; // F24
    map[0xC1] = 0x87;
    map[0xC2] = 0x85;
    map[0xEB] = 0x8B;
    map[0xFF] = 0x66;
}

template <typename Map>
typename Map::mapped_type lookup(const Map &map, typename Map::key_type key)
{
    const auto it = map.find(key);
    return it == map.end() ? 0 : it->second;
}

} // namespace

InputHook::~InputHook()
{
    removeHooks();
    if (module.current == this)
        module.current = nullptr;
}

bool InputHook::initInputHook(bool isoHashKey)
{
    this->isoHashKey = isoHashKey;
    module.current = this;
    buildScanCodeToVk(module.scanCodeToVk);
    buildVkToUsbCode(module.vkToUsbCode, isoHashKey);
    return installHooks();
}

bool InputHook::installHooks()
{
    if (module.keyboardHook || module.mouseHook)
        removeHooks();
    module.keyboardHook = setLowLevelHook(WH_KEYBOARD_LL, keyboardProc);
    module.mouseHook = setLowLevelHook(WH_MOUSE_LL, mouseProc);
    if (module.keyboardHook && module.mouseHook)
        return true;
    // Half a capture is no use: the one that did install goes again.
    removeHooks();
    return false;
}

void InputHook::removeHooks()
{
    unhookLowLevelHook(module.keyboardHook);
    module.keyboardHook = nullptr;
    unhookLowLevelHook(module.mouseHook);
    module.mouseHook = nullptr;
}

void InputHook::setKeyboardCallback(KeyboardCallback callback, void *context)
{
    module.keyboardCallback = callback;
    module.keyboardContext = context;
}

void InputHook::setMouseCallback(MouseCallback callback, void *context)
{
    module.mouseCallback = callback;
    module.mouseContext = context;
}

LResult InputHook::keyboardProc(int nCode, WParam wParam, LParam lParam)
{
    const auto *event = reinterpret_cast<const KbdLLHookStruct *>(lParam);
    // WM_SYSKEYDOWN differs from WM_KEYDOWN in bit 2 only; everything else is a release.
    const bool isDown = nCode == HC_ACTION && (wParam & ~WParam(4)) == WM_KEYDOWN;
    const quint32 scan = event->scanCode > 0xFF ? 0 : event->scanCode;
    const bool extended = event->flags & LLKHF_EXTENDED;

    quint8 vk = lookup(module.scanCodeToVk, scanKey(quint16(scan), extended));
    // Ctrl+Pause arrives as the Break code, Alt+Print Screen as the SysRq code.
    if (scan == 0x46 && extended)
        vk = VK_PAUSE;
    if (scan == 0x54 && (event->flags & LLKHF_ALTDOWN))
        vk = VK_SNAPSHOT;

    if (vk != 0) {
        const quint8 usage = lookup(module.vkToUsbCode, vk);
        if (usage != 0 && keyDownState[usage] != quint8(isDown)) {
            keyDownState[usage] = isDown;
            if (module.keyboardCallback)
                module.keyboardCallback(usage, isDown, module.keyboardContext);
        }
    }
    return callNextHook(module.keyboardHook, nCode, wParam, lParam);
}

LResult InputHook::mouseProc(int nCode, WParam wParam, LParam lParam)
{
    const auto *event = reinterpret_cast<const MsLLHookStruct *>(lParam);
    quint8 button = 0;
    bool isDown = false;
    switch (wParam) {
    case WM_LBUTTONDOWN: button = buttonLeft; isDown = true; break;
    case WM_LBUTTONUP: button = buttonLeft; break;
    case WM_RBUTTONDOWN: button = buttonRight; isDown = true; break;
    case WM_RBUTTONUP: button = buttonRight; break;
    case WM_MBUTTONDOWN: button = buttonMiddle; isDown = true; break;
    case WM_MBUTTONUP: button = buttonMiddle; break;
    default: break; // double-clicks, movement, wheel and further buttons
    }
    if (button != 0 && module.mouseCallback)
        module.mouseCallback(button, isDown, event->pt.x, event->pt.y, module.mouseContext);
    return callNextHook(module.mouseHook, nCode, wParam, lParam);
}

bool InputHook::hooksInstalled()
{
    return module.keyboardHook && module.mouseHook;
}

InputHook *InputHook::current()
{
    return module.current;
}

const std::map<quint16, quint8> &InputHook::scanCodeToVk()
{
    return module.scanCodeToVk;
}

const std::map<quint8, quint8> &InputHook::vkToUsbCode()
{
    return module.vkToUsbCode;
}
