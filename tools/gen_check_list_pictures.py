#!/usr/bin/env python3
"""Writes the four state pictures of the check-list box, resources/bitmaps/cl_*.bmp, 11 x 11
pixels each (24-bit): a framed white box, empty (unchecked), with a tick (checked), with a
filled square (partly checked) and greyed (disabled). Standard library only; run from the
repository root:  python3 tools/gen_check_list_pictures.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_msg_icons import bmp_bytes  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "resources", "bitmaps")
SIZE = 11
FRAME = (0x24, 0x36, 0x66)
WHITE = (0xFF, 0xFF, 0xFF)
MARK = (0x00, 0x00, 0x00)
GREY = (0xC0, 0xC0, 0xC0)
GREY_FRAME = (0x80, 0x80, 0x80)

TICK = {(2, 5), (3, 6), (4, 7), (5, 6), (6, 5), (7, 4), (8, 3),
        (2, 6), (3, 7), (4, 8), (5, 7), (6, 6), (7, 5), (8, 4)}


def box(inner, frame=FRAME, fill=WHITE):
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            if x in (0, SIZE - 1) or y in (0, SIZE - 1):
                row.append(frame)
            else:
                row.append(inner(x, y) or fill)
        rows.append(row)
    return rows


def main():
    os.makedirs(OUT, exist_ok=True)
    pictures = {
        "cl_checked.bmp": box(lambda x, y: MARK if (x, y) in TICK else None),
        "cl_unchecked.bmp": box(lambda x, y: None),
        "cl_middle.bmp": box(lambda x, y: GREY_FRAME if 3 <= x <= 7 and 3 <= y <= 7 else None),
        "cl_disabled.bmp": box(lambda x, y: None, GREY_FRAME, GREY),
    }
    for name, rows in pictures.items():
        path = os.path.join(OUT, name)
        with open(path, "wb") as f:
            f.write(bmp_bytes(rows))
        print(path)


if __name__ == "__main__":
    main()
