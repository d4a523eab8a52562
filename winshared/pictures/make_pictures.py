#!/usr/bin/env python3
"""Turns the text pixel maps of the Windows programs into .bmp and .ico files.

A source file holds colour definitions and pictures:

    colour K 000000          one character, its RGB value in hex
    bitmap list9 16 14       a bitmap NAME WIDTH HEIGHT, then HEIGHT rows
    icon vfloppy 32 32       an icon: '.' pixels are transparent
    button 300 301 20 20     a button glyph: written as the raised picture
                             btn300.bmp and the pressed picture btn301.bmp

In bitmaps '.' is pure blue, the key colour that list drawing replaces by
the list's background; in button glyphs '.' is the button face. Lines
starting with '#' and blank lines between pictures are ignored.

Usage: make_pictures.py SOURCE.txt OUTPUT_DIRECTORY
"""

import os
import struct
import sys

KEY = (0, 0, 255)
FACE = (0xC0, 0xC0, 0xC0)
WHITE = (0xFF, 0xFF, 0xFF)
LIGHT = (0xDF, 0xDF, 0xDF)
SHADOW = (0x80, 0x80, 0x80)
BLACK = (0, 0, 0)
BUTTON_SIZE = 32


def fail(source, line_number, message):
    sys.exit("%s:%d: %s" % (source, line_number, message))


def read_source(source):
    colours = {}
    pictures = []
    lines = open(source, encoding="ascii").read().split("\n")
    i = 0
    while i < len(lines):
        line = lines[i].rstrip()
        i += 1
        if not line or line.startswith("#"):
            continue
        words = line.split()
        if words[0] == "colour":
            if len(words) < 3 or len(words[1]) != 1 or words[1] == ".":
                fail(source, i, "colour needs a character other than '.' and a hex RGB value")
            value = int(words[2], 16)
            colours[words[1]] = ((value >> 16) & 255, (value >> 8) & 255, value & 255)
            continue
        if words[0] == "bitmap" or words[0] == "icon":
            names = [words[1]]
            width, height = int(words[2]), int(words[3])
        elif words[0] == "button":
            names = ["btn" + words[1], "btn" + words[2]]
            width, height = int(words[3]), int(words[4])
        else:
            fail(source, i, "unknown line: " + line)
        start = i
        rows = lines[i:i + height]
        i += height
        if len(rows) != height:
            fail(source, start, "%s needs %d rows" % (names[0], height))
        for n, row in enumerate(rows):
            row = row.rstrip()
            if len(row) != width:
                fail(source, start + n + 1, "%s: row of %d pixels, %d wanted" % (names[0], len(row), width))
            for ch in row:
                if ch != "." and ch not in colours:
                    fail(source, start + n + 1, "undefined colour '%s'" % ch)
        pictures.append((words[0], names, width, height, [r.rstrip() for r in rows]))
    return colours, pictures


def pixels_of(rows, colours, transparent):
    return [[transparent if ch == "." else colours[ch] for ch in row] for row in rows]


def bmp_bytes(pixels):
    height = len(pixels)
    width = len(pixels[0])
    stride = (width * 3 + 3) & ~3
    data = bytearray()
    for row in reversed(pixels):
        line = bytearray()
        for (r, g, b) in row:
            line += bytes((b, g, r))
        line += bytes(stride - len(line))
        data += line
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(data), 0, 0, 14 + len(info))
    return header + info + data


def ico_bytes(rows, colours):
    height = len(rows)
    width = len(rows[0])
    stride = (width * 3 + 3) & ~3
    mask_stride = ((width + 31) // 32) * 4
    colour = bytearray()
    mask = bytearray()
    for row in reversed(rows):
        line = bytearray()
        bits = bytearray(mask_stride)
        for x, ch in enumerate(row):
            if ch == ".":
                line += bytes(3)
                bits[x // 8] |= 0x80 >> (x % 8)
            else:
                r, g, b = colours[ch]
                line += bytes((b, g, r))
        line += bytes(stride - len(line))
        colour += line
        mask += bits
    info = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 24, 0, len(colour) + len(mask), 0, 0, 0, 0)
    image = info + colour + mask
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 24, len(image), 6 + 16)
    return directory + entry + image


def button_pixels(glyph, pressed):
    """A raised or pressed 32 x 32 button with the glyph in its middle."""
    size = BUTTON_SIZE
    pixels = [[FACE] * size for _ in range(size)]
    if pressed:
        top_left, inner_top_left, bottom_right, inner_bottom_right = BLACK, SHADOW, WHITE, LIGHT
    else:
        top_left, inner_top_left, bottom_right, inner_bottom_right = WHITE, LIGHT, BLACK, SHADOW
    # Two-pixel edges, so that the bevel survives the button's shrinking.
    for n in range(size):
        pixels[0][n] = pixels[n][0] = top_left
        pixels[size - 1][n] = pixels[n][size - 1] = bottom_right
    for n in range(1, size - 1):
        pixels[1][n] = pixels[n][1] = inner_top_left
        pixels[size - 2][n] = pixels[n][size - 2] = inner_bottom_right
    height = len(glyph)
    width = len(glyph[0])
    left = (size - width) // 2 + (1 if pressed else 0)
    top = (size - height) // 2 + (1 if pressed else 0)
    for y in range(height):
        for x in range(width):
            value = glyph[y][x]
            if value is not None:
                pixels[top + y][left + x] = value
    return pixels


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    source, directory = sys.argv[1], sys.argv[2]
    colours, pictures = read_source(source)
    os.makedirs(directory, exist_ok=True)
    for kind, names, _width, _height, rows in pictures:
        if kind == "bitmap":
            outputs = {names[0] + ".bmp": bmp_bytes(pixels_of(rows, colours, KEY))}
        elif kind == "icon":
            outputs = {names[0] + ".ico": ico_bytes(rows, colours)}
        else:
            glyph = pixels_of(rows, colours, None)
            outputs = {
                names[0] + ".bmp": bmp_bytes(button_pixels(glyph, False)),
                names[1] + ".bmp": bmp_bytes(button_pixels(glyph, True)),
            }
        for name, data in outputs.items():
            with open(os.path.join(directory, name), "wb") as out:
                out.write(data)


if __name__ == "__main__":
    main()
