#!/usr/bin/env python3
"""Draws the HUD's small pictures into content/pictures/ as white-on-transparent PNGs, so that an
image's colour tints them. Run it again after changing a shape: python3 tools/make_pictures.py"""
import math
import os
import struct
import zlib

SIZE = 64
SAMPLES = 4  # per axis, for smooth edges
OUT = os.path.join(os.path.dirname(__file__), "..", "content", "pictures")


def write_png(path, pixels):
    raw = b"".join(b"\x00" + bytes(row) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def render(inside):
    """`inside(x, y)` with x, y in -1..1 (y up) says whether the point is part of the shape."""
    rows = []
    for py in range(SIZE):
        row = []
        for px in range(SIZE):
            hits = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = (px + (sx + 0.5) / SAMPLES) / SIZE * 2 - 1
                    y = 1 - (py + (sy + 0.5) / SAMPLES) / SIZE * 2
                    hits += inside(x, y)
            row += [255, 255, 255, round(255 * hits / SAMPLES**2)]
        rows.append(row)
    return rows


def polygon(points):
    def inside(x, y):
        result = False
        for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]):
            if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
                result = not result
        return result

    return inside


def star():
    points = []
    for i in range(10):
        r = 0.95 if i % 2 == 0 else 0.4
        a = math.pi / 2 + i * math.pi / 5
        points.append((r * math.cos(a), r * math.sin(a) - 0.05))
    return polygon(points)


def wheel(x, y):
    r = math.hypot(x, y)
    if 0.72 < r < 0.95 or r < 0.2:
        return True
    for angle in (math.pi / 2, math.pi / 2 + 2 * math.pi / 3, math.pi / 2 + 4 * math.pi / 3):
        dx, dy = math.cos(angle), math.sin(angle)
        along = x * dx + y * dy
        across = abs(-x * dy + y * dx)
        if 0 < along < 0.8 and across < 0.09:
            return True
    return False


def tilt(x, y):
    # A phone held at a slant, with its screen cut out.
    a = math.radians(25)
    u, v = x * math.cos(a) + y * math.sin(a), -x * math.sin(a) + y * math.cos(a)
    body = abs(u) < 0.42 and abs(v) < 0.85
    screen = abs(u) < 0.3 and -0.6 < v < 0.7
    return body and not screen


def car_buttons(x, y):
    # Two pedals: the narrow brake and the tall throttle.
    brake = -0.85 < x < -0.15 and -0.8 < y < 0.2
    throttle = 0.1 < x < 0.85 and -0.8 < y < 0.8
    return brake or throttle


def pedal(x, y):
    return abs(x) < 0.6 and abs(y) < 0.9 and not (abs(y) < 0.75 and abs(x) < 0.45 and int((y + 1) * 5) % 2 == 0)


def button(x, y):
    # A rounded rectangle.
    dx, dy = max(abs(x) - 0.7, 0), max(abs(y) - 0.5, 0)
    return math.hypot(dx, dy) < 0.25


def lock(x, y):
    # A padlock: a ring over a body with a keyhole.
    body = abs(x) < 0.62 and -0.85 < y < 0.1
    keyhole = math.hypot(x, y + 0.3) < 0.13 or (abs(x) < 0.06 and -0.65 < y < -0.3)
    r = math.hypot(x, y - 0.1)
    ring = y > 0.1 and 0.3 < r < 0.5
    legs = 0.3 < abs(x) < 0.5 and 0 < y <= 0.1
    return (body and not keyhole) or ring or legs


def arrows(x, y):
    # The steering arrows: one pointing left, one pointing right.
    left = polygon([(-0.95, 0), (-0.1, 0.6), (-0.1, -0.6)])
    right = polygon([(0.95, 0), (0.1, 0.6), (0.1, -0.6)])
    return left(x, y) or right(x, y)


SHAPES = {
    "star": star(),
    "wheel": wheel,
    "Tilt": tilt,
    "CarButtons": car_buttons,
    "pedal": pedal,
    "button": button,
    "lock": lock,
    "arrows": arrows,
}

if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    for name, shape in SHAPES.items():
        write_png(os.path.join(OUT, name + ".png"), render(shape))
        print("wrote", os.path.join("content", "pictures", name + ".png"))
