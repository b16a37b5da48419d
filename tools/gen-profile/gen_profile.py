#!/usr/bin/env python3
"""Writes modules/setting/pD.bin, the factory profile, from modules/setting/HWDef.bin.

Run from anywhere:  python3 tools/gen-profile/gen_profile.py
The file is committed; run this again after HWDef.bin changes.

What the factory profile holds:
- keydefine0/0 .. keydefine0/127: every key-matrix position of layout 0 assigned its factory
  usage from HWDef.bin section [0] as [low byte, high byte]; positions no key uses get [0, 0].
- color/ledType: WAVE (type 2) at full brightness (63), medium speed (4), to the right, cycling
  through the palette (colour 7); backlight effect 0 at brightness 7 (bl0 = 0xE0), speed 4,
  palette loop, to the right (bl1 = 4 | 7 << 3 = 60).
- color/color: the colour page's built-in palette: red, green, yellow, blue, cyan, magenta,
  white.
- userPicture/0 .. 4: one picture per painting mode over the keys of section [0]
  (mode 0x10 static, 0x17 static through the palette, 0x20 breathing, 0x30 neon):
    0  static rainbow from left to right
    1  static gaming set: W A S D and the arrows red, every other key dim blue
    2  breathing, one colour per key row
    3  neon, all keys white
    4  static through the palette loop, all keys
  Positions no key uses stay [0, 0, 0, 0].
"""

import colorsys
import os

HERE = os.path.dirname(os.path.abspath(__file__))
SETTING = os.path.join(HERE, '..', '..', 'modules', 'setting')

POSITIONS = 128
LAYOUT = '0'

LED_TYPE = [2, 63, 4, 0, 7, 0xE0, 4 | 7 << 3]
PALETTE = [255, 0, 0, 0, 255, 0, 255, 255, 0, 0, 0, 255, 0, 255, 255, 255, 0, 255, 255, 255, 255]

STATIC, STATIC_LOOP, BREATHING, NEON = 0x10, 0x17, 0x20, 0x30
GAMING_KEYS = {26, 4, 22, 7, 79, 80, 81, 82}  # W A S D, Right Left Down Up
ROW_COLOURS = [(255, 0, 0), (255, 128, 0), (255, 255, 0), (0, 255, 0), (0, 128, 255), (160, 0, 255)]


def split_list(text):
    """A list value of the settings library's INI format: ", "-separated, quoted elements
    may hold commas and backslash escapes."""
    items, current, quoted, i = [], '', False, 0
    while i < len(text):
        c = text[i]
        if quoted and c == '\\' and i + 1 < len(text):
            current += text[i + 1]
            i += 2
            continue
        if c == '"':
            quoted = not quoted
        elif c == ',' and not quoted:
            items.append(current.strip())
            current = ''
        else:
            current += c
        i += 1
    items.append(current.strip())
    return items


def read_section(path, section):
    entries, inside = {}, False
    with open(path, encoding='utf-8') as f:
        for line in f:
            line = line.strip()
            if line.startswith('['):
                inside = line == '[%s]' % section
            elif inside and '=' in line:
                key, value = line.split('=', 1)
                entries[key.strip()] = value.strip()
    return entries


def keys_of_layout(path):
    """(x, y, matrix position, usage) of every key row of section [0]."""
    section = read_section(path, LAYOUT)
    keys = []
    for i in range(1, int(section.get('total_HW', 0)) + 1):
        row = split_list(section[str(i)])
        x, y, matrix, usage = int(row[0]), int(row[1]), int(row[4]), int(row[5])
        if not 0 <= matrix < POSITIONS:
            raise SystemExit('row %d: matrix position %d out of range' % (i, matrix))
        keys.append((x, y, matrix, usage))
    if len({k[2] for k in keys}) != len(keys):
        raise SystemExit('two rows share a matrix position')
    return keys


def picture(keys, paint):
    values = [0] * (4 * POSITIONS)
    for key in keys:
        values[4 * key[2]:4 * key[2] + 4] = paint(key)
    return values


def pictures(keys):
    xs = [k[0] for k in keys]
    ys = sorted({k[1] for k in keys})
    left, width = min(xs), max(xs) - min(xs) or 1

    def rainbow(key):
        r, g, b = colorsys.hsv_to_rgb((key[0] - left) / width * 0.83, 1.0, 1.0)
        return [STATIC, round(r * 255), round(g * 255), round(b * 255)]

    def gaming(key):
        return [STATIC, 255, 0, 0] if key[3] in GAMING_KEYS else [STATIC, 0, 0, 96]

    def rows(key):
        return [BREATHING, *ROW_COLOURS[ys.index(key[1]) % len(ROW_COLOURS)]]

    return [
        picture(keys, rainbow),
        picture(keys, gaming),
        picture(keys, rows),
        picture(keys, lambda key: [NEON, 255, 255, 255]),
        picture(keys, lambda key: [STATIC_LOOP, 255, 255, 255]),
    ]


def joined(values):
    return ', '.join(str(v) for v in values)


def main():
    keys = keys_of_layout(os.path.join(SETTING, 'HWDef.bin'))
    usage = {k[2]: k[3] for k in keys}
    lines = ['[color]', 'color=' + joined(PALETTE), 'ledType=' + joined(LED_TYPE), '', '[keydefine' + LAYOUT + ']']
    for position in range(POSITIONS):
        code = usage.get(position, 0)
        lines.append('%d=%s' % (position, joined([code & 0xFF, code >> 8 & 0xFF])))
    lines += ['', '[userPicture]']
    for index, values in enumerate(pictures(keys)):
        lines.append('%d=%s' % (index, joined(values)))
    target = os.path.join(SETTING, 'pD.bin')
    with open(target, 'w', encoding='utf-8', newline='\n') as f:
        f.write('\n'.join(lines) + '\n')
    print('%s: %d keys of %d positions' % (os.path.normpath(target), len(keys), POSITIONS))


if __name__ == '__main__':
    main()
