#!/usr/bin/env python3
"""Writes the message dialog's icons, resources/bitmaps/msg_info.bmp (bitmap 200: a blue disc with
a white "i") and resources/bitmaps/msg_error.bmp (bitmap 201: a red disc with a white cross), as
24-bit bitmaps. Everything outside the disc is the keying colour magenta (FF00FF), which the bitmap
control leaves out, so the dialog's own colour shows around the disc. Edges are not blended: a
pixel is either the shape's or the key, as a keyed bitmap needs. Standard library only; run from
the repository root:  python3 tools/gen_msg_icons.py
"""
import math
import os
import struct

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "resources", "bitmaps")

# The picture placeholder of the message dialog is about 22 x 21 pixels; the icon fits inside it.
SIZE = 20
SAMPLES = 4  # sub-pixel samples per axis; a pixel takes the colour most of its samples hit

KEY = (0xFF, 0x00, 0xFF)
WHITE = (0xFF, 0xFF, 0xFF)
INFO_BLUE = (0x18, 0x60, 0xD8)
ERROR_RED = (0xD0, 0x20, 0x20)
RING = (0xFF, 0xFF, 0xFF)


def disc_shape(fill, inner):
    """A shape function: a disc of fill with a one-pixel white ring; inner(x, y, r) paints the
    sign (coordinates relative to the centre, r the disc radius) and answers a colour or None."""
    r = SIZE / 2.0

    def shape(x, y):
        dx, dy = x - r, y - r
        d = math.hypot(dx, dy)
        if d > r:
            return KEY
        if d > r - 1.2:
            return RING
        return inner(dx, dy, r) or fill

    return shape


def info_sign(dx, dy, r):
    # The dot above, the stem below, both white.
    if math.hypot(dx, dy + 0.42 * r) <= 0.15 * r:
        return WHITE
    if abs(dx) <= 0.13 * r and -0.18 * r <= dy <= 0.58 * r:
        return WHITE
    return None


def error_sign(dx, dy, r):
    # Two diagonal bars crossing at the centre.
    half = 0.45 * r
    width = 0.14 * r
    if abs(dx) <= half and abs(dy) <= half:
        if abs(dx - dy) / math.sqrt(2) <= width or abs(dx + dy) / math.sqrt(2) <= width:
            return WHITE
    return None


def render(shape):
    rows = []
    for py in range(SIZE):
        row = []
        for px in range(SIZE):
            votes = {}
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    c = shape(px + (sx + 0.5) / SAMPLES, py + (sy + 0.5) / SAMPLES)
                    votes[c] = votes.get(c, 0) + 1
            row.append(max(sorted(votes), key=lambda c: votes[c]))
        rows.append(row)
    return rows


def bmp_bytes(rows):
    """A 24-bit BI_RGB bitmap file of rows (top row first), rows stored bottom-up, blue green red,
    each padded to four bytes."""
    height = len(rows)
    width = len(rows[0])
    stride = (width * 3 + 3) & ~3
    pixels = bytearray()
    for row in reversed(rows):
        line = bytearray()
        for (red, green, blue) in row:
            line += bytes((blue, green, red))
        line += bytes(stride - len(line))
        pixels += line
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 3780, 3780, 0, 0)
    header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
    return header + info + bytes(pixels)


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, shape in (("msg_info.bmp", disc_shape(INFO_BLUE, info_sign)),
                        ("msg_error.bmp", disc_shape(ERROR_RED, error_sign))):
        path = os.path.join(OUT, name)
        with open(path, "wb") as f:
            f.write(bmp_bytes(render(shape)))
        print(path)


if __name__ == "__main__":
    main()
