#!/usr/bin/env bash
# Logic and physics per frame, WebAssembly against native: the simulator (which draws nothing) plays
# level 1 on the autopilot with the same seed, built by the release preset and by the web preset and
# run by node. Each run times its frame loop alone (hayride-sim --timing: no process start, module
# compile or scene load) and is divided by the frames it ran (the autopilot stops a second after the
# level ends). A run that fails, or runs of different lengths, fail the bench. Prints each run's time
# per frame, the ratio, and whether the two transcripts are the same.
# Usage: bench/web-vs-native.sh [FRAMES] [REPEAT]   (defaults 6000, 3: the best of REPEAT runs a side)
#   HAYRIDE_NATIVE_BUILD / HAYRIDE_WEB_BUILD: build folders (build/release, build/web); set, they are
#   used as built.
set -euo pipefail
cd "$(dirname "$0")/.."
frames=${1:-6000}
repeat=${2:-3}
native_build=${HAYRIDE_NATIVE_BUILD:-}
web_build=${HAYRIDE_WEB_BUILD:-}
if [ -z "$native_build" ]; then
  native_build=build/release
  cmake --preset release >/dev/null && cmake --build --preset release --target hayride-sim >/dev/null
fi
if [ -z "$web_build" ]; then
  web_build=build/web
  cmake --preset web >/dev/null && cmake --build --preset web --target hayride-sim >/dev/null
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run() {  # name, command...: one run; its frames and loop time in $work/name.timing
  local name=$1; shift
  rm -rf "$work/$name.data"
  if ! "$@" --scene 1 --autopilot --seed 1 --frames "$frames" --data-dir "$work/$name.data" \
      --transcript "$work/$name.jsonl" --timing "$work/$name.timing" 2>"$work/$name.err"; then
    echo "web-vs-native: the $name run failed:" >&2
    tail -n 5 "$work/$name.err" >&2
    exit 1
  fi
}
best() {  # name, command...: "FRAMES MS_PER_FRAME", the best of $repeat runs
  local name=$1; shift
  local i line out=""
  for ((i = 0; i < repeat; i++)); do
    run "$name" "$@"
    line=$(python3 -c 'import json,sys; t=json.load(open(sys.argv[1])); print(t["frames"], t["loopMs"] / t["frames"])' \
      "$work/$name.timing")
    out=$(printf '%s\n%s\n' "$out" "$line" | awk 'NF { if (!n || $2 < b) { f = $1; b = $2 }; n++ } END { print f, b }')
  done
  echo "$out"
}
read -r nframes native < <(best native "$native_build/apps/hayride-sim/hayride-sim")
read -r wframes wasm < <(best wasm node --no-experimental-fetch "$web_build/apps/hayride-sim/hayride-sim.js" \
  --assets "$PWD/assets")
if [ "$nframes" != "$wframes" ]; then
  echo "web-vs-native: the runs differ in length: native $nframes frames, wasm $wframes" >&2
  exit 1
fi
same=differ
cmp -s "$work/native.jsonl" "$work/wasm.jsonl" && same="the same"
echo "frames run: $nframes (of $frames asked), best of $repeat"
printf 'native: %.4f ms/frame, wasm (node %s): %.4f ms/frame, ratio %.2f; transcripts %s (wasm sha256 %s)\n' \
  "$native" "$(node --version)" "$wasm" "$(awk -v a="$wasm" -v b="$native" 'BEGIN { print a / b }')" "$same" \
  "$(sha256sum <"$work/wasm.jsonl" | cut -c1-16)"
