#!/usr/bin/env bash
# Sizes of the web build's files: raw, gzip -9 and brotli, and the whole page as scripts/serve.py
# sends it to a browser that takes brotli (the .br copies the build writes; gzip where there is none).
# Usage: bench/web-size.sh [SITE_DIR]   (default build/web/site, built by the web preset)
set -euo pipefail
cd "$(dirname "$0")/.."
site=${1:-}
if [ -z "$site" ]; then
  site=build/web/site
  cmake --preset web >/dev/null && cmake --build --preset web >/dev/null
fi
cd "$site"
total=0 ztotal=0 served=0
printf '%-22s %9s %9s %9s\n' file raw gzip served
for f in hayride.wasm hayride.js hayride.data index.html sw.js manifest.webmanifest icon-192.png icon-512.png; do
  raw=$(stat -c %s "$f"); z=$(gzip -9c "$f" | wc -c)
  if [ -f "$f.br" ]; then s=$(stat -c %s "$f.br"); elif [ -f "$f.gz" ]; then s=$(stat -c %s "$f.gz"); else s=$raw; fi
  total=$((total + raw)); ztotal=$((ztotal + z)); served=$((served + s))
  printf '%-22s %9d %9d %9d\n' "$f" "$raw" "$z" "$s"
done
printf '%-22s %9d %9d %9d bytes\n' total "$total" "$ztotal" "$served"
