#!/usr/bin/env python3
"""Writes the web page's home-screen icons, web/icon-192.png and
web/icon-512.png: the field's green, the dotted range ring and the gunner's
spot, drawn inside the middle 80 % so that a round or squircle mask keeps
them. Python's standard library only.

Usage: make_icons.py [OUT_DIR]   (web/ unless given)
"""
import math
import os
import struct
import sys
import zlib

FIELD = (0x2f, 0x4a, 0x2a)
RING = (0xd8, 0xe8, 0xd0)
GUNNER = (0x7f, 0xc4, 0x6a)
BARREL = (0x30, 0x36, 0x3c)


def pixel(x, y, size):
    c = size / 2
    dx, dy = x + 0.5 - c, y + 0.5 - c
    r = math.hypot(dx, dy) / size
    # The gun's barrel, to the right of the gunner.
    if 0.0 < dx / size < 0.2 and abs(dy) / size < 0.03:
        return BARREL
    if r < 0.09:
        return GUNNER
    # The range ring: dots along a circle, as the game draws it.
    if abs(r - 0.3) < 0.018 and math.sin(math.atan2(dy, dx) * 24) > 0:
        return RING
    return FIELD


def png(size):
    rows = b"".join(b"\0" + bytes(v for x in range(size) for v in pixel(x, y, size)) for y in range(size))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "web")
    for size in (192, 512):
        with open(os.path.join(out, f"icon-{size}.png"), "wb") as f:
            f.write(png(size))


if __name__ == "__main__":
    main()
