#!/usr/bin/env python3
"""Writes modules/setting/HWDef.bin and modules/setting/KeyCodeDef.bin.

Run from anywhere:  python3 tools/gen-hwdef/gen_hwdef.py
The files are committed; run this again after changing the tables below.

Keyboard picture
----------------
One key unit (1u) is 30 px; rows are 30 px apart, with half a unit (15 px) between the
function row and the number row. Section [0] is a full-size 104-key ANSI board (the right
Windows key is Fn), section [1] the 105-key ISO variant. Both are 675 x 195 px, drawn
from the picture's origin (x 10 centres it in the 694 x 192 space that the pages leave
between the margins of their keyboard area; it overruns that height by 3 px).
x, y of a row are the top-left corner of the key's cap. Labels are drawn 11 px bold, so a
1u label has at most three characters.

Key-cap images (modules/img/skin<N>/model_kb/k<type>-0.png, the selection frame
k<type>-1.png of the same size); a cap is its width in units x 30 px minus a 2 px gap:

    type  shape                                   size (w x h, px)
    1     1u                                      28 x 28
    2     1.25u  (Ctrl, Win, Alt, Fn, Menu)       36 x 28
    3     1.5u   (Tab, ANSI backslash)            43 x 28
    4     1.75u  (Caps Lock)                      51 x 28
    5     2u     (Backspace, keypad 0)            58 x 28
    6     2.25u  (ANSI Enter, left Shift)         66 x 28
    7     2.75u  (right Shift)                    81 x 28
    8     6.25u  (Space)                          186 x 28
    9     tall ISO Enter: 1.5u wide on its top    43 x 58; the lower 30 px are 1.25u
          row, 1.25u on the row below             (36 px) wide, flush right
    10    tall keypad key (+, Enter)              28 x 58

Key matrix (128 positions): the function row is 0-15, then each row of the main block
starts one line of 16 further (1 at 16, Q at 32, A at 48, Z at 64, left Ctrl at 80); the
left-edge keys and the keypad live in 96 and up. The lighting preview's two vortex lists
are two clockwise spirals that close in on P, [, ; and ' (41, 42, 57, 58), next to the
keyboard's centre:
    0..9 (Esc, F1-F9), 27 (=), 43 (]), 59 (Enter), 74 (right Shift), 73 (/), 57 (;), 41 (P)
    115 (keypad Enter), 109 (keypad .), 100 (keypad 0), 79 (Right), 95 (Down), 94 (Left),
    91 (right Ctrl), 90 (Menu), 89 (Fn), 88 (right Alt), 72 (.), 56 (L), 40 (O), 25 (0),
    26 (-), 42 ([), 58 (')
Fn (89) has no usage of its own (factory code 0): the keyboard handles it.

The backslash-position key's factory code is 0x32: the input capture reports that key as
0x32 while the layout type is 0 (which it always is after the device check), so the
picture, the key capture box and the preview all agree on it. Hosts treat 0x31 and 0x32
alike on that key.
"""

import os

UNIT = 30
GAP = 2
ORIGIN_X = 10
ROW_Y = [0, 45, 75, 105, 135, 165]

# type -> (width in units, height in rows)
KEY_TYPES = {1: 1.0, 2: 1.25, 3: 1.5, 4: 1.75, 5: 2.0, 6: 2.25, 7: 2.75, 8: 6.25, 9: 1.5, 10: 1.0}
TYPE_OF_WIDTH = {1.0: 1, 1.25: 2, 1.5: 3, 1.75: 4, 2.0: 5, 2.25: 6, 2.75: 7, 6.25: 8}


def px(units):
    # Quarter units land on half pixels; round halves up so every key moves the same way.
    return int(units * UNIT + 0.5)


def key(col, row, width, label, matrix, usage, ktype=None):
    return (ORIGIN_X + px(col), ROW_Y[row], ktype or TYPE_OF_WIDTH[width], label, matrix, usage)


def letters(text, first_col, row, first_matrix):
    out = []
    for i, ch in enumerate(text):
        out.append(key(first_col + i, row, 1.0, ch, first_matrix + i, 0x04 + ord(ch) - ord('A')))
    return out


