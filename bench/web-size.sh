#!/usr/bin/env bash
# Sizes of the web build as served: the module, its packed data and the page, raw and gzip-compressed.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset web >/dev/null && cmake --build --preset web >/dev/null
cd build/web/site
total=0 ztotal=0
for f in hayride.wasm hayride.js hayride.data index.html sw.js manifest.webmanifest icon-192.png icon-512.png; do
  raw=$(stat -c %s "$f"); z=$(gzip -9c "$f" | wc -c)
  total=$((total + raw)); ztotal=$((ztotal + z))
  printf '%-22s %9d bytes  %9d gzipped\n' "$f" "$raw" "$z"
done
printf '%-22s %9d bytes  %9d gzipped\n' total "$total" "$ztotal"
