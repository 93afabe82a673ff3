#!/usr/bin/env python3
"""Writes a gzip (.gz, level 9) and, where Debian's brotli command is installed, a brotli (.br,
quality 11) copy beside every file of the site, for a server that sends them precompressed
(scripts/serve.py). A copy newer than its file is kept; a stale .br is removed when brotli is missing.

Usage: precompress.py SITE_DIR"""
import gzip
import os
import shutil
import subprocess
import sys

SKIP = ('.gz', '.br')


def fresh(copy, source):
    return os.path.exists(copy) and os.path.getmtime(copy) >= os.path.getmtime(source)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    site = sys.argv[1]
    brotli = shutil.which('brotli')
    for name in sorted(os.listdir(site)):
        path = os.path.join(site, name)
        if not os.path.isfile(path) or name.endswith(SKIP):
            continue
        gz = path + '.gz'
        if not fresh(gz, path):
            with open(path, 'rb') as f:
                data = f.read()
            with open(gz + '.tmp', 'wb') as f:  # mtime 0: the same file gives the same bytes
                f.write(gzip.compress(data, compresslevel=9, mtime=0))
            os.replace(gz + '.tmp', gz)
        br = path + '.br'
        if brotli and not fresh(br, path):
            subprocess.run([brotli, '--quality=11', '--force', '--output=' + br, path], check=True)
        elif not brotli and os.path.exists(br):
            os.remove(br)


if __name__ == '__main__':
    main()
