#!/usr/bin/env python3
"""Draws the page's icons (a red harvester on a field under a sky) as PNG files, with no image library.
Usage: draw-icons.py OUTPUT_DIR"""
import struct
import sys
import zlib


def draw(size):
    sky, field, row, red, dark, wheel, hay = (
        (120, 190, 240), (86, 160, 60), (214, 186, 90), (205, 45, 40), (120, 25, 25), (40, 40, 40),
        (236, 200, 90))
    s = size / 100.0
    pixels = []
    for y in range(size):
        line = bytearray()
        for x in range(size):
            u, v = x / s, y / s
            c = sky if v < 45 else (row if int(u / 8) % 2 == 0 and v > 70 else field)
            if 18 <= u <= 82 and 40 <= v <= 66:
                c = red  # body
            if 52 <= u <= 76 and 24 <= v <= 42:
                c = dark if (56 <= u <= 72 and 28 <= v <= 40) else red  # cab with its window
            if 10 <= u <= 30 and 50 <= v <= 62:
                c = hay  # the bale behind
            for cx, cy, r in ((34, 70, 12), (70, 72, 10)):
                d = (u - cx) ** 2 + (v - cy) ** 2
                if d <= r * r:
                    c = (170, 170, 170) if d <= (r * 0.4) ** 2 else wheel
            line += bytes(c)
        pixels.append(bytes([0]) + bytes(line))
    raw = b''.join(pixels)

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)

    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', size, size, 8, 2, 0, 0, 0)) +
            chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


if __name__ == '__main__':
    out = sys.argv[1]
    for size in (192, 512):
        with open(f'{out}/icon-{size}.png', 'wb') as f:
            f.write(draw(size))
