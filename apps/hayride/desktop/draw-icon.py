#!/usr/bin/env python3
"""Draws the desktop icon (a round hay bale on a field under a sky, in a rounded square) as PNG files
with no image library, one per size, each pixel the mean of 4 x 4 samples (2 x 2 from 256 pixels up,
where an edge spans fewer pixels of its width).
Usage: draw-icon.py OUTPUT_DIR SIZE... (writes OUTPUT_DIR/<SIZE>.png)"""
import struct
import sys
import zlib

SKY, FIELD, STUBBLE, HAY, RING, SHADE = (
    (128, 196, 240), (92, 164, 64), (120, 184, 80), (240, 204, 96), (196, 150, 56), (60, 110, 40))


def colour(u, v):
    """The RGBA colour at (u, v) in [0, 1), y down; alpha 0 outside the rounded square."""
    r = 0.18  # corner radius
    cx, cy = min(max(u, r), 1 - r), min(max(v, r), 1 - r)
    if (u - cx) ** 2 + (v - cy) ** 2 > r * r:
        return (0, 0, 0, 0)
    c = SKY if v < 0.55 else (STUBBLE if int(u * 10) % 2 == 0 else FIELD)
    if 0.14 <= u <= 0.86 and 0.78 <= v <= 0.84 and ((u - 0.5) / 0.36) ** 2 + ((v - 0.81) / 0.03) ** 2 <= 1:
        c = SHADE  # the bale's shadow
    d = ((u - 0.5) ** 2 + (v - 0.52) ** 2) ** 0.5
    if d <= 0.3:
        c = RING if d > 0.27 or 0.17 < d < 0.19 or 0.08 < d < 0.1 else HAY  # its face and rolled rings
    return c + (255,)


def draw(size, samples=4):
    rows = []
    for y in range(size):
        line = bytearray([0])  # filter: none
        for x in range(size):
            total = [0, 0, 0, 0]
            for sy in range(samples):
                for sx in range(samples):
                    c = colour((x + (sx + 0.5) / samples) / size, (y + (sy + 0.5) / samples) / size)
                    for i in range(3):
                        total[i] += c[i] * c[3]
                    total[3] += c[3]
            alpha = total[3] / (samples * samples)
            rgb = [round(t / total[3]) if total[3] else 0 for t in total[:3]]
            line += bytes(rgb + [round(alpha)])
        rows.append(bytes(line))

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)

    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', size, size, 8, 6, 0, 0, 0)) +
            chunk(b'IDAT', zlib.compress(b''.join(rows), 9)) + chunk(b'IEND', b''))


if __name__ == '__main__':
    out = sys.argv[1]
    for size in map(int, sys.argv[2:]):
        with open(f'{out}/{size}.png', 'wb') as f:
            f.write(draw(size, 4 if size < 256 else 2))
