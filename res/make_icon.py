#!/usr/bin/env python3
"""Draws the program icon, res/quenvar.ico: one 32x32 image, 8 bits per pixel
with a 256-colour palette (a plain DIB, not PNG), and its transparency mask.

The picture says what the tool does: a decimal number on top ("1.5"), its
binary32 layout in the middle as three coloured fields (sign, exponent,
fraction), and its hexadecimal pattern below ("3FC0"). Run it from anywhere;
the output is byte-for-byte the same every time:

    python3 res/make_icon.py                     # writes res/quenvar.ico
    python3 res/make_icon.py --output other.ico  # writes it elsewhere
    python3 res/make_icon.py --preview out.ppm   # also an 8x enlarged preview
"""
import os
import struct
import sys

SIZE = 32

# Palette slots the drawing uses; the rest of the 256 entries are filled with
# a 6x6x6 colour cube and a grey ramp so the icon is an ordinary 256-colour one.
TRANSPARENT = 0     # under the mask; its colour is never shown
TILE = 1            # the dark tile behind everything
TILE_EDGE = 2       # one-pixel rim that keeps the tile visible on dark captions
SIGN = 3
EXPONENT = 4
FRACTION = 5
DECIMAL_TEXT = 6
HEX_TEXT = 7
FIELD_GAP = 8       # the seam between two fields of the bar

NAMED_COLOURS = {
    TRANSPARENT: (0, 0, 0),
    TILE: (0x1E, 0x2A, 0x44),
    TILE_EDGE: (0x5B, 0x6B, 0x8C),
    SIGN: (0xE0, 0x4A, 0x3F),
    EXPONENT: (0xF2, 0xB1, 0x34),
    FRACTION: (0x3F, 0xA7, 0xE0),
    DECIMAL_TEXT: (0xF4, 0xF4, 0xF4),
    HEX_TEXT: (0x9F, 0xE0, 0x8A),
    FIELD_GAP: (0x10, 0x16, 0x26),
}

# 3x5 glyphs (the point is one column wide), one string per row, '#' for ink.
GLYPHS = {
    "0": ["###", "#.#", "#.#", "#.#", "###"],
    "1": [".#.", "##.", ".#.", ".#.", "###"],
    "3": ["###", "..#", ".##", "..#", "###"],
    "5": ["###", "#..", "###", "..#", "###"],
    "C": [".##", "#..", "#..", "#..", ".##"],
    "F": ["###", "#..", "##.", "#..", "#.."],
    ".": [".", ".", ".", ".", "#"],
}


def build_palette():
    palette = []
    for index in range(len(NAMED_COLOURS)):
        palette.append(NAMED_COLOURS[index])
    for red in range(6):
        for green in range(6):
            for blue in range(6):
                palette.append((red * 51, green * 51, blue * 51))
    grey = 0
    while len(palette) < 256:
        palette.append((grey, grey, grey))
        grey = min(255, grey + 8)
    return palette[:256]


def inside_tile(x, y):
    # A square from 1 to 30 with its corners cut by a radius of about 4.
    if x < 1 or x > 30 or y < 1 or y > 30:
        return False
    cx = min(max(x, 5), 26)
    cy = min(max(y, 5), 26)
    return (x - cx) ** 2 + (y - cy) ** 2 <= 17


def draw_text(pixels, text, left, top, colour, scale_x=1, scale_y=1):
    x = left
    for char in text:
        glyph = GLYPHS[char]
        for row, line in enumerate(glyph):
            for col, mark in enumerate(line):
                if mark != "#":
                    continue
                for dy in range(scale_y):
                    for dx in range(scale_x):
                        pixels[top + row * scale_y + dy][x + col * scale_x + dx] = colour
        x += (len(glyph[0]) + 1) * scale_x


def draw_picture():
    pixels = [[TRANSPARENT] * SIZE for _ in range(SIZE)]
    for y in range(SIZE):
        for x in range(SIZE):
            if inside_tile(x, y):
                edge = not (inside_tile(x - 1, y) and inside_tile(x + 1, y)
                            and inside_tile(x, y - 1) and inside_tile(x, y + 1))
                pixels[y][x] = TILE_EDGE if edge else TILE
    # "1.5" on top, two pixels wide per font pixel so it reads at 32x32.
    draw_text(pixels, "1.5", 7, 4, DECIMAL_TEXT, scale_x=2, scale_y=1)
    # The binary32 bar: 1 sign cell, a wider exponent, the widest fraction,
    # the three in the proportions 1 : 8 : 23 as far as 26 pixels allow.
    bar_top, bar_bottom = 12, 18
    fields = [(3, 4, SIGN), (6, 12, EXPONENT), (14, 28, FRACTION)]
    for y in range(bar_top, bar_bottom + 1):
        for x in range(3, 29):
            pixels[y][x] = FIELD_GAP
        for left, right, colour in fields:
            for x in range(left, right + 1):
                pixels[y][x] = colour
    # Bit ticks on the fraction and exponent, one dark pixel every other bit.
    for x in range(7, 12, 2):
        pixels[bar_bottom][x] = FIELD_GAP
    for x in range(15, 28, 2):
        pixels[bar_bottom][x] = FIELD_GAP
    # "3FC0" below: the top of the pattern of 1.5.
    draw_text(pixels, "3FC0", 8, 22, HEX_TEXT, scale_x=1, scale_y=1)
    return pixels


def encode_ico(pixels, palette):
    row_bytes = SIZE  # 8 bits per pixel, 32 pixels: already a multiple of 4
    mask_row_bytes = ((SIZE + 31) // 32) * 4
    xor_bitmap = bytearray()
    and_mask = bytearray()
    for y in reversed(range(SIZE)):  # DIBs run bottom-up
        xor_bitmap.extend(pixels[y])
        row = bytearray(mask_row_bytes)
        for x in range(SIZE):
            if pixels[y][x] == TRANSPARENT:
                row[x // 8] |= 0x80 >> (x % 8)
        and_mask.extend(row)
    assert len(xor_bitmap) == row_bytes * SIZE
    # The header's height counts the colour bitmap and the mask together.
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 8, 0,
                         len(xor_bitmap) + len(and_mask), 0, 0, 256, 0)
    palette_bytes = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in palette)
    image = header + palette_bytes + bytes(xor_bitmap) + bytes(and_mask)
    directory = struct.pack("<HHH", 0, 1, 1)
    # Width and height 32, colour count 0 (it means 256), 1 plane, 8 bits.
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 8, len(image), 6 + 16)
    return directory + entry + image


def write_preview(path, pixels, palette, zoom=8):
    with open(path, "wb") as out:
        out.write(b"P6 %d %d 255\n" % (SIZE * zoom, SIZE * zoom))
        for y in range(SIZE):
            line = bytearray()
            for x in range(SIZE):
                index = pixels[y][x]
                colour = (0xC8, 0xC8, 0xC8) if index == TRANSPARENT else palette[index]
                line.extend(bytes(colour) * zoom)
            out.write(bytes(line) * zoom)


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    output = os.path.join(here, "quenvar.ico")
    preview = None
    args = argv[1:]
    while args:
        option = args.pop(0)
        if option in ("--output", "--preview") and args:
            value = args.pop(0)
            if option == "--output":
                output = value
            else:
                preview = value
        else:
            sys.exit("usage: make_icon.py [--output FILE.ico] [--preview FILE.ppm]")
    palette = build_palette()
    pixels = draw_picture()
    with open(output, "wb") as out:
        out.write(encode_ico(pixels, palette))
    if preview:
        write_preview(preview, pixels, palette)


if __name__ == "__main__":
    main(sys.argv)
