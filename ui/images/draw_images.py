#!/usr/bin/env python3
"""Draws the log list's three 16 x 16 pictures as PNG files, at 1x and at 2x
for high-DPI screens (the @2x files), into the folder of this script.

The shapes are given in the 16-unit square and sampled 8 x 8 times per
pixel, so both sizes come from one drawing. Straight edges sit on whole
units, which keeps the 1x pictures sharp. Needs nothing but Python 3.

    python3 ui/images/draw_images.py
"""

import os
import struct
import zlib

SAMPLES = 8


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x < x1 and y0 <= y < y1


def polygon(*points):
    def inside(x, y):
        hit = False
        n = len(points)
        for i in range(n):
            (ax, ay), (bx, by) = points[i], points[(i + 1) % n]
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                hit = not hit
        return hit
    return inside


def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def stroke(ax, ay, bx, by, width):
    """A straight line of the given width with square ends cut flush."""
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy

    def inside(x, y):
        t = ((x - ax) * dx + (y - ay) * dy) / length2
        if t < 0 or t > 1:
            return False
        px, py = ax + t * dx, ay + t * dy
        return (x - px) ** 2 + (y - py) ** 2 <= (width / 2) ** 2
    return inside


def rgb(text):
    return tuple(int(text[i:i + 2], 16) for i in (1, 3, 5))


# Each picture is a list of layers painted in order: (shape, colour).
FOLDER = [
    (polygon((1, 2), (6, 2), (7, 4), (15, 4), (15, 14), (1, 14)), rgb("#9a6b00")),
    (polygon((2, 3), (6, 3), (7, 5), (14, 5), (14, 13), (2, 13)), rgb("#e8b21e")),
    (polygon((1, 7), (15, 7), (15, 14), (1, 14)), rgb("#9a6b00")),
    (rect(2, 8, 14, 13), rgb("#ffd54a")),
]

SHEET = [
    (polygon((2, 0), (10, 0), (14, 4), (14, 16), (2, 16)), rgb("#6b7280")),
    (polygon((3, 1), (10, 1), (13, 4), (13, 15), (3, 15)), rgb("#ffffff")),
    (polygon((9, 1), (10, 1), (13, 4), (13, 5), (9, 5)), rgb("#6b7280")),
    (polygon((10, 1), (13, 4), (10, 4)), rgb("#dfe3ea")),
    (rect(5, 4, 8, 5), rgb("#1a237e")),
    (rect(5, 7, 11, 8), rgb("#1a237e")),
    (rect(5, 9, 11, 10), rgb("#1a237e")),
    (rect(5, 11, 11, 12), rgb("#1a237e")),
]

FAILED = [
    (disc(8, 8, 7.5), rgb("#8e1010")),
    (disc(8, 8, 6.5), rgb("#e02424")),
    (stroke(5, 5, 11, 11, 2.2), rgb("#ffffff")),
    (stroke(11, 5, 5, 11, 2.2), rgb("#ffffff")),
]

# Named for the kind of row they stand for; the order of the kinds is fixed
# by TLogKind.
PICTURES = {
    "dir-renamed": FOLDER,
    "file-renamed": SHEET,
    "failed": FAILED,
}


def render(layers, scale):
    size = 16 * scale
    n = SAMPLES
    pixels = bytearray()
    for py in range(size):
        for px in range(size):
            # Colours are premultiplied while layers are put one over another.
            r = g = b = a = 0.0
            for shape, (cr, cg, cb) in layers:
                hits = 0
                for sy in range(n):
                    y = (py + (sy + 0.5) / n) / scale
                    for sx in range(n):
                        if shape((px + (sx + 0.5) / n) / scale, y):
                            hits += 1
                cover = hits / (n * n)
                if cover:
                    r = cr * cover + r * (1 - cover)
                    g = cg * cover + g * (1 - cover)
                    b = cb * cover + b * (1 - cover)
                    a = cover + a * (1 - cover)
            if a:
                pixels += bytes((round(r / a), round(g / a), round(b / a), round(a * 255)))
            else:
                pixels += bytes(4)
    return size, pixels


def png(size, pixels):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    stride = size * 4
    raw = b"".join(b"\0" + bytes(pixels[y * stride:(y + 1) * stride]) for y in range(size))
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    folder = os.path.dirname(os.path.abspath(__file__))
    for name, layers in PICTURES.items():
        for scale, suffix in ((1, ""), (2, "@2x")):
            size, pixels = render(layers, scale)
            with open(os.path.join(folder, name + suffix + ".png"), "wb") as out:
                out.write(png(size, pixels))


if __name__ == "__main__":
    main()
