#!/usr/bin/env bash
# Plays the game. With a display ($DISPLAY or $WAYLAND_DISPLAY) it builds and opens the game's window
# (the mouse is a finger; arrow keys or WASD steer). Without one it builds the web version and serves
# it on 127.0.0.1 (a free port, printed with the address to open); `--bind ADDRESS` serves on another
# address (0.0.0.0 to try it from a phone on the same network) and `--port N` picks the port.
# `--demo` instead lets the headless simulator's autopilot play level 1 to its end (the transcript
# without its sound and haptic lines is printed) and writes screenshots of a scripted drive.
# Other options go to `hayride` (window) or to the simulator (--demo). See docs/play.md.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh play

demo=0 bind=127.0.0.1 port=""
rest=()
while [ $# -gt 0 ]; do
  case "$1" in
    --demo) demo=1 ;;
    --bind) bind="${2:?--bind needs an address}"; shift ;;
    --port) port="${2:?--port needs a number}"; shift ;;
    *) rest+=("$1") ;;
  esac
  shift
done

if [ $demo -eq 0 ] && { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; }; then
  cmake --preset release >/dev/null
  cmake --build --preset release --target hayride
  exec build/release/apps/hayride/hayride "${rest[@]+"${rest[@]}"}"
fi

if [ $demo -eq 0 ]; then
  echo "No display: building the web version to play in a browser." >&2
  cmake --preset web >/dev/null
  cmake --build --preset web
  [ -n "$port" ] || port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  shown=$bind
  [ "$bind" = 0.0.0.0 ] && shown=$(hostname -I 2>/dev/null | awk '{print $1}')
  echo "Serving the game on $bind port $port. Open http://${shown:-127.0.0.1}:$port/ (Ctrl-C stops)." >&2
  exec python3 -m http.server --bind "$bind" --directory build/web/site "$port"
fi

cmake --preset release >/dev/null
cmake --build --preset release --target hayride hayride-sim
bin=build/release/apps
echo "The autopilot plays level 1 in the simulator, then screenshots are taken." >&2
export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"
script=assets/scripts/first-drive.txt
out=build/screenshots
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
mkdir -p "$out"
"$bin/hayride-sim/hayride-sim" --scene 1 --autopilot --seed 1 --data-dir "$data/sim" "${rest[@]+"${rest[@]}"}" |
  grep -v -e '"event":"sound"' -e '"event":"haptic"' || true
for at in 1 3 5 8; do
  "$bin/hayride/hayride" --screenshot "$out/level1-${at}s.png" --at "$at" --scene 1 --script "$script" \
    --data-dir "$data/shot-$at"
done
"$bin/hayride/hayride" --screenshot "$out/loader.png" --at 2 --data-dir "$data/loader"
echo "Screenshots of the drive are in $out/ (level1-1s.png ... level1-8s.png, loader.png)." >&2
