#!/usr/bin/env python3
"""Writes the pictures of the service-pack dialogs, 16 x 16 pixels each (24-bit):
resources/bitmaps/folder_*.bmp, the folder tree's closed and open folders, plain and selected
(the selected ones with a blue frame), on the desktop colour that the tree leaves out; and
resources/bitmaps/components.bmp, the sub-component list header's picture (a chip), on magenta.
Standard library only; run from the repository root:  python3 tools/gen_service_pack_pictures.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_msg_icons import bmp_bytes  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "resources", "bitmaps")
SIZE = 16
DESKTOP = (58, 110, 165)  # the desktop colour: left out when the tree shows the picture
KEY = (0xFF, 0x00, 0xFF)
OUTLINE = (0x80, 0x60, 0x00)
BACK = (0xE0, 0xB0, 0x30)
FRONT = (0xFF, 0xD8, 0x60)
PAPER = (0xFF, 0xFF, 0xFF)
SELECT = (0x0A, 0x24, 0x6A)


def blank(colour):
    return [[colour] * SIZE for _ in range(SIZE)]


def fill(rows, x0, y0, x1, y1, colour):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            rows[y][x] = colour


def frame(rows, x0, y0, x1, y1, colour):
    for x in range(x0, x1 + 1):
        rows[y0][x] = rows[y1][x] = colour
    for y in range(y0, y1 + 1):
        rows[y][x0] = rows[y][x1] = colour


def closed_folder():
    rows = blank(DESKTOP)
    fill(rows, 1, 3, 6, 4, BACK)  # the tab
    frame(rows, 1, 3, 6, 4, OUTLINE)
    fill(rows, 1, 4, 14, 13, FRONT)
    frame(rows, 1, 4, 14, 13, OUTLINE)
    return rows


def open_folder():
    rows = blank(DESKTOP)
    fill(rows, 1, 3, 6, 4, BACK)
    frame(rows, 1, 3, 6, 4, OUTLINE)
    fill(rows, 1, 4, 12, 13, BACK)  # the back wall
    frame(rows, 1, 4, 12, 13, OUTLINE)
    fill(rows, 3, 5, 10, 8, PAPER)  # a sheet inside
    for y in range(8, 14):  # the front flap, tilted open
        shift = 13 - y
        for x in range(1 + shift // 2 + 2, 15 - shift // 2 + 1):
            if x < SIZE:
                rows[y][x] = FRONT
        rows[y][1 + shift // 2 + 2] = OUTLINE
        rows[y][min(15, 15 - shift // 2)] = OUTLINE
    for x in range(3, 16):
        rows[8][x] = OUTLINE
    for x in range(1, 15):
        rows[13][x] = OUTLINE
    return rows


def selected(rows):
    rows = [list(r) for r in rows]
    frame(rows, 0, 1, 15, 15, SELECT)
    return rows


def chip():
    rows = blank(KEY)
    for x in (4, 7, 10):  # pins above and below
        fill(rows, x, 1, x + 1, 3, (0xA0, 0xA0, 0xA0))
        fill(rows, x, 12, x + 1, 14, (0xA0, 0xA0, 0xA0))
    fill(rows, 2, 4, 13, 11, (0x30, 0x30, 0x30))
    frame(rows, 2, 4, 13, 11, (0x00, 0x00, 0x00))
    rows[5][3] = (0xFF, 0xFF, 0xFF)  # the notch of pin 1
    fill(rows, 6, 7, 9, 8, (0x40, 0xC0, 0x40))
    return rows


def main():
    os.makedirs(OUT, exist_ok=True)
    pictures = {
        "folder_closed.bmp": closed_folder(),
        "folder_closed_sel.bmp": selected(closed_folder()),
        "folder_open.bmp": open_folder(),
        "folder_open_sel.bmp": selected(open_folder()),
        "components.bmp": chip(),
    }
    for name, rows in pictures.items():
        path = os.path.join(OUT, name)
        with open(path, "wb") as f:
            f.write(bmp_bytes(rows))
        print(path)


if __name__ == "__main__":
    main()
