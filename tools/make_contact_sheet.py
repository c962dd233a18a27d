#!/usr/bin/env python3
"""Composes the levels' screenshots (docs/levels/Level-1.png, Level-2.png, ...) into one picture,
docs/levels/contact-sheet.png, five to a row, each under its number and name. The levels and their
names come from the level headings of docs/levels.md ("## Level-3: Firestorm"), so the sheet
follows the docs.
Python's standard library only. Run it again whenever a level's screenshot changes:

    python3 tools/make_contact_sheet.py

A missing or unreadable screenshot stops it with a message naming the file; it writes nothing then."""
import os
import re
import struct
import sys
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
COLUMNS = 5
THUMB_W, THUMB_H = 384, 216  # a 1280 x 720 screenshot at 3/10
GAP = 12
LABEL_H = 40
FONT_SCALE = 3
BACKGROUND = (16, 24, 38)
LABEL_TEXT = (255, 213, 74)
NAME_TEXT = (232, 236, 242)


class PictureError(Exception):
    pass


# --- PNG in and out (8-bit RGB or RGBA, not interlaced: what the game writes) -----------------

def read_png(path):
    """(width, height, rows) with each row a bytearray of RGB triples."""
    try:
        data = open(path, "rb").read()
    except OSError as e:
        raise PictureError(f"{path}: {e.strerror}")
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise PictureError(f"{path}: not a PNG file")
    pos, idat, header = 8, [], None
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
        pos += 12 + length
    if header is None:
        raise PictureError(f"{path}: no IHDR chunk")
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise PictureError(f"{path}: only 8-bit RGB or RGBA pictures without interlacing are read "
                           f"(this one: depth {depth}, colour type {colour}, interlace {interlace})")
    channels = 4 if colour == 6 else 3
    try:
        raw = zlib.decompress(b"".join(idat))
    except zlib.error as e:
        raise PictureError(f"{path}: damaged image data ({e})")
    stride = width * channels
    if len(raw) != height * (stride + 1):
        raise PictureError(f"{path}: image data of {len(raw)} bytes, {height * (stride + 1)} expected")
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        row = unfilter(raw[start], bytearray(raw[start + 1:start + 1 + stride]), previous, channels, path, y)
        previous = row
        rows.append(row if channels == 3 else rgb_of_rgba(row))
    return width, height, rows


