#!/usr/bin/env python3
"""Writes the main dialog's logo and indicator pictures as 24-bit bitmaps under resources/bitmaps/
(listed in resources/ShellPictures.rc). Magenta (FF00FF) is the keying colour: the dialog's
background shows there.

  170 link_on.bmp      connection indicator, device connected: a lit green lamp
  171 link_off.bmp     connection indicator, no device: a dark red lamp
  173 logo.bmp         the program's name in light block letters
  279 alarm_on.bmp     alarm indicator on: a red disc with a white "!"
  280 alarm_off.bmp    alarm indicator off: the same in grey
  284 motion_on.bmp    motion indicator on: an amber disc with a white "M"
  285 motion_off.bmp   motion indicator off: the same in grey

The navigation and command buttons show one picture each, centred on the button's face (the button
draws its pressed, checked and disabled looks from it); the Help button is a shaped button with a
released and a pressed picture:

  202 nav_overview.bmp   Overview: a sheet with lines of text
  167 nav_offline.bmp    Config Offline: a yellow folder holding a sheet
  272 nav_online.bmp     Config Online: a camera with a green link lamp
  168 nav_control.bmp    Camera Control: a keyboard with a joystick
  320 nav_logs.bmp       Logs: a clipboard with a list
  166 nav_exit.bmp       Exit: an open door with a red arrow leaving it
  195 cmd_load.bmp       Load: an open folder with a green arrow out of it
  194 cmd_save.bmp       Save: a floppy disk
  193 cmd_upload.bmp     Upload: a green arrow up from a sheet to a camera
  192 cmd_download.bmp   Download: a blue arrow down from a camera to a sheet
  196 cmd_firmware.bmp   Upload Firmware: a chip with a green arrow up
  321 cmd_default.bmp    Factory Defaults: an orange circular arrow
  417 cmd_migration.bmp  Migration: an arrow from one sheet to another
  2002 cmd_print.bmp     Print: a printer with a sheet
  159 help_up.bmp        Help released: a light disc with a white "?"
  158 help_down.bmp      Help pressed: the same darker, the mark one pixel lower right

Standard library only; run from the repository root: python3 tools/gen_shell_pictures.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_msg_icons import bmp_bytes  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "resources", "bitmaps")
KEY = (0xFF, 0x00, 0xFF)
WHITE = (0xFF, 0xFF, 0xFF)

# 5 x 7 block letters.
GLYPHS = {
    "V": ["10001", "10001", "10001", "10001", "01010", "01010", "00100"],
    "I": ["11111", "00100", "00100", "00100", "00100", "00100", "11111"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "C": ["01111", "10000", "10000", "10000", "10000", "10000", "01111"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "!": ["00100", "00100", "00100", "00100", "00100", "00000", "00100"],
    "?": ["01110", "10001", "00001", "00110", "00100", "00000", "00100"],
}


def text_mask(text, scale):
    width = (len(text) * 6 - 1) * scale
    height = 7 * scale
    mask = [[False] * width for _ in range(height)]
    for i, ch in enumerate(text):
        glyph = GLYPHS[ch]
        for gy, line in enumerate(glyph):
            for gx, bit in enumerate(line):
                if bit == "1":
                    for dy in range(scale):
                        for dx in range(scale):
                            mask[gy * scale + dy][(i * 6 + gx) * scale + dx] = True
    return mask


def lamp(size, centre, rim, mark=None):
    """A disc on the keying colour, lighter towards its top left, with a white mark in its middle."""
    rows = []
    r = size / 2 - 1
    mask = text_mask(mark, 2) if mark else None
    for y in range(size):
        row = []
        for x in range(size):
            d = math.hypot(x + 0.5 - size / 2, y + 0.5 - size / 2)
            if d > r:
                row.append(KEY)
                continue
            if d > r - 2:
                row.append(rim)
                continue
            shine = max(0.0, 1.0 - math.hypot(x - size * 0.35, y - size * 0.35) / (size * 0.6))
            row.append(tuple(min(255, int(c + (255 - c) * 0.5 * shine)) for c in centre))
        rows.append(row)
    if mask:
        oy = (size - len(mask)) // 2
        ox = (size - len(mask[0])) // 2
        for y, line in enumerate(mask):
            for x, bit in enumerate(line):
                if bit:
                    rows[oy + y][ox + x] = WHITE
    return rows


def logo():
    mask = text_mask("VIMCO", 4)
    width, height = len(mask[0]) + 8, len(mask) + 8
    rows = [[KEY] * width for _ in range(height)]
    for y, line in enumerate(mask):
        for x, bit in enumerate(line):
            if bit:
                rows[y + 4][x + 4] = (0xF0, 0xF4, 0xFA)
                if rows[y + 5][x + 5] == KEY:
                    rows[y + 5][x + 5] = (0x30, 0x3C, 0x50)
    return rows


class Canvas:
    """Hard-edged drawing on the keying colour (no blending: a blended edge would tint magenta)."""

    def __init__(self, width, height):
        self.w, self.h = width, height
        self.rows = [[KEY] * width for _ in range(height)]

    def dot(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.rows[y][x] = c

    def fill(self, x0, y0, x1, y1, c):
        """Filled rectangle, both corners inclusive."""
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.dot(x, y, c)

    def box(self, x0, y0, x1, y1, c, inner=None):
        """Outlined rectangle, filled with inner when given."""
        if inner:
            self.fill(x0, y0, x1, y1, inner)
        for x in range(x0, x1 + 1):
            self.dot(x, y0, c)
            self.dot(x, y1, c)
        for y in range(y0, y1 + 1):
            self.dot(x0, y, c)
            self.dot(x1, y, c)

    def line(self, x0, y0, x1, y1, c, t=1):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            x = round(x0 + (x1 - x0) * i / steps)
            y = round(y0 + (y1 - y0) * i / steps)
            self.fill(x - (t - 1) // 2, y - (t - 1) // 2, x + t // 2, y + t // 2, c)

    def disc(self, cx, cy, r, c):
        for y in range(self.h):
            for x in range(self.w):
                if math.hypot(x + 0.5 - cx, y + 0.5 - cy) <= r:
                    self.rows[y][x] = c

    def ring(self, cx, cy, r, t, c, gap=None):
        """A ring of thickness t; gap (from, to) in degrees, clockwise from the right, stays open."""
        for y in range(self.h):
            for x in range(self.w):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
                if r - t < d <= r:
                    a = math.degrees(math.atan2(y + 0.5 - cy, x + 0.5 - cx)) % 360
                    if gap and gap[0] <= a <= gap[1]:
                        continue
                    self.rows[y][x] = c

    def poly(self, points, c):
        """Filled polygon: every pixel whose centre lies inside."""
        n = len(points)
        for y in range(self.h):
            for x in range(self.w):
                px, py = x + 0.5, y + 0.5
                inside = False
                for i in range(n):
                    (ax, ay), (bx, by) = points[i], points[(i + 1) % n]
                    if (ay > py) != (by > py) and px < ax + (py - ay) * (bx - ax) / (by - ay):
                        inside = not inside
                if inside:
                    self.rows[y][x] = c

    def text(self, s, x, y, c, scale=1):
        mask = text_mask(s, scale)
        for dy, line in enumerate(mask):
            for dx, bit in enumerate(line):
                if bit:
                    self.dot(x + dx, y + dy, c)


PAPER, INK, LINE = (0xF8, 0xF8, 0xF4), (0x30, 0x34, 0x3C), (0x8C, 0x96, 0xA8)
YELLOW, YELLOW_DARK = (0xF4, 0xC8, 0x40), (0xA8, 0x80, 0x18)
GREEN, GREEN_DARK = (0x40, 0xD0, 0x50), (0x18, 0x70, 0x20)
BLUE, BLUE_DARK = (0x60, 0xB0, 0xF8), (0x18, 0x50, 0x98)
RED, RED_DARK = (0xE8, 0x38, 0x30), (0x80, 0x10, 0x10)
ORANGE, ORANGE_DARK = (0xF8, 0x98, 0x28), (0x98, 0x50, 0x08)
GREY, GREY_DARK, GREY_LIGHT = (0xA8, 0xAC, 0xB4), (0x40, 0x44, 0x4C), (0xD8, 0xDC, 0xE0)


def sheet(c, x0, y0, x1, y1, lines=True):
    c.box(x0, y0, x1, y1, INK, PAPER)
    if lines:
        for y in range(y0 + 3, y1 - 1, 3):
            c.line(x0 + 2, y, x1 - 2, y, LINE)


def camera(c, x, y, w, h):
    """A box camera seen from the side, lens to the left."""
    c.box(x + 4, y, x + w - 1, y + h - 1, GREY_DARK, GREY_LIGHT)
    c.fill(x, y + h // 2 - 2, x + 3, y + h // 2 + 1, GREY_DARK)


def arrow(c, x, y0, y1, col, edge, half=5):
    """A vertical arrow from y0 to y1 (its head at y1), centred on x."""
    down = y1 > y0
    head = y1 - half if down else y1 + half
    c.fill(x - 2, min(y0, head), x + 2, max(y0, head), col)
    c.poly([(x - half - 0.5, head + 0.5), (x + half + 1.5, head + 0.5), (x + 0.5, y1 + (1.5 if down else -0.5))], col)
    c.dot(x - half, head, edge)
    c.dot(x + half, head, edge)


def right_arrow(c, x0, x1, y, col, half=5):
    c.fill(x0, y - 2, x1 - half, y + 2, col)
    c.poly([(x1 - half - 0.5, y - half - 0.5), (x1 - half - 0.5, y + half + 1.5), (x1 + 1.5, y + 0.5)], col)


def nav_overview():
    c = Canvas(36, 36)
    sheet(c, 7, 2, 28, 33, lines=False)
    c.fill(10, 6, 25, 8, BLUE_DARK)
    for y in (12, 16, 20, 24, 28):
        c.line(10, y, 15, y, LINE)
        c.line(18, y, 25, y, INK)
    return c.rows


def folder(c, x0, y0, x1, y1, open_=False):
    c.box(x0, y0 + 3, x1, y1, YELLOW_DARK, YELLOW_DARK)
    c.box(x0, y0, x0 + (x1 - x0) // 3, y0 + 3, YELLOW_DARK, YELLOW_DARK)
    if open_:
        c.poly([(x0 + 3.5, y0 + 9.5), (x1 + 3.5, y0 + 9.5), (x1 + 0.5, y1 + 1), (x0 + 0.5, y1 + 1)], YELLOW)
    else:
        c.box(x0, y0 + 6, x1, y1, YELLOW_DARK, YELLOW)


def nav_offline():
    c = Canvas(40, 36)
    folder(c, 3, 8, 36, 32)
    sheet(c, 10, 2, 29, 20)
    c.box(3, 14, 36, 32, YELLOW_DARK, YELLOW)
    c.line(5, 16, 34, 16, (0xFC, 0xE8, 0x90))
    return c.rows


def nav_online():
    c = Canvas(40, 36)
    camera(c, 2, 8, 30, 16)
    c.disc(10, 16, 0, GREY_DARK)
    c.fill(10, 24, 12, 30, GREY_DARK)
    c.fill(5, 30, 17, 32, GREY_DARK)
    c.disc(32.5, 8.5, 6, GREEN_DARK)
    c.disc(32.5, 8.5, 4.5, GREEN)
    c.disc(31, 7, 1.5, (0xC8, 0xFF, 0xC8))
    return c.rows


def nav_control():
    c = Canvas(44, 36)
    c.box(1, 16, 42, 33, GREY_DARK, GREY)
    c.fill(2, 17, 41, 32, KEY)
    for row, y in enumerate((19, 24)):
        for x in range(4 + row * 2, 38, 5):
            c.box(x, y, x + 3, y + 3, GREY, GREY_LIGHT)
    c.box(9, 29, 34, 31, GREY, GREY_LIGHT)
    c.fill(30, 4, 32, 15, GREY_DARK)
    c.disc(31.5, 4.5, 4, RED)
    c.disc(30.5, 3.5, 1.5, (0xFF, 0xB0, 0xA8))
    return c.rows


def nav_logs():
    c = Canvas(36, 36)
    c.box(5, 3, 30, 34, (0x60, 0x40, 0x20), (0x9C, 0x6C, 0x3C))
    c.box(7, 6, 28, 32, KEY)
    sheet(c, 8, 7, 27, 31, lines=False)
    c.fill(13, 1, 22, 5, GREY_DARK)
    c.fill(15, 2, 20, 3, GREY_LIGHT)
    for y in (11, 15, 19, 23, 27):
        c.fill(10, y, 11, y + 1, BLUE_DARK)
        c.line(13, y, 25, y, KEY)
    return c.rows


def nav_exit():
    c = Canvas(40, 36)
    c.box(3, 2, 22, 34, GREY_DARK, (0x38, 0x30, 0x28))
    c.poly([(4.0, 3.0), (15.0, 7.0), (15.0, 33.0), (4.0, 34.0)], (0xB0, 0x78, 0x40))
    c.fill(12, 18, 13, 20, YELLOW)
    right_arrow(c, 18, 38, 18, RED, half=7)
    return c.rows


def cmd_load():
    c = Canvas(30, 30)
    folder(c, 1, 12, 24, 28, open_=True)
    arrow(c, 20, 16, 1, GREEN, GREEN_DARK)
    return c.rows


def cmd_save():
    c = Canvas(30, 30)
    c.box(2, 2, 27, 27, BLUE_DARK, (0x28, 0x48, 0x88))
    c.box(6, 1, 23, 11, KEY)
    c.box(7, 2, 22, 10, GREY_DARK, GREY_LIGHT)
    c.fill(17, 4, 20, 8, GREY_DARK)
    c.box(5, 14, 24, 28, KEY)
    c.box(6, 15, 23, 27, INK, PAPER)
    for y in (18, 21, 24):
        c.line(8, y, 21, y, LINE)
    return c.rows


def cmd_upload():
    c = Canvas(30, 30)
    camera(c, 10, 0, 20, 9)
    sheet(c, 2, 16, 14, 29)
    arrow(c, 22, 28, 11, GREEN, GREEN_DARK)
    return c.rows


def cmd_download():
    c = Canvas(30, 30)
    camera(c, 10, 0, 20, 9)
    sheet(c, 2, 16, 14, 29)
    arrow(c, 22, 11, 28, BLUE, BLUE_DARK)
    return c.rows


def cmd_firmware():
    c = Canvas(30, 30)
    c.box(3, 12, 19, 28, GREY_DARK, (0x28, 0x2C, 0x34))
    for i in range(5, 19, 4):
        c.fill(i, 10, i + 1, 11, GREY_LIGHT)
        c.fill(i, 29, i + 1, 29, GREY_LIGHT)
        c.fill(1, i + 7, 2, i + 8, GREY_LIGHT)
    c.fill(7, 17, 15, 23, (0x50, 0x58, 0x64))
    arrow(c, 24, 26, 1, GREEN, GREEN_DARK)
    return c.rows


def cmd_default():
    c = Canvas(30, 30)
    c.ring(15, 16, 12, 5, ORANGE, gap=(280, 340))
    c.poly([(17.5, 0.5), (28.5, 6.5), (18.5, 13.5)], ORANGE)
    c.fill(12, 13, 17, 18, ORANGE_DARK)
    return c.rows


def cmd_migration():
    c = Canvas(30, 30)
    sheet(c, 0, 1, 11, 16)
    sheet(c, 18, 13, 29, 28)
    right_arrow(c, 6, 22, 21, GREEN, half=5)
    c.line(6, 17, 6, 21, GREEN, 3)
    return c.rows


def cmd_print():
    c = Canvas(30, 30)
    sheet(c, 8, 1, 21, 14)
    c.box(1, 10, 28, 23, GREY_DARK, GREY)
    c.fill(3, 12, 26, 13, GREY_LIGHT)
    c.dot(24, 17, GREEN)
    c.dot(25, 17, GREEN)
    c.box(6, 20, 23, 28, INK, PAPER)
    c.line(8, 23, 21, 23, LINE)
    c.line(8, 26, 17, 26, LINE)
    return c.rows


def help_button(pressed):
    c = Canvas(48, 48)
    rim, face = ((0x20, 0x38, 0x60), (0x38, 0x68, 0xB0)) if pressed else ((0x30, 0x50, 0x88), (0x58, 0x90, 0xE0))
    c.disc(24, 24, 23, rim)
    c.disc(24, 24, 20, face)
    if not pressed:
        c.disc(18, 17, 8, (0x78, 0xA8, 0xF0))
    shift = 1 if pressed else 0
    c.text("?", 14 + shift, 10 + shift, WHITE, 4)
    return c.rows


def main():
    os.makedirs(OUT, exist_ok=True)
    grey, grey_rim = (0x90, 0x90, 0x90), (0x60, 0x60, 0x60)
    pictures = {
        "link_on.bmp": lamp(30, (0x20, 0xC0, 0x30), (0x10, 0x50, 0x18)),
        "link_off.bmp": lamp(30, (0x90, 0x18, 0x18), (0x40, 0x08, 0x08)),
        "logo.bmp": logo(),
        "alarm_on.bmp": lamp(36, (0xE0, 0x20, 0x20), (0x70, 0x10, 0x10), "!"),
        "alarm_off.bmp": lamp(36, grey, grey_rim, "!"),
        "motion_on.bmp": lamp(36, (0xF0, 0xA0, 0x10), (0x80, 0x50, 0x08), "M"),
        "motion_off.bmp": lamp(36, grey, grey_rim, "M"),
        "nav_overview.bmp": nav_overview(),
        "nav_offline.bmp": nav_offline(),
        "nav_online.bmp": nav_online(),
        "nav_control.bmp": nav_control(),
        "nav_logs.bmp": nav_logs(),
        "nav_exit.bmp": nav_exit(),
        "cmd_load.bmp": cmd_load(),
        "cmd_save.bmp": cmd_save(),
        "cmd_upload.bmp": cmd_upload(),
        "cmd_download.bmp": cmd_download(),
        "cmd_firmware.bmp": cmd_firmware(),
        "cmd_default.bmp": cmd_default(),
        "cmd_migration.bmp": cmd_migration(),
        "cmd_print.bmp": cmd_print(),
        "help_up.bmp": help_button(False),
        "help_down.bmp": help_button(True),
    }
    for name, rows in pictures.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(bmp_bytes(rows))


if __name__ == "__main__":
    main()
