#!/usr/bin/env python3
"""Writes the pictures of the PTZ control panels, drawn stand-ins, under resources/bitmaps/ (listed
in resources/PTZPanels.rc):

  183 ptz_focus_in.bmp   184 ptz_focus_out.bmp   185 ptz_zoom_in.bmp    186 ptz_zoom_out.bmp
  206 ptz_iris_open.bmp  207 ptz_iris_close.bmp  397 ptz_wiper.bmp      398 ptz_washer.bmp
      (24 x 24, white symbols on the keying colour magenta, drawn centred on the button's face)
  209 ptz_joystick.bmp   210 ptz_joystick_down.bmp   211 ptz_joystick_disabled.bmp
      (65 x 65, the joystick's round pad with the four direction marks, on the panels' colour)
  212 ptz_joystick.cur   (32 x 32, the pointer shape while the joystick is held: a four-way arrow
      with its hot spot in the middle)

Standard library only; run from the repository root: python3 tools/gen_ptz_pictures.py
"""
import math
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_msg_icons import bmp_bytes  # noqa: E402
from gen_pad_pictures import inside_triangle  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "resources", "bitmaps")
KEY = (255, 0, 255)
WHITE = (255, 255, 255)
PANEL = (0x35, 0x64, 0x9C)  # the panels' background


def symbol(kind, size=24):
    c = (size - 1) / 2.0
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            dx, dy = x - c, y - c
            r = math.hypot(dx, dy)
            on = False
            if kind in ("zoom_in", "zoom_out"):
                # A magnifying glass with a plus or a minus.
                on = 5.5 <= math.hypot(dx + 2, dy + 2) <= 7.5 or (dx > 2 and dy > 2 and abs(dx - dy) < 1.6 and dx < 9)
                if abs(dy + 2) < 1 and abs(dx + 2) < 4:
                    on = True
                if kind == "zoom_in" and abs(dx + 2) < 1 and abs(dy + 2) < 4:
                    on = True
            elif kind in ("focus_in", "focus_out"):
                # Two triangles meeting (near) or parting (far), with a bar between.
                if kind == "focus_in":
                    on = inside_triangle(x, y, (2, 5), (2, 18), (9, 11.5)) or inside_triangle(x, y, (21, 5), (21, 18), (14, 11.5))
                else:
                    on = inside_triangle(x, y, (9, 5), (9, 18), (2, 11.5)) or inside_triangle(x, y, (14, 5), (14, 18), (21, 11.5))
                on = on or (abs(dx) < 1 and abs(dy) < 9)
            elif kind in ("iris_open", "iris_close"):
                # A ring with a large (open) or a small (closed) hole.
                hole = 4.5 if kind == "iris_open" else 1.5
                on = hole <= r <= 9.5
            elif kind == "wiper":
                # An arc with the blade from its centre.
                on = (9 <= math.hypot(dx, dy - 8) <= 10.5 and dy - 8 < 0) or (abs(dx + (dy - 8) * 0.5) < 1.2 and -10 < dy - 8 < 0)
            elif kind == "washer":
                # Three drops.
                for cx in (-6, 0, 6):
                    if math.hypot(dx - cx, dy - 3) < 3 or inside_triangle(x, y, (c + cx - 2.5, c + 2), (c + cx + 2.5, c + 2), (c + cx, c - 6)):
                        on = True
            row.append(WHITE if on else KEY)
        rows.append(row)
    return rows


def joystick(state):
    size = 65
    c = (size - 1) / 2.0
    face = {"up": (120, 140, 175), "down": (80, 95, 125), "disabled": (140, 140, 140)}[state]
    rim = {"up": (220, 225, 235), "down": (150, 160, 180), "disabled": (190, 190, 190)}[state]
    mark = (255, 255, 255) if state != "disabled" else (210, 210, 210)
    arrows = (((32, 4), (26, 12), (38, 12)), ((32, 60), (26, 52), (38, 52)),
              ((4, 32), (12, 26), (12, 38)), ((60, 32), (52, 26), (52, 38)))
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            r = math.hypot(x - c, y - c)
            if r > 31.5:
                row.append(PANEL)
                continue
            colour = rim if r > 29 else face
            if r < 6 or any(inside_triangle(x, y, *a) for a in arrows):
                colour = mark
            row.append(colour)
        rows.append(row)
    return rows


def cursor_bytes():
    """A 32 x 32 cursor file (one 32-bit image with its AND mask), a four-way arrow, hot spot
    (15, 15)."""
    size = 32
    c = 15.5
    pixels = []
    for y in range(size):
        row = []
        for x in range(size):
            dx, dy = x - c, y - c
            arrow = (abs(dx) < 1.5 and abs(dy) < 12) or (abs(dy) < 1.5 and abs(dx) < 12)
            for (ax, ay, bx, by, tx, ty) in ((10, 5, 21, 5, 15.5, 0), (10, 26, 21, 26, 15.5, 31),
                                             (5, 10, 5, 21, 0, 15.5), (26, 10, 26, 21, 31, 15.5)):
                if inside_triangle(x, y, (ax, ay), (bx, by), (tx, ty)):
                    arrow = True
            border = False
            if not arrow:
                for ox in (-1, 0, 1):
                    for oy in (-1, 0, 1):
                        xx, yy = dx + ox, dy + oy
                        if (abs(xx) < 1.5 and abs(yy) < 12) or (abs(yy) < 1.5 and abs(xx) < 12):
                            border = True
            if arrow:
                row.append((255, 255, 255, 255))
            elif border:
                row.append((0, 0, 0, 255))
            else:
                row.append((0, 0, 0, 0))
        pixels.append(row)
    xor = bytearray()
    for row in reversed(pixels):
        for (r, g, b, a) in row:
            xor += bytes((b, g, r, a))
    mask = bytearray()
    for row in reversed(pixels):
        bits = 0
        line = bytearray()
        for i, (_, _, _, a) in enumerate(row):
            bits = (bits << 1) | (1 if a == 0 else 0)
            if i % 8 == 7:
                line.append(bits)
                bits = 0
        mask += line
    info = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    image = info + bytes(xor) + bytes(mask)
    header = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", size, size, 0, 0, 15, 15, len(image), 6 + 16)
    return header + entry + image


def main():
    os.makedirs(OUT, exist_ok=True)
    for kind in ("focus_in", "focus_out", "zoom_in", "zoom_out", "iris_open", "iris_close", "wiper", "washer"):
        with open(os.path.join(OUT, "ptz_%s.bmp" % kind), "wb") as f:
            f.write(bmp_bytes(symbol(kind)))
    for state, suffix in (("up", ""), ("down", "_down"), ("disabled", "_disabled")):
        with open(os.path.join(OUT, "ptz_joystick%s.bmp" % suffix), "wb") as f:
            f.write(bmp_bytes(joystick(state)))
    with open(os.path.join(OUT, "ptz_joystick.cur"), "wb") as f:
        f.write(cursor_bytes())


if __name__ == "__main__":
    main()