def unfilter(kind, row, prev, bpp, path, y):
    if kind == 0:
        return row
    if kind == 1:
        for i in range(bpp, len(row)):
            row[i] = (row[i] + row[i - bpp]) & 255
    elif kind == 2:
        row = bytearray((a + b) & 255 for a, b in zip(row, prev))
    elif kind == 3:
        for i in range(len(row)):
            left = row[i - bpp] if i >= bpp else 0
            row[i] = (row[i] + ((left + prev[i]) >> 1)) & 255
    elif kind == 4:
        for i in range(len(row)):
            a = row[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            row[i] = (row[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
    else:
        raise PictureError(f"{path}: row {y} has an unknown filter {kind}")
    return row


def rgb_of_rgba(row):
    out = bytearray(len(row) // 4 * 3)
    out[0::3], out[1::3], out[2::3] = row[0::4], row[1::4], row[2::4]
    return out


def write_png(path, width, height, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(r) for r in rows)
    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
           + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
    tmp = path + ".part"
    with open(tmp, "wb") as f:
        f.write(png)
    os.replace(tmp, path)  # never a half-written sheet


# --- scaling and drawing ---------------------------------------------------------------------

def thumbnail(width, height, rows, out_w, out_h):
    """Each output pixel is the mean of the source pixels its area covers (a box filter)."""
    out = []
    for oy in range(out_h):
        y0, y1 = oy * height // out_h, max(oy * height // out_h + 1, (oy + 1) * height // out_h)
        line = bytearray(out_w * 3)
        for ox in range(out_w):
            x0, x1 = ox * width // out_w, max(ox * width // out_w + 1, (ox + 1) * width // out_w)
            n = (y1 - y0) * (x1 - x0)
            for ch in range(3):
                total = 0
                for y in range(y0, y1):
                    total += sum(rows[y][x0 * 3 + ch:x1 * 3 + ch:3])
                line[ox * 3 + ch] = total // n
        out.append(line)
    return out


# A 5 x 7 pixel font: each glyph is seven rows of five bits, the top row first.
FONT = {
    "A": "01110 10001 10001 11111 10001 10001 10001", "B": "11110 10001 10001 11110 10001 10001 11110",
    "C": "01110 10001 10000 10000 10000 10001 01110", "D": "11110 10001 10001 10001 10001 10001 11110",
    "E": "11111 10000 10000 11110 10000 10000 11111", "F": "11111 10000 10000 11110 10000 10000 10000",
    "G": "01110 10001 10000 10111 10001 10001 01111", "H": "10001 10001 10001 11111 10001 10001 10001",
    "I": "01110 00100 00100 00100 00100 00100 01110", "J": "00111 00010 00010 00010 00010 10010 01100",
    "K": "10001 10010 10100 11000 10100 10010 10001", "L": "10000 10000 10000 10000 10000 10000 11111",
    "M": "10001 11011 10101 10101 10001 10001 10001", "N": "10001 10001 11001 10101 10011 10001 10001",
    "O": "01110 10001 10001 10001 10001 10001 01110", "P": "11110 10001 10001 11110 10000 10000 10000",
    "Q": "01110 10001 10001 10001 10101 10010 01101", "R": "11110 10001 10001 11110 10100 10010 10001",
    "S": "01111 10000 10000 01110 00001 00001 11110", "T": "11111 00100 00100 00100 00100 00100 00100",
    "U": "10001 10001 10001 10001 10001 10001 01110", "V": "10001 10001 10001 10001 10001 01010 00100",
    "W": "10001 10001 10001 10101 10101 10101 01010", "X": "10001 10001 01010 00100 01010 10001 10001",
    "Y": "10001 10001 01010 00100 00100 00100 00100", "Z": "11111 00001 00010 00100 01000 10000 11111",
    "0": "01110 10001 10011 10101 11001 10001 01110", "1": "00100 01100 00100 00100 00100 00100 01110",
    "2": "01110 10001 00001 00010 00100 01000 11111", "3": "11111 00010 00100 00010 00001 10001 01110",
    "4": "00010 00110 01010 10010 11111 00010 00010", "5": "11111 10000 11110 00001 00001 10001 01110",
    "6": "00110 01000 10000 11110 10001 10001 01110", "7": "11111 00001 00010 00100 01000 01000 01000",
    "8": "01110 10001 10001 01110 10001 10001 01110", "9": "01110 10001 10001 01111 00001 00010 01100",
    " ": "00000 00000 00000 00000 00000 00000 00000", "-": "00000 00000 00000 11111 00000 00000 00000",
    ".": "00000 00000 00000 00000 00000 01100 01100", "'": "00100 00100 01000 00000 00000 00000 00000",
    "!": "00100 00100 00100 00100 00100 00000 00100", "?": "01110 10001 00001 00010 00100 00000 00100",
}


def text_width(text, scale):
    return len(text) * 6 * scale - scale


def draw_text(canvas, x, y, text, colour, scale):
    """Upper case; a character the font lacks is drawn as a space."""
    for k, ch in enumerate(text.upper()):
        glyph = FONT.get(ch, FONT[" "]).split()
        for gy, bits in enumerate(glyph):
            for gx, bit in enumerate(bits):
                if bit == "1":
                    fill(canvas, x + (k * 6 + gx) * scale, y + gy * scale, scale, scale, colour)


def fill(canvas, x, y, w, h, colour):
    for yy in range(max(0, y), min(len(canvas), y + h)):
        row = canvas[yy]
        x0, x1 = max(0, x), min(len(row) // 3, x + w)
        if x1 > x0:
            row[x0 * 3:x1 * 3] = bytes(colour) * (x1 - x0)


def paste(canvas, x, y, picture):
    for dy, line in enumerate(picture):
        canvas[y + dy][x * 3:x * 3 + len(line)] = line


# --- the sheet -------------------------------------------------------------------------------

def level_names(levels_md):
    try:
        text = open(levels_md, encoding="utf-8").read()
    except OSError as e:
        raise PictureError(f"{levels_md}: {e.strerror}")
    names = {int(n): name.strip() for n, name in re.findall(r"^## Level-(\d+): (.+)$", text, re.M)}
    if not names:
        raise PictureError(f"{levels_md}: no level headings (\"## Level-N: name\")")
    missing = [n for n in range(1, max(names) + 1) if n not in names]
    if missing:
        raise PictureError(f"{levels_md}: no heading \"## Level-N: name\" for level {', '.join(map(str, missing))}")
    return names


def sheet(folder, names):
    levels = max(names)
    rows_of_levels = (levels + COLUMNS - 1) // COLUMNS
    width = COLUMNS * THUMB_W + (COLUMNS + 1) * GAP
    height = rows_of_levels * (LABEL_H + THUMB_H) + (rows_of_levels + 1) * GAP
    canvas = [bytearray(bytes(BACKGROUND) * width) for _ in range(height)]
    for n in range(1, levels + 1):
        w, h, rows = read_png(os.path.join(folder, f"Level-{n}.png"))
        col, row = (n - 1) % COLUMNS, (n - 1) // COLUMNS
        x = GAP + col * (THUMB_W + GAP)
        y = GAP + row * (LABEL_H + THUMB_H + GAP)
        number, name = f"{n}", names[n]
        ty = y + (LABEL_H - 7 * FONT_SCALE) // 2
        draw_text(canvas, x, ty, number, LABEL_TEXT, FONT_SCALE)
        draw_text(canvas, x + text_width(number, FONT_SCALE) + 4 * FONT_SCALE, ty, name, NAME_TEXT, FONT_SCALE)
        paste(canvas, x, y + LABEL_H, thumbnail(w, h, rows, THUMB_W, THUMB_H))
    return width, height, canvas


def main():
    folder = os.path.join(ROOT, "docs", "levels")
    out = os.path.join(folder, "contact-sheet.png")
    try:
        width, height, canvas = sheet(folder, level_names(os.path.join(ROOT, "docs", "levels.md")))
    except PictureError as e:
        print(f"make_contact_sheet: {e}", file=sys.stderr)
        return 1
    write_png(out, width, height, canvas)
    print(f"wrote {os.path.relpath(out, ROOT)} ({width} x {height})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
