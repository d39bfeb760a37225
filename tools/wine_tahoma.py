#!/usr/bin/env python3
"""Copies the free Tahoma of Debian's fonts-wine so that Wine draws every
size of it from its outlines, smoothed.

Wine draws a small font from its embedded bitmaps unless the text is
smoothed, and the font's "gasp" table forbids smoothing below 17 pixels.
The bitmaps of this Tahoma lack some letters ("ů" at 11 pixels shows as a
box), so the copy allows smoothing at every size; with font smoothing on in
the Wine prefix, every Czech letter of the window is then drawn.

    python3 tools/wine_tahoma.py SOURCE.ttf TARGET.ttf
"""

import struct
import sys

GASP_GRIDFIT, GASP_DOGRAY = 0x1, 0x2


def smooth_everywhere(font):
    font = bytearray(font)
    count = struct.unpack(">H", font[4:6])[0]
    for i in range(count):
        tag, _, offset, _ = struct.unpack(">4sIII", font[12 + 16 * i:28 + 16 * i])
        if tag != b"gasp":
            continue
        ranges = struct.unpack(">H", font[offset + 2:offset + 4])[0]
        for r in range(ranges):
            at = offset + 4 + 4 * r + 2
            behaviour = struct.unpack(">H", font[at:at + 2])[0]
            font[at:at + 2] = struct.pack(">H", behaviour | GASP_GRIDFIT | GASP_DOGRAY)
    return bytes(font)


if __name__ == "__main__":
    with open(sys.argv[1], "rb") as source:
        font = smooth_everywhere(source.read())
    with open(sys.argv[2], "wb") as target:
        target.write(font)
