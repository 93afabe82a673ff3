#!/usr/bin/env bash
# Screenshots of the levels as the autopilot plays them, at phone sizes, for a person to look at.
# For each level and size the simulator's autopilot plays the level from a fresh data folder and
# records its touches; the game then replays them offscreen and draws the moments its transcript
# names (scripts/transcript.py): level start, full carts, a sale, the upgrades panel, the completion
# card. Writes OUT/level<N>-<moment>-<W>x<H>.png and each run's transcript OUT/level<N>-<W>x<H>.jsonl.
#
#   scripts/screenshots.sh [--out DIR] [--levels "1 2 3 4 5"] [--sizes "390x844 1080x1920"]
#                          [--bin DIR] [--quiet]
# --bin: a build's apps folder (default build/release/apps, built here when missing).
set -euo pipefail
cd "$(dirname "$0")/.."

out=build/screenshots levels="1 2 3 4 5" sizes="390x844 1080x1920" bin="" quiet=0
while [ $# -gt 0 ]; do
  case "$1" in
    --out) out="${2:?--out needs a folder}"; shift ;;
    --levels) levels="${2:?--levels needs level numbers}"; shift ;;
    --sizes) sizes="${2:?--sizes needs WxH sizes}"; shift ;;
    --bin) bin="${2:?--bin needs a folder}"; shift ;;
    --quiet) quiet=1 ;;
    *) echo "screenshots.sh: unknown option $1 (see the comment at the top)" >&2; exit 2 ;;
  esac
  shift
done
if [ -z "$bin" ]; then
  cmake --preset release >/dev/null
  cmake --build --preset release --target hayride hayride-sim >/dev/null
  bin=build/release/apps
fi
export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"
mkdir -p "$out"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

for level in $levels; do
  for size in $sizes; do
    run="$out/level$level-$size"
    "$bin/hayride-sim/hayride-sim" --scene "$level" --autopilot --seed 1 --size "$size" \
      --data-dir "$data/sim-$level-$size" --touches "$run.touches" --transcript "$run.jsonl" \
      2>"$run.log" || echo "level $level at $size: the autopilot did not clear it (see $run.jsonl)" >&2
    while read -r moment at; do
      shot="$out/level$level-$moment-$size.png"
      "$bin/hayride/hayride" --screenshot "$shot" --at "$at" --scene "$level" --size "$size" \
        --script "$run.touches" --data-dir "$data/shot-$level-$size-$moment" >/dev/null 2>&1 ||
        { echo "could not draw $shot" >&2; continue; }
      [ $quiet -eq 1 ] || echo "$shot ($at s)"
    done < <(scripts/transcript.py moments "$run.jsonl")
  done
done
