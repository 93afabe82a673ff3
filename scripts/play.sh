#!/usr/bin/env bash
# Plays the game. With a display ($DISPLAY or $WAYLAND_DISPLAY) it builds and opens the game's window
# (the mouse is a finger; arrow keys or WASD steer). Without one it builds the web version and serves
# it on 127.0.0.1 (a free port, printed with the address to open); `--bind ADDRESS` serves on another
# address (0.0.0.0 to try it from a phone on the same network) and `--port N` picks the port.
# `--demo` instead lets the headless simulator's autopilot play level 1 (`--level N`) to its end at a
# phone's size (`--size WxH`, default 390x844), prints a few lines (the level, its time, sales,
# purchases, where the transcript and screenshots are) and draws screenshots of that play
# (scripts/screenshots.sh). Other options go to `hayride` (window). See docs/play.md.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh play

demo=0 bind=127.0.0.1 port="" level=1 size=""
rest=()
while [ $# -gt 0 ]; do
  case "$1" in
    --demo) demo=1 ;;
    --level) level="${2:?--level needs a level number}"; shift ;;
    --size) size="${2:?--size needs WxH}"; shift ;;
    --bind) bind="${2:?--bind needs an address}"; shift ;;
    --port) port="${2:?--port needs a number}"; shift ;;
    *) rest+=("$1") ;;
  esac
  shift
done

if [ $demo -eq 0 ] && { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; }; then
  cmake --preset release >/dev/null
  cmake --build --preset release --target hayride
  [ -z "$size" ] || rest+=(--size "$size")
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

if [ ${#rest[@]} -gt 0 ]; then
  echo "play.sh --demo takes --level N and --size WxH; not: ${rest[*]}" >&2
  exit 2
fi
size=${size:-390x844}
cmake --preset release >/dev/null
cmake --build --preset release --target hayride hayride-sim >/dev/null
echo "The autopilot plays level $level in the simulator, then screenshots of its play are drawn." >&2
out=build/screenshots
mkdir -p "$out"
scripts/screenshots.sh --out "$out" --levels "$level" --sizes "$size" --bin build/release/apps --quiet
run="$out/level$level-$size"
scripts/transcript.py summary "$run.jsonl"
echo "  log lines: $run.log"
echo "  screenshots: $out/level$level-*-$size.png ($(scripts/transcript.py moments "$run.jsonl" | cut -d' ' -f1 | paste -sd' ' -))"