def layout(iso):
    k = []
    # Function row.
    k.append(key(0, 0, 1.0, "Esc", 0, 0x29))
    for i in range(12):
        col = 2 + i + (0.5 if i >= 4 else 0) + (0.5 if i >= 8 else 0)
        k.append(key(col, 0, 1.0, "F%d" % (i + 1), 1 + i, 0x3A + i))
    k.append(key(15.25, 0, 1.0, "Prt", 13, 0x46))
    k.append(key(16.25, 0, 1.0, "Scr", 14, 0x47))
    k.append(key(17.25, 0, 1.0, "Pau", 15, 0x48))
    # Number row.
    k.append(key(0, 1, 1.0, "`", 96, 0x35))
    for i, ch in enumerate("1234567890"):
        k.append(key(1 + i, 1, 1.0, ch, 16 + i, 0x1E + i))
    k.append(key(11, 1, 1.0, "-", 26, 0x2D))
    k.append(key(12, 1, 1.0, "=", 27, 0x2E))
    k.append(key(13, 1, 2.0, "Back", 28, 0x2A))
    k.append(key(15.25, 1, 1.0, "Ins", 29, 0x49))
    k.append(key(16.25, 1, 1.0, "Hm", 30, 0x4A))
    k.append(key(17.25, 1, 1.0, "Pg\u2191", 31, 0x4B))
    k.append(key(18.5, 1, 1.0, "Num", 101, 0x53))
    k.append(key(19.5, 1, 1.0, "/", 102, 0x54))
    k.append(key(20.5, 1, 1.0, "*", 103, 0x55))
    k.append(key(21.5, 1, 1.0, "-", 104, 0x56))
    # Top letter row.
    k.append(key(0, 2, 1.5, "Tab", 97, 0x2B))
    k += letters("QWERTYUIOP", 1.5, 2, 32)
    k.append(key(11.5, 2, 1.0, "[", 42, 0x2F))
    k.append(key(12.5, 2, 1.0, "]", 43, 0x30))
    if iso:
        k.append(key(13.5, 2, 1.5, "Enter", 59, 0x28, ktype=9))
    else:
        k.append(key(13.5, 2, 1.5, "\\", 44, 0x32))
    k.append(key(15.25, 2, 1.0, "Del", 45, 0x4C))
    k.append(key(16.25, 2, 1.0, "End", 46, 0x4D))
    k.append(key(17.25, 2, 1.0, "Pg\u2193", 47, 0x4E))
    k.append(key(18.5, 2, 1.0, "7", 105, 0x5F))
    k.append(key(19.5, 2, 1.0, "8", 106, 0x60))
    k.append(key(20.5, 2, 1.0, "9", 107, 0x61))
    k.append(key(21.5, 2, 1.0, "+", 108, 0x57, ktype=10))
    # Middle letter row.
    k.append(key(0, 3, 1.75, "Caps", 98, 0x39))
    k += letters("ASDFGHJKL", 1.75, 3, 48)
    k.append(key(10.75, 3, 1.0, ";", 57, 0x33))
    k.append(key(11.75, 3, 1.0, "'", 58, 0x34))
    if iso:
        k.append(key(12.75, 3, 1.0, "#", 44, 0x32))
    else:
        k.append(key(12.75, 3, 2.25, "Enter", 59, 0x28))
    k.append(key(18.5, 3, 1.0, "4", 60, 0x5C))
    k.append(key(19.5, 3, 1.0, "5", 61, 0x5D))
    k.append(key(20.5, 3, 1.0, "6", 62, 0x5E))
    # Bottom letter row.
    if iso:
        k.append(key(0, 4, 1.25, "Shift", 99, 0xE1))
        k.append(key(1.25, 4, 1.0, "\\", 110, 0x64))
    else:
        k.append(key(0, 4, 2.25, "Shift", 99, 0xE1))
    k += letters("ZXCVBNM", 2.25, 4, 64)
    k.append(key(9.25, 4, 1.0, ",", 71, 0x36))
    k.append(key(10.25, 4, 1.0, ".", 72, 0x37))
    k.append(key(11.25, 4, 1.0, "/", 73, 0x38))
    k.append(key(12.25, 4, 2.75, "Shift", 74, 0xE5))
    k.append(key(16.25, 4, 1.0, "\u2191", 75, 0x52))
    k.append(key(18.5, 4, 1.0, "1", 76, 0x59))
    k.append(key(19.5, 4, 1.0, "2", 77, 0x5A))
    k.append(key(20.5, 4, 1.0, "3", 78, 0x5B))
    k.append(key(21.5, 4, 1.0, "Ent", 115, 0x58, ktype=10))
    # Space row.
    k.append(key(0, 5, 1.25, "Ctrl", 80, 0xE0))
    k.append(key(1.25, 5, 1.25, "Win", 81, 0xE3))
    k.append(key(2.5, 5, 1.25, "Alt", 82, 0xE2))
    k.append(key(3.75, 5, 6.25, "", 83, 0x2C))
    k.append(key(10, 5, 1.25, "Alt", 88, 0xE6))
    k.append(key(11.25, 5, 1.25, "Fn", 89, 0x00))
    k.append(key(12.5, 5, 1.25, "Menu", 90, 0x65))
    k.append(key(13.75, 5, 1.25, "Ctrl", 91, 0xE4))
    k.append(key(15.25, 5, 1.0, "\u2190", 94, 0x50))
    k.append(key(16.25, 5, 1.0, "\u2193", 95, 0x51))
    k.append(key(17.25, 5, 1.0, "\u2192", 79, 0x4F))
    k.append(key(18.5, 5, 2.0, "0", 100, 0x62))
    k.append(key(20.5, 5, 1.0, ".", 109, 0x63))
    return k


