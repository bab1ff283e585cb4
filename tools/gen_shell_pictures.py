#!/usr/bin/env python3
"""Writes the main dialog's logo and indicator pictures as 24-bit bitmaps under resources/bitmaps/
(listed in resources/ShellPictures.rc). Magenta (FF00FF) is the keying colour: the dialog's
background shows there.

  170 link_on.bmp      connection indicator, device connected: a lit green lamp
  171 link_off.bmp     connection indicator, no device: a dark red lamp
  173 logo.bmp         the program's name in light block letters
  279 alarm_on.bmp     alarm indicator on: a red disc with a white "!"
  280 alarm_off.bmp    alarm indicator off: the same in grey
  284 motion_on.bmp    motion indicator on: an amber disc with a white "M"
  285 motion_off.bmp   motion indicator off: the same in grey

Standard library only; run from the repository root: python3 tools/gen_shell_pictures.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_msg_icons import bmp_bytes  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "resources", "bitmaps")
KEY = (0xFF, 0x00, 0xFF)
WHITE = (0xFF, 0xFF, 0xFF)

# 5 x 7 block letters.
GLYPHS = {
    "V": ["10001", "10001", "10001", "10001", "01010", "01010", "00100"],
    "I": ["11111", "00100", "00100", "00100", "00100", "00100", "11111"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "C": ["01111", "10000", "10000", "10000", "10000", "10000", "01111"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "!": ["00100", "00100", "00100", "00100", "00100", "00000", "00100"],
}


def text_mask(text, scale):
    width = (len(text) * 6 - 1) * scale
    height = 7 * scale
    mask = [[False] * width for _ in range(height)]
    for i, ch in enumerate(text):
        glyph = GLYPHS[ch]
        for gy, line in enumerate(glyph):
            for gx, bit in enumerate(line):
                if bit == "1":
                    for dy in range(scale):
                        for dx in range(scale):
                            mask[gy * scale + dy][(i * 6 + gx) * scale + dx] = True
    return mask


def lamp(size, centre, rim, mark=None):
    """A disc on the keying colour, lighter towards its top left, with a white mark in its middle."""
    rows = []
    r = size / 2 - 1
    mask = text_mask(mark, 2) if mark else None
    for y in range(size):
        row = []
        for x in range(size):
            d = math.hypot(x + 0.5 - size / 2, y + 0.5 - size / 2)
            if d > r:
                row.append(KEY)
                continue
            if d > r - 2:
                row.append(rim)
                continue
            shine = max(0.0, 1.0 - math.hypot(x - size * 0.35, y - size * 0.35) / (size * 0.6))
            row.append(tuple(min(255, int(c + (255 - c) * 0.5 * shine)) for c in centre))
        rows.append(row)
    if mask:
        oy = (size - len(mask)) // 2
        ox = (size - len(mask[0])) // 2
        for y, line in enumerate(mask):
            for x, bit in enumerate(line):
                if bit:
                    rows[oy + y][ox + x] = WHITE
    return rows


def logo():
    mask = text_mask("VIMCO", 4)
    width, height = len(mask[0]) + 8, len(mask) + 8
    rows = [[KEY] * width for _ in range(height)]
    for y, line in enumerate(mask):
        for x, bit in enumerate(line):
            if bit:
                rows[y + 4][x + 4] = (0xF0, 0xF4, 0xFA)
                if rows[y + 5][x + 5] == KEY:
                    rows[y + 5][x + 5] = (0x30, 0x3C, 0x50)
    return rows


def main():
    os.makedirs(OUT, exist_ok=True)
    grey, grey_rim = (0x90, 0x90, 0x90), (0x60, 0x60, 0x60)
    pictures = {
        "link_on.bmp": lamp(30, (0x20, 0xC0, 0x30), (0x10, 0x50, 0x18)),
        "link_off.bmp": lamp(30, (0x90, 0x18, 0x18), (0x40, 0x08, 0x08)),
        "logo.bmp": logo(),
        "alarm_on.bmp": lamp(36, (0xE0, 0x20, 0x20), (0x70, 0x10, 0x10), "!"),
        "alarm_off.bmp": lamp(36, grey, grey_rim, "!"),
        "motion_on.bmp": lamp(36, (0xF0, 0xA0, 0x10), (0x80, 0x50, 0x08), "M"),
        "motion_off.bmp": lamp(36, grey, grey_rim, "M"),
    }
    for name, rows in pictures.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(bmp_bytes(rows))


if __name__ == "__main__":
    main()
