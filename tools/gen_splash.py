#!/usr/bin/env python3
"""Writes the start-up splash picture, resources/bitmaps/splash.bmp (bitmap 252), as a 24-bit
bitmap: the program's name in large white letters on a vertical gradient of the dialog colour,
with a thin light rule and the technology line below. Its size is the splash dialog's
(232 x 179 dialog units of the pinned dialog font, 348 x 268 pixels). Letters are drawn from a
5 x 7 dot font so the picture needs no font files. Standard library only; run from the
repository root:  python3 tools/gen_splash.py
"""
import os
import struct

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "resources", "bitmaps", "splash.bmp")

WIDTH, HEIGHT = 348, 268
TOP = (0x4A, 0x80, 0xC0)      # lighter than the dialog colour
BOTTOM = (0x1E, 0x3C, 0x64)   # darker than the dialog colour
WHITE = (0xFF, 0xFF, 0xFF)
LIGHT = (0xA5, 0xBE, 0xFF)    # the static text colour of the styled dialogs

FONT = {
    "V": ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    "I": ["11111", "00100", "00100", "00100", "00100", "00100", "11111"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "C": ["01110", "10001", "10000", "10000", "10000", "10001", "01110"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "W": ["10001", "10001", "10001", "10101", "10101", "11011", "10001"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "H": ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
    "N": ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    "G": ["01110", "10001", "10000", "10111", "10001", "10001", "01111"],
    "Y": ["10001", "10001", "01010", "00100", "00100", "00100", "00100"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "-": ["00000", "00000", "00000", "11111", "00000", "00000", "00000"],
    " ": ["00000"] * 7,
}


def text_width(text, scale):
    return len(text) * 6 * scale - scale


def draw_text(pixels, text, top, scale, colour):
    left = (WIDTH - text_width(text, scale)) // 2
    for i, ch in enumerate(text):
        rows = FONT[ch]
        for ry, row in enumerate(rows):
            for rx, bit in enumerate(row):
                if bit != "1":
                    continue
                for dy in range(scale):
                    for dx in range(scale):
                        x = left + i * 6 * scale + rx * scale + dx
                        y = top + ry * scale + dy
                        if 0 <= x < WIDTH and 0 <= y < HEIGHT:
                            pixels[y][x] = colour


def main():
    pixels = []
    for y in range(HEIGHT):
        t = y / (HEIGHT - 1)
        c = tuple(round(TOP[k] + (BOTTOM[k] - TOP[k]) * t) for k in range(3))
        pixels.append([c] * WIDTH)
    draw_text(pixels, "VIMCO", 70, 10, WHITE)
    for y in (156, 157):
        for x in range(54, WIDTH - 54):
            pixels[y][x] = LIGHT
    draw_text(pixels, "CAMERA SET-UP", 174, 3, WHITE)
    draw_text(pixels, "PELLOW TECHNOLOGY", 214, 2, LIGHT)

    row_bytes = (WIDTH * 3 + 3) & ~3
    data = bytearray()
    for y in range(HEIGHT - 1, -1, -1):
        row = bytearray()
        for r, g, b in pixels[y]:
            row += bytes((b, g, r))
        row += b"\0" * (row_bytes - len(row))
        data += row
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(OUT, "wb") as f:
        f.write(header + info + data)


if __name__ == "__main__":
    main()
