#!/usr/bin/env python3
"""Writes the side pictures of the in-house tab control, resources/bitmaps/tab_*.bmp, as 24-bit
bitmaps: the slanted left and right edge of a tab in three states (enabled 10 x 19, selected
10 x 21, disabled 11 x 20 pixels). Outside the slant is the keying colour magenta (FF00FF), which
the control leaves out, so the tab's outline follows the slant; the edge is a light line, the
inside the tab body colour. Standard library only; run from the repository root:
python3 tools/gen_tab_pictures.py
"""
import os

import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_msg_icons import bmp_bytes  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "resources", "bitmaps")

KEY = (0xFF, 0x00, 0xFF)
BODY = (0x35, 0x64, 0x9C)       # the tab body colour of the control's colour table
EDGE = (0xC6, 0xD1, 0xF1)       # the light line of tab tops
EDGE_SELECTED = (0xDE, 0xE7, 0xFE)
EDGE_DISABLED = (0xA4, 0xBD, 0xFE)


def left_side(width, height, edge):
    rows = []
    for y in range(height):
        # The slant runs from the bottom-left corner to the top-right one.
        at = round((width - 2) * (height - 1 - y) / (height - 1))
        row = []
        for x in range(width):
            row.append(KEY if x < at else edge if x == at or y == 0 else BODY)
        rows.append(row)
    return rows


def right_side(width, height, edge):
    return [list(reversed(row)) for row in left_side(width, height, edge)]


def main():
    os.makedirs(OUT, exist_ok=True)
    pictures = {
        "tab_left.bmp": left_side(10, 19, EDGE),
        "tab_right.bmp": right_side(10, 19, EDGE),
        "tab_left_sel.bmp": left_side(10, 21, EDGE_SELECTED),
        "tab_right_sel.bmp": right_side(10, 21, EDGE_SELECTED),
        "tab_left_dis.bmp": left_side(11, 20, EDGE_DISABLED),
        "tab_right_dis.bmp": right_side(11, 20, EDGE_DISABLED),
    }
    for name, rows in pictures.items():
        path = os.path.join(OUT, name)
        with open(path, "wb") as f:
            f.write(bmp_bytes(rows))
        print(path)


if __name__ == "__main__":
    main()
