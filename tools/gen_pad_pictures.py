#!/usr/bin/env python3
"""Writes the pictures of the camera key pad (camera navigation, BLC and motion pages), drawn
stand-ins, as 30 x 30 24-bit bitmaps under resources/bitmaps/ (listed in resources/PadPictures.rc):
a round button with an arrow or a centre dot, each released and pressed (darker, the symbol
shifted by one pixel):

  181 pad_up.bmp     182 pad_up_down.bmp
  175 pad_down.bmp   176 pad_down_down.bmp
  177 pad_left.bmp   178 pad_left_down.bmp
  179 pad_right.bmp  180 pad_right_down.bmp
  198 pad_centre.bmp 205 pad_centre_down.bmp

Pixels outside the round button are the keying colour magenta (FF00FF), so a click there misses
the button. Standard library only; run from the repository root: python3 tools/gen_pad_pictures.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_msg_icons import bmp_bytes  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "resources", "bitmaps")
SIZE = 30
KEY = (255, 0, 255)


def inside_triangle(px, py, a, b, c):
    def side(p, q, r):
        return (p[0] - r[0]) * (q[1] - r[1]) - (q[0] - r[0]) * (p[1] - r[1])
    d1 = side((px, py), a, b)
    d2 = side((px, py), b, c)
    d3 = side((px, py), c, a)
    neg = d1 < 0 or d2 < 0 or d3 < 0
    pos = d1 > 0 or d2 > 0 or d3 > 0
    return not (neg and pos)


def picture(symbol, pressed):
    face = (120, 140, 175) if not pressed else (80, 95, 125)
    rim = (220, 225, 235) if not pressed else (150, 160, 180)
    mark = (255, 255, 255)
    shift = 1 if pressed else 0
    c = (SIZE - 1) / 2.0
    tri = {
        "up": ((15, 7), (7, 20), (23, 20)),
        "down": ((15, 22), (7, 9), (23, 9)),
        "left": ((7, 15), (20, 7), (20, 23)),
        "right": ((22, 15), (9, 7), (9, 23)),
    }
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            r2 = (x - c) ** 2 + (y - c) ** 2
            if r2 > 14.5 ** 2:
                row.append(KEY)
                continue
            colour = rim if r2 > 12.5 ** 2 else face
            sx, sy = x - shift, y - shift
            if symbol == "centre":
                if (sx - c) ** 2 + (sy - c) ** 2 <= 4.5 ** 2:
                    colour = mark
            elif inside_triangle(sx, sy, *tri[symbol]):
                colour = mark
            row.append(colour)
        rows.append(row)
    return rows


def main():
    os.makedirs(OUT, exist_ok=True)
    for symbol in ("up", "down", "left", "right", "centre"):
        for pressed in (False, True):
            name = "pad_%s%s.bmp" % (symbol, "_down" if pressed else "")
            with open(os.path.join(OUT, name), "wb") as f:
                f.write(bmp_bytes(picture(symbol, pressed)))


if __name__ == "__main__":
    main()
