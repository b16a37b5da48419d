#include "platform/LinuxScanCodes.h"

#include <linux/input-event-codes.h>

#include <array>

namespace llhook {

namespace {

struct Row
{
    unsigned key;
    quint16 scan;
    bool extended;
};

constexpr bool E0 = true;
constexpr bool P = false; // plain, no E0 prefix

// From the kernel's key-code definitions and the set-1 scan codes of a PC keyboard. Keys
// with a code below KEY_ZENKAKUHANKAKU carry their own scan code as their number.
constexpr Row rows[] = {
    {KEY_ESC, 0x01, P},
    {KEY_1, 0x02, P}, {KEY_2, 0x03, P}, {KEY_3, 0x04, P}, {KEY_4, 0x05, P},
    {KEY_5, 0x06, P}, {KEY_6, 0x07, P}, {KEY_7, 0x08, P}, {KEY_8, 0x09, P},
    {KEY_9, 0x0A, P}, {KEY_0, 0x0B, P},
    {KEY_MINUS, 0x0C, P}, {KEY_EQUAL, 0x0D, P}, {KEY_BACKSPACE, 0x0E, P}, {KEY_TAB, 0x0F, P},
    {KEY_Q, 0x10, P}, {KEY_W, 0x11, P}, {KEY_E, 0x12, P}, {KEY_R, 0x13, P}, {KEY_T, 0x14, P},
    {KEY_Y, 0x15, P}, {KEY_U, 0x16, P}, {KEY_I, 0x17, P}, {KEY_O, 0x18, P}, {KEY_P, 0x19, P},
    {KEY_LEFTBRACE, 0x1A, P}, {KEY_RIGHTBRACE, 0x1B, P}, {KEY_ENTER, 0x1C, P},
    {KEY_LEFTCTRL, 0x1D, P},
    {KEY_A, 0x1E, P}, {KEY_S, 0x1F, P}, {KEY_D, 0x20, P}, {KEY_F, 0x21, P}, {KEY_G, 0x22, P},
    {KEY_H, 0x23, P}, {KEY_J, 0x24, P}, {KEY_K, 0x25, P}, {KEY_L, 0x26, P},
    {KEY_SEMICOLON, 0x27, P}, {KEY_APOSTROPHE, 0x28, P}, {KEY_GRAVE, 0x29, P},
    {KEY_LEFTSHIFT, 0x2A, P}, {KEY_BACKSLASH, 0x2B, P},
    {KEY_Z, 0x2C, P}, {KEY_X, 0x2D, P}, {KEY_C, 0x2E, P}, {KEY_V, 0x2F, P}, {KEY_B, 0x30, P},
    {KEY_N, 0x31, P}, {KEY_M, 0x32, P},
    {KEY_COMMA, 0x33, P}, {KEY_DOT, 0x34, P}, {KEY_SLASH, 0x35, P},
    // The low-level hook reports the right Shift with the extended flag.
    {KEY_RIGHTSHIFT, 0x36, E0},
    {KEY_KPASTERISK, 0x37, P}, {KEY_LEFTALT, 0x38, P}, {KEY_SPACE, 0x39, P},
    {KEY_CAPSLOCK, 0x3A, P},
    {KEY_F1, 0x3B, P}, {KEY_F2, 0x3C, P}, {KEY_F3, 0x3D, P}, {KEY_F4, 0x3E, P},
    {KEY_F5, 0x3F, P}, {KEY_F6, 0x40, P}, {KEY_F7, 0x41, P}, {KEY_F8, 0x42, P},
    {KEY_F9, 0x43, P}, {KEY_F10, 0x44, P},
    // Num Lock and Pause share 0x45: the hook reports Num Lock extended and Pause not.
    {KEY_NUMLOCK, 0x45, E0}, {KEY_SCROLLLOCK, 0x46, P},
    {KEY_KP7, 0x47, P}, {KEY_KP8, 0x48, P}, {KEY_KP9, 0x49, P}, {KEY_KPMINUS, 0x4A, P},
    {KEY_KP4, 0x4B, P}, {KEY_KP5, 0x4C, P}, {KEY_KP6, 0x4D, P}, {KEY_KPPLUS, 0x4E, P},
    {KEY_KP1, 0x4F, P}, {KEY_KP2, 0x50, P}, {KEY_KP3, 0x51, P}, {KEY_KP0, 0x52, P},
    {KEY_KPDOT, 0x53, P},
    {KEY_102ND, 0x56, P}, {KEY_F11, 0x57, P}, {KEY_F12, 0x58, P},
    {KEY_RO, 0x73, P}, {KEY_KATAKANAHIRAGANA, 0x70, P}, {KEY_HENKAN, 0x79, P},
    {KEY_MUHENKAN, 0x7B, P}, {KEY_KPJPCOMMA, 0x5C, P},
    {KEY_KPENTER, 0x1C, E0}, {KEY_RIGHTCTRL, 0x1D, E0}, {KEY_KPSLASH, 0x35, E0},
    {KEY_SYSRQ, 0x37, E0}, {KEY_RIGHTALT, 0x38, E0},
    {KEY_HOME, 0x47, E0}, {KEY_UP, 0x48, E0}, {KEY_PAGEUP, 0x49, E0},
    {KEY_LEFT, 0x4B, E0}, {KEY_RIGHT, 0x4D, E0},
    {KEY_END, 0x4F, E0}, {KEY_DOWN, 0x50, E0}, {KEY_PAGEDOWN, 0x51, E0},
    {KEY_INSERT, 0x52, E0}, {KEY_DELETE, 0x53, E0},
    {KEY_MUTE, 0x20, E0}, {KEY_VOLUMEDOWN, 0x2E, E0}, {KEY_VOLUMEUP, 0x30, E0},
    {KEY_POWER, 0x5E, E0}, {KEY_KPEQUAL, 0x59, P},
    {KEY_PAUSE, 0x45, P},
    {KEY_KPCOMMA, 0x7E, P}, {KEY_YEN, 0x7D, P},
    {KEY_LEFTMETA, 0x5B, E0}, {KEY_RIGHTMETA, 0x5C, E0}, {KEY_COMPOSE, 0x5D, E0},
    {KEY_STOP, 0x68, E0}, {KEY_CALC, 0x21, E0}, {KEY_SLEEP, 0x5F, E0}, {KEY_WAKEUP, 0x63, E0},
    {KEY_MAIL, 0x6C, E0}, {KEY_BOOKMARKS, 0x66, E0}, {KEY_COMPUTER, 0x6B, E0},
    {KEY_BACK, 0x6A, E0}, {KEY_FORWARD, 0x69, E0},
    {KEY_NEXTSONG, 0x19, E0}, {KEY_PLAYPAUSE, 0x22, E0}, {KEY_PREVIOUSSONG, 0x10, E0},
    {KEY_STOPCD, 0x24, E0}, {KEY_HOMEPAGE, 0x32, E0}, {KEY_REFRESH, 0x67, E0},
    {KEY_MEDIA, 0x6D, E0}, {KEY_SEARCH, 0x65, E0},
    {KEY_F13, 0x64, P}, {KEY_F14, 0x65, P}, {KEY_F15, 0x66, P}, {KEY_F16, 0x67, P},
    {KEY_F17, 0x68, P}, {KEY_F18, 0x69, P}, {KEY_F19, 0x6A, P}, {KEY_F20, 0x6B, P},
    {KEY_F21, 0x6C, P}, {KEY_F22, 0x6D, P}, {KEY_F23, 0x6E, P}, {KEY_F24, 0x76, P},
};

// Indexed by key code, built once: a lookup per event is one array access.
constexpr unsigned tableSize = 256;

constexpr std::array<PcScanCode, tableSize> buildTable()
{
    std::array<PcScanCode, tableSize> table{};
    for (const Row &row : rows)
        table[row.key] = PcScanCode{row.scan, row.extended};
    return table;
}

constexpr std::array<PcScanCode, tableSize> table = buildTable();

static_assert(KEY_MEDIA < tableSize && KEY_F24 < tableSize && KEY_SEARCH < tableSize);

} // namespace

PcScanCode linuxKeyToScanCode(unsigned linuxKey, bool ctrlDown, bool altDown)
{
    if (linuxKey == KEY_PAUSE && ctrlDown)
        return {0x46, true};
    if (linuxKey == KEY_SYSRQ && altDown)
        return {0x54, false};
    if (linuxKey >= tableSize)
        return {};
    return table[linuxKey];
}

} // namespace llhook
