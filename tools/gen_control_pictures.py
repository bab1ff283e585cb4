#!/usr/bin/env python3
"""Writes the pictures of the check-box and On/Off button looks as 13 x 13 24-bit bitmaps under
resources/bitmaps/ (listed in resources/ControlPictures.rc), and the slider thumbs:

  140 check_on.bmp        check box, checked: a white box with a dark tick
  141 check_off.bmp       check box, unchecked: the empty white box
  203 check_on_dis.bmp    the checked box disabled (greyed box and tick)
  204 check_off_dis.bmp   the unchecked box disabled
  160 onoff_off.bmp       On/Off button off: a hollow light ring
  161 onoff_on.bmp        On/Off button on: the ring with a lit yellow centre
  162 onoff_off_dis.bmp   off, disabled (grey ring)
  163 onoff_on_dis.bmp    on, disabled (grey ring, grey centre)
  190 thumb.bmp           the slider thumb (11 x 19): a light pointer with a dark outline
  189 thumb_dis.bmp       the thumb disabled (grey)

The settings pages' Select boxes tick the settings selected for transfer, so the checked state is
the ticked picture. Pixels outside the On/Off ring are the keying colour magenta (FF00FF), so the
button's background shows there. Standard library only; run from the repository root:
python3 tools/gen_control_pictures.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_msg_icons import bmp_bytes  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "resources", "bitmaps")
SIZE = 13

KEY = (0xFF, 0x00, 0xFF)
WHITE = (0xFF, 0xFF, 0xFF)
FRAME = (0x24, 0x36, 0x66)       # the library's dark frame colour
TICK = (0x24, 0x36, 0x66)
GREY_BOX = (0xC8, 0xC8, 0xC8)
GREY_FRAME = (0x80, 0x80, 0x80)
GREY_TICK = (0x80, 0x80, 0x80)
RING = (0xF0, 0xF0, 0xF0)
HOLLOW = (0x35, 0x50, 0x6A)      # a dark centre (the off state)
LIT = (0xFF, 0xDA, 0x57)          # the lit centre (the on state)
GREY_RING = (0xA0, 0xA0, 0xA0)
GREY_LIT = (0xB8, 0xB8, 0xB8)


def on_tick(x, y):
    """The tick: a short stroke down to (5, 9), then a long one up to (10, 3), two pixels wide."""
    def near(ax, ay, bx, by):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
        return math.hypot(x - (ax + t * dx), y - (ay + t * dy)) <= 0.9
    return near(2.5, 6.0, 5.0, 9.0) or near(5.0, 9.0, 10.0, 3.0)


def check_box(box, frame, tick):
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            if x in (0, SIZE - 1) or y in (0, SIZE - 1):
                row.append(frame)
            elif tick and on_tick(x, y):
                row.append(tick)
            else:
                row.append(box)
        rows.append(row)
    return rows


def on_off(ring, centre):
    rows = []
    c = (SIZE - 1) / 2.0
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            d = math.hypot(x - c, y - c)
            if d > 6.3:
                row.append(KEY)
            elif d > 4.6:
                row.append(ring)
            else:
                row.append(centre)
        rows.append(row)
    return rows


THUMB_W, THUMB_H = 11, 19
THUMB_FACE = (0xF0, 0xF0, 0xF0)
THUMB_EDGE = (0x24, 0x36, 0x66)
THUMB_DIS_FACE = (0xC0, 0xC0, 0xC0)
THUMB_DIS_EDGE = (0x80, 0x80, 0x80)


def thumb(face, edge):
    """A pointer standing on the channel: a box with its lower end drawn to a point."""
    def inside(x, y):
        # The lower 5 rows narrow by one pixel per row on each side.
        cut = max(0, y - (THUMB_H - 6))
        return cut <= x <= THUMB_W - 1 - cut

    rows = []
    for y in range(THUMB_H):
        row = []
        for x in range(THUMB_W):
            if not inside(x, y):
                row.append(KEY)
            elif not (inside(x - 1, y) and inside(x + 1, y) and inside(x, y - 1) and inside(x, y + 1)) or y == 0:
                row.append(edge)
            else:
                row.append(face)
        rows.append(row)
    return rows


PICTURES = (
    ("check_on.bmp", check_box(WHITE, FRAME, TICK)),
    ("check_off.bmp", check_box(WHITE, FRAME, None)),
    ("check_on_dis.bmp", check_box(GREY_BOX, GREY_FRAME, GREY_TICK)),
    ("check_off_dis.bmp", check_box(GREY_BOX, GREY_FRAME, None)),
    ("onoff_off.bmp", on_off(RING, HOLLOW)),
    ("onoff_on.bmp", on_off(RING, LIT)),
    ("onoff_off_dis.bmp", on_off(GREY_RING, HOLLOW)),
    ("onoff_on_dis.bmp", on_off(GREY_RING, GREY_LIT)),
    ("thumb.bmp", thumb(THUMB_FACE, THUMB_EDGE)),
    ("thumb_dis.bmp", thumb(THUMB_DIS_FACE, THUMB_DIS_EDGE)),
)


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, rows in PICTURES:
        path = os.path.join(OUT, name)
        with open(path, "wb") as f:
            f.write(bmp_bytes(rows))
        print(path)


if __name__ == "__main__":
    main()
