#!/usr/bin/env python3
"""Prints how many distinct colours a PNG file (8-bit RGB or RGBA, not interlaced, as the game writes
it) holds, and the share of the commonest one. Exit status 1 when the picture is blank: fewer than
MIN_COLOURS colours, or one colour on more than MAX_SHARE of the pixels.
Usage: png-colours.py FILE [MIN_COLOURS [MAX_SHARE]]"""
import collections
import struct
import sys
import zlib


def pixels(path):
    data = open(path, 'rb').read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        sys.exit(f'{path}: not a PNG file')
    at, idat, header = 8, b'', None
    while at < len(data):
        length, kind = struct.unpack('>I4s', data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b'IHDR':
            header = struct.unpack('>IIBBBBB', body)
        elif kind == b'IDAT':
            idat += body
        at += 12 + length
    width, height, depth, colour_type, _, _, interlace = header
    if depth != 8 or colour_type not in (2, 6) or interlace:
        sys.exit(f'{path}: not an 8-bit RGB or RGBA picture')
    channels = 3 if colour_type == 2 else 4
    raw, stride = zlib.decompress(idat), width * channels
    previous, at = bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        yield from (bytes(line[i:i + channels]) for i in range(0, stride, channels))
        previous = line


if __name__ == '__main__':
    path = sys.argv[1]
    least = int(sys.argv[2]) if len(sys.argv) > 2 else 16
    most = float(sys.argv[3]) if len(sys.argv) > 3 else 0.9
    counts = collections.Counter(pixels(path))
    share = counts.most_common(1)[0][1] / sum(counts.values())
    print(f'{path}: {len(counts)} colours, the commonest on {share:.0%} of the pixels')
    sys.exit(0 if len(counts) >= least and share <= most else 1)
