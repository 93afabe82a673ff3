#!/usr/bin/env bash
# Plays the game. With a display ($DISPLAY or $WAYLAND_DISPLAY) it builds and opens the game's window
# (the mouse is a finger; arrow keys or WASD steer). Without one the headless simulator's autopilot
# plays level 1 to its end (the transcript without its sound and haptic lines is printed), and
# `hayride --screenshot` writes pictures of a scripted drive.
# Options after it go to `hayride` (with a display) or to the simulator (without). See docs/play.md.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh play
cmake --preset release >/dev/null
cmake --build --preset release --target hayride hayride-sim
bin=build/release/apps
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$bin/hayride/hayride" "$@"
fi

echo "No display: the autopilot plays level 1 in the simulator, then screenshots are taken." >&2
export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"
script=assets/scripts/first-drive.txt
out=build/screenshots
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
mkdir -p "$out"
"$bin/hayride-sim/hayride-sim" --scene 1 --autopilot --seed 1 --data-dir "$data/sim" "$@" |
  grep -v -e '"event":"sound"' -e '"event":"haptic"' || true
for at in 1 3 5 8; do
  "$bin/hayride/hayride" --screenshot "$out/level1-${at}s.png" --at "$at" --scene 1 --script "$script" \
    --data-dir "$data/shot-$at"
done
"$bin/hayride/hayride" --screenshot "$out/loader.png" --at 2 --data-dir "$data/loader"
echo "Screenshots of the drive are in $out/ (level1-1s.png ... level1-8s.png, loader.png)." >&2
