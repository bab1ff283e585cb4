#!/usr/bin/env python3
"""Writes the pictures of the custom tour page's buttons, drawn stand-ins, as 20 x 20 24-bit
bitmaps under resources/bitmaps/ (listed in resources/TarnTourPages.rc):

  317 tour_up.bmp      an upward arrow (move the scene up)
  318 tour_down.bmp    a downward arrow (move the scene down)
  374 tour_add.bmp     an arrow pointing left with a plus (add the scene to the tour)
  375 tour_remove.bmp  a cross (remove the scene from the tour)

Standard library only; run from the repository root: python3 tools/gen_tour_pictures.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_msg_icons import bmp_bytes  # noqa: E402
from gen_pad_pictures import inside_triangle  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "resources", "bitmaps")
SIZE = 20
FACE = (212, 208, 200)
EDGE = (128, 128, 128)
MARK = (20, 40, 110)


def picture(symbol):
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            colour = EDGE if x in (0, SIZE - 1) or y in (0, SIZE - 1) else FACE
            mark = False
            if symbol == "up":
                mark = inside_triangle(x, y, (10, 3), (3, 11), (16, 11)) or (7 <= x <= 12 and 11 <= y <= 16)
            elif symbol == "down":
                mark = inside_triangle(x, y, (10, 16), (3, 8), (16, 8)) or (7 <= x <= 12 and 3 <= y <= 8)
            elif symbol == "add":
                mark = inside_triangle(x, y, (2, 12), (9, 6), (9, 18)) or (9 <= x <= 15 and 10 <= y <= 13)
                mark = mark or (14 <= x <= 17 and 4 <= y <= 5) or (15 <= x <= 16 and 2 <= y <= 7)
            elif symbol == "remove":
                mark = 4 <= x <= 15 and 4 <= y <= 15 and (abs(x - y) <= 1 or abs(x + y - 19) <= 1)
            row.append(MARK if mark else colour)
        rows.append(row)
    return rows


def main():
    os.makedirs(OUT, exist_ok=True)
    for symbol in ("up", "down", "add", "remove"):
        with open(os.path.join(OUT, "tour_%s.bmp" % symbol), "wb") as f:
            f.write(bmp_bytes(picture(symbol)))


if __name__ == "__main__":
    main()
