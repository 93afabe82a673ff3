#!/usr/bin/env bash
# Screenshots of the levels as the autopilot plays them, at phone sizes, for a person to look at.
# Level N is played from a data folder that has completed the levels before it (played by the
# autopilot here, in order), so its HUD shows its own number. For each level and size the
# simulator's autopilot plays the level at that size and records its touches in that screen's pixels;
# the game then replays them offscreen at the same size, which gives the very same play, and draws
# the moments its transcript names (scripts/transcript.py): level start, full carts, a sale, the
# upgrades panel, the completion card. Writes OUT/level<N>-<moment>-<W>x<H>.png and each run's
# transcript OUT/level<N>-<W>x<H>.jsonl. Exits 1, naming them, when a level is not cleared or its
# last picture does not show the completion card.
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
last=0
for level in $levels; do
  case "$level" in
    [1-9]) [ "$level" -le "$last" ] || last=$level ;;
    *) echo "screenshots.sh: --levels takes level numbers 1 to 9, not '$level'" >&2; exit 2 ;;
  esac
done
if [ -z "$bin" ]; then
  cmake --preset release >/dev/null
  cmake --build --preset release --target hayride hayride-sim >/dev/null
  bin=build/release/apps
fi
sim="$bin/hayride-sim/hayride-sim" game="$bin/hayride/hayride"
export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"
mkdir -p "$out"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
failed=()

# A copy of the data folder that has completed the levels before `level` ($data/done-<level - 1>).
fresh() {
  rm -rf "$2"
  cp -a "$data/done-$(($1 - 1))" "$2"
}

# Whether a state (apps/common/GameState.h) shows the completion card.
shows_card() {
  python3 -c 'import json, sys; sys.exit(0 if "card" in json.load(open(sys.argv[1])) else 1)' "$1"
}

mkdir "$data/done-0"
for ((level = 1; level <= last; level++)); do
  if ! [[ " $levels " == *" $level "* ]]; then
    # Played only for the folder the later levels start from.
    fresh "$level" "$data/done-$level"
    "$sim" --scene "$level" --autopilot --seed 1 --data-dir "$data/done-$level" \
      --transcript "$data/level$level.jsonl" 2>"$data/level$level.log" || {
      echo "screenshots.sh: the autopilot did not clear level $level, which level $((level + 1)) starts after" >&2
      exit 1
    }
    continue
  fi
  for size in $sizes; do
    run="$out/level$level-$size"
    fresh "$level" "$data/sim-$level-$size"
    "$sim" --scene "$level" --autopilot --seed 1 --size "$size" \
      --data-dir "$data/sim-$level-$size" --touches "$run.touches" --transcript "$run.jsonl" \
      2>"$run.log" && cleared=1 || cleared=0
    if [ $cleared -eq 0 ]; then
      echo "level $level at $size: the autopilot did not clear it (see $run.jsonl)" >&2
      failed+=("level $level at $size: not cleared")
    elif ! [ -e "$data/done-$level" ]; then
      cp -a "$data/sim-$level-$size" "$data/done-$level"
    fi
    ending=""
    while read -r moment at; do
      shot="$out/level$level-$moment-$size.png" state="$data/state-$level-$size-$moment.json"
      fresh "$level" "$data/shot"
      "$game" --screenshot "$shot" --at "$at" --scene "$level" --size "$size" --seed 1 \
        --script "$run.touches" --data-dir "$data/shot" --state "$state" >/dev/null 2>"$data/shot.log" ||
        { echo "could not draw $shot: $(tail -1 "$data/shot.log")" >&2; failed+=("$shot: not drawn"); continue; }
      [ $quiet -eq 1 ] || echo "$shot ($at s)"
      ending="$moment $shot $state"
    done < <(scripts/transcript.py moments "$run.jsonl")
    # The replay must end as the simulator's run did: on the completion card.
    read -r moment shot state <<<"${ending:-none - -}"
    if [ "$moment" != complete ]; then
      failed+=("level $level at $size: no picture of the completion card")
    elif ! shows_card "$state"; then
      echo "$shot: the replay shows no completion card; its state: $(cat "$state")" >&2
      failed+=("$shot: no completion card")
    fi
  done
  if [ "$level" -lt "$last" ] && ! [ -e "$data/done-$level" ]; then
    echo "screenshots.sh: level $level was not cleared at any size, and level $((level + 1)) starts after it" >&2
    exit 1
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "screenshots.sh: FAILED:" >&2
  printf '  %s\n' "${failed[@]}" >&2
  exit 1
fi