# Every keyboard-page usage the input capture can report, and every factory usage above.
KEY_NAMES = [(0x04 + i, chr(ord('A') + i)) for i in range(26)]
KEY_NAMES += [(0x1E + i, str((i + 1) % 10)) for i in range(10)]
KEY_NAMES += [
    (0x28, "ENTER"), (0x29, "ESC"), (0x2A, "BACKSPACE"), (0x2B, "TAB"), (0x2C, "SPACE"),
    (0x2D, "-"), (0x2E, "="), (0x2F, "["), (0x30, "]"), (0x31, "US \\"), (0x32, "\\"),
    (0x33, ";"), (0x34, "'"), (0x35, "`"), (0x36, ","), (0x37, "."), (0x38, "/"),
    (0x39, "CAPS LOCK"),
]
KEY_NAMES += [(0x3A + i, "F%d" % (i + 1)) for i in range(12)]
KEY_NAMES += [
    (0x46, "PRINT SCREEN"), (0x47, "SCROLL LOCK"), (0x48, "PAUSE"), (0x49, "INSERT"),
    (0x4A, "HOME"), (0x4B, "PAGE UP"), (0x4C, "DELETE"), (0x4D, "END"), (0x4E, "PAGE DOWN"),
    (0x4F, "RIGHT"), (0x50, "LEFT"), (0x51, "DOWN"), (0x52, "UP"), (0x53, "NUM LOCK"),
    (0x54, "NUM /"), (0x55, "NUM *"), (0x56, "NUM -"), (0x57, "NUM +"), (0x58, "NUM ENTER"),
]
KEY_NAMES += [(0x59 + i, "NUM %d" % ((i + 1) % 10)) for i in range(10)]
KEY_NAMES += [(0x63, "NUM ."), (0x64, "ISO \\"), (0x65, "MENU"), (0x66, "POWER")]
KEY_NAMES += [(0x68 + i, "F%d" % (13 + i)) for i in range(12)]
KEY_NAMES += [
    (0x85, "NUM ,"), (0x87, "INTL 1"), (0x8B, "INTL 5"),
    (0xE0, "L-CTRL"), (0xE1, "L-SHIFT"), (0xE2, "L-ALT"), (0xE3, "L-WIN"),
    (0xE4, "R-CTRL"), (0xE5, "R-SHIFT"), (0xE6, "R-ALT"), (0xE7, "R-WIN"),
]


def quoted(text):
    # Every value is quoted so that commas, semicolons and backslashes survive the INI reader.
    return '"' + text.replace('\\', '\\\\').replace('"', '\\"') + '"'


def write_hwdef(path):
    lines = ["[common]", "kbLayoutType=0", "maxMacro=64", "maxProfile=10", ""]
    for section, iso in ((0, False), (1, True)):
        keys = layout(iso)
        matrices = [k[4] for k in keys]
        assert len(set(matrices)) == len(matrices), "matrix position used twice"
        assert all(0 <= m < 128 for m in matrices)
        lines.append("[%d]" % section)
        lines.append("total_HW=%d" % len(keys))
        lines.append("total_FW=128")
        for i, (x, y, t, label, matrix, usage) in enumerate(keys, 1):
            lines.append("%d=%d, %d, %d, %s, %d, %d" % (i, x, y, t, quoted(label), matrix, usage))
        lines.append("")
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines))


def write_keycodedef(path):
    names = [n for _, n in KEY_NAMES]
    codes = [c for c, _ in KEY_NAMES]
    assert len(set(names)) == len(names), "key name used twice"
    assert len(set(codes)) == len(codes), "key code named twice"
    for iso in (False, True):
        missing = {k[5] for k in layout(iso)} - set(codes) - {0}
        assert not missing, "factory usage without a name: %s" % missing
    lines = [
        "[common]",
        "usbStr=" + ", ".join(quoted(n) for n in names),
        "usbCode=" + ", ".join(str(c) for c in codes),
        "",
    ]
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines))


if __name__ == "__main__":
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "modules", "setting")
    write_hwdef(os.path.join(root, "HWDef.bin"))
    write_keycodedef(os.path.join(root, "KeyCodeDef.bin"))
