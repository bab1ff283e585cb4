#!/usr/bin/env python3
"""Writes the installer helper's pictures as 24-bit bitmaps under installer-helper/bitmaps/:
bitmap 103 (jib_side.bmp, the tall picture beside the welcome and final wizard pages and the
fallback of the bitmap helper) and bitmaps 200 and 201 (jib_banner.bmp, jib_banner_small.bmp,
the banners of the inner pages). Plain blue gradients in the program's colours with a lighter
band; standard library only. Run from the repository root:  python3 tools/gen_jib_bitmaps.py
"""
import os
import struct

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "installer-helper", "bitmaps")

BLUE = (0x35, 0x64, 0x9C)  # the program's dialog colour (red, green, blue)
LIGHT = (0xD8, 0xE4, 0xF2)


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def write_bmp(path, width, height, pixel):
    row_pad = (4 - (width * 3) % 4) % 4
    size = 54 + (width * 3 + row_pad) * height
    with open(path, "wb") as f:
        f.write(b"BM" + struct.pack("<IHHI", size, 0, 0, 54))
        f.write(struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, size - 54, 2835, 2835, 0, 0))
        for y in range(height - 1, -1, -1):  # bottom-up rows
            for x in range(width):
                r, g, b = pixel(x, y)
                f.write(bytes((b, g, r)))
            f.write(b"\0" * row_pad)


def side(x, y, w=82, h=157):
    t = y / (h - 1)
    c = mix(BLUE, (0x10, 0x28, 0x48), t)
    return mix(c, LIGHT, 0.35) if abs(y - h // 3) < 3 else c


def banner(w, h):
    def pixel(x, y):
        return mix(LIGHT, BLUE, x / (w - 1)) if y < h - 2 else BLUE
    return pixel


def main():
    os.makedirs(OUT, exist_ok=True)
    write_bmp(os.path.join(OUT, "jib_side.bmp"), 82, 157, side)
    write_bmp(os.path.join(OUT, "jib_banner.bmp"), 250, 29, banner(250, 29))
    write_bmp(os.path.join(OUT, "jib_banner_small.bmp"), 125, 29, banner(125, 29))


if __name__ == "__main__":
    main()
