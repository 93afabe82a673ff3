#!/usr/bin/env python3
"""Cuts the web build's fonts down to the characters the game can draw: printable ASCII, Latin-1,
general punctuation and currency signs, plus every other character that a file under the assets
folder holds (its text reaches the screen from there). The desktop build loads the whole fonts.

Usage: subset-fonts.py ASSETS_DIR OUT_DIR FONT...   writes OUT_DIR/<font's name> for each FONT
Needs pyftsubset (Debian's fonttools)."""
import os
import subprocess
import sys

BASE = [(0x20, 0x7E), (0xA0, 0xFF), (0x2000, 0x206F), (0x20A0, 0x20BF), (0xFFFD, 0xFFFD)]


def asset_characters(root):
    found = set()
    for folder, _, files in os.walk(root):
        for name in files:
            try:
                with open(os.path.join(folder, name), encoding='utf-8') as f:
                    text = f.read()
            except (UnicodeDecodeError, OSError):
                continue  # not text: nothing in it is drawn as a string
            found.update(ord(c) for c in text if ord(c) > 0x7E)
    return found


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    assets, out, fonts = sys.argv[1], sys.argv[2], sys.argv[3:]
    codes = [f'U+{a:04X}-{b:04X}' for a, b in BASE]
    codes += [f'U+{c:04X}' for c in sorted(asset_characters(assets)) if not any(a <= c <= b for a, b in BASE)]
    os.makedirs(out, exist_ok=True)
    for font in fonts:
        target = os.path.join(out, os.path.basename(font))
        # stb_truetype reads outlines, metrics and the kerning pairs: hinting and the other layout
        # features are of no use to it.
        subprocess.run(['pyftsubset', font, '--unicodes=' + ','.join(codes), '--output-file=' + target,
                        '--no-hinting', '--layout-features=kern', '--desubroutinize', '--drop-tables+=FFTM'],
                       check=True)


if __name__ == '__main__':
    main()
