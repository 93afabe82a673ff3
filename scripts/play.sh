#!/usr/bin/env bash
# Plays the game. With a display ($DISPLAY or $WAYLAND_DISPLAY) it builds and opens the game's window
# (the mouse is a finger; arrow keys or WASD steer). Without one it builds the web version and serves
# it on 127.0.0.1 (a free port, printed with the address to open); `--bind ADDRESS` serves on another
# address (0.0.0.0 to try it from a phone on the same network) and `--port N` picks the port.
# `--demo` instead lets the headless simulator's autopilot play level 1 (`--level N`) to its end at a
# phone's size (`--size WxH`, default 390x844), prints a few lines (the level, its time, sales,
# purchases, where the transcript and screenshots are) and draws screenshots of that play
# (scripts/screenshots.sh). Other options go to `hayride` (window). See docs/play.md.
#
# It prints one line per stage (installing, building, then the address or the game's own lines) and
# a progress line while it builds; the full logs are in build/logs/, named when a stage fails.
set -euo pipefail
cd "$(dirname "$0")/.."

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
if [ $demo -eq 1 ] && [ ${#rest[@]} -gt 0 ]; then
  echo "play.sh --demo takes --level N and --size WxH; not: ${rest[*]}" >&2
  exit 2
fi
mode=web
[ $demo -eq 1 ] && mode=demo
[ $demo -eq 0 ] && { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; } && mode=window

logs=build/logs
mkdir -p "$logs"
if [ $mode = web ]; then
  scripts/deps.sh --log "$logs/install.log" web
else
  scripts/deps.sh --log "$logs/install.log" play
fi

# Reads a build's output and shows its progress: ninja's "[n/N]" as one line updated in place on a
# terminal, or a plain line at every quarter when stderr is not one.
progress() {
  local line n total shown=0 tty=0
  [ -t 2 ] && tty=1
  while IFS= read -r line; do
    [[ $line =~ ^\[([0-9]+)/([0-9]+)\] ]] || continue
    n=${BASH_REMATCH[1]} total=${BASH_REMATCH[2]}
    if [ $tty -eq 1 ]; then
      printf '\r  %d of %d steps' "$n" "$total" >&2
    elif [ $((n * 4 / total)) -gt $shown ]; then
      shown=$((n * 4 / total))
      echo "  $n of $total steps" >&2
    fi
  done
  [ $tty -eq 0 ] || printf '\r\033[K' >&2
}

# build LOG TITLE PRESET [BUILD_ARGS...]: configures and builds PRESET after one line saying so, the
# output in LOG and its progress on stderr; on failure it names LOG and shows its last lines.
build() {
  local log="$1" title="$2" preset="$3"
  shift 3
  echo "$title" >&2
  if ! { cmake --preset "$preset" && cmake --build --preset "$preset" "$@"; } 2>&1 | tee "$log" | progress; then
    echo "The build failed; its log is $log. Its last lines:" >&2
    grep -v '^\[[0-9]*/[0-9]*\]' "$log" | tail -n 15 | sed 's/^/  /' >&2
    exit 1
  fi
}

if [ $mode = window ]; then
  build "$logs/release-build.log" "Building the game (a few minutes the first time)..." release --target hayride
  [ -z "$size" ] || rest+=(--size "$size")
  exec build/release/apps/hayride/hayride "${rest[@]+"${rest[@]}"}"
fi

if [ $mode = web ]; then
  build "$logs/web-build.log" "Building the web version (about a minute)..." web
  exec python3 scripts/serve.py --bind "$bind" ${port:+--port "$port"} --log "$logs/web-server.log" build/web/site
fi

size=${size:-390x844}
build "$logs/release-build.log" "Building the game and the simulator (a few minutes the first time)..." release \
  --target hayride hayride-sim
echo "The autopilot plays level $level in the simulator, then screenshots of its play are drawn." >&2
out=build/screenshots
mkdir -p "$out"
scripts/screenshots.sh --out "$out" --levels "$level" --sizes "$size" --bin build/release/apps --quiet
run="$out/level$level-$size"
scripts/transcript.py summary "$run.jsonl"
echo "  log lines: $run.log"
echo "  screenshots: $out/level$level-*-$size.png ($(scripts/transcript.py moments "$run.jsonl" | cut -d' ' -f1 | paste -sd' ' -))"
