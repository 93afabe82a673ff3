#!/usr/bin/env bash
# Builds the fuzz targets (fuzz preset: clang, libFuzzer, address and undefined-behaviour sanitizers)
# and runs each for SECONDS on a scratch copy of its seed corpus, one after the other, or all at once
# (one core each) with --parallel. New inputs go to build/fuzz/corpus/<target>, logs to
# build/fuzz/logs/<target>.log; a crash, a hang (10 s), an allocation over 512 MB or 2 GB of memory
# in use stops that target with its reproducer in build/fuzz/artifacts/ and fails the script.
#   fuzz/run.sh SECONDS [--parallel] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
usage() { echo "usage: $0 SECONDS [--parallel] [nrbf_read_fuzz|scene_load_fuzz|prefs_fuzz|touch_script_fuzz ...]" >&2; exit 2; }
[[ $# -ge 1 && $1 =~ ^[1-9][0-9]*$ ]] || usage
seconds=$1; shift
parallel=0
targets=()
for a in "$@"; do
  case "$a" in
    --parallel) parallel=1 ;;
    nrbf_read_fuzz|scene_load_fuzz|prefs_fuzz|touch_script_fuzz) targets+=("$a") ;;
    *) usage ;;
  esac
done
[ ${#targets[@]} -gt 0 ] || targets=(nrbf_read_fuzz scene_load_fuzz prefs_fuzz touch_script_fuzz)

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target "${targets[@]}" hayride-save
out=build/fuzz
mkdir -p "$out/logs" "$out/artifacts"

# Seed corpora: the committed seeds, plus inputs made from the real files of the tree.
seed() {
  local target=$1 dir="$out/corpus/$1"
  mkdir -p "$dir"
  case "$target" in
    nrbf_read_fuzz)
      cp -f fuzz/corpus/nrbf/* "$dir/"
      cp -f tests/nrbf/data/*.sav "$dir/"
      # A save of a few megabytes, so that the reader is fuzzed at the sizes where slowness shows.
      awk 'BEGIN { printf "{\"entities\": {"
                   for (i = 0; i < 8000; i++) {
                     printf "%s\"level-%d-field\": {\"FieldManager\": {\"type\": \"List<int>\", \"items\": [", (i ? ", " : ""), i
                     for (j = 0; j < i % 50; j++) printf "%s%d", (j ? ", " : ""), j
                     printf "]}}"
                   }
                   print "}}" }' > "$dir/large.json"
      mkdir -p "$dir-large"
      "$out/apps/hayride-save/hayride-save" write "$dir/large.json" "$dir-large/large.sav"
      rm "$dir/large.json" ;;
    scene_load_fuzz)
      # A scene and every part, as the target's file set: "<path>\n<content>" joined by NUL bytes.
      for scene in assets/scenes/*.json; do
        { printf 'scenes/%s\n' "$(basename "$scene")"; cat "$scene"
          for part in assets/scenes/parts/*.json; do printf '\0scenes/parts/%s\n' "$(basename "$part")"; cat "$part"; done
        } > "$dir/$(basename "$scene" .json)"
      done
      for bad in tests/sim/bad/*.json; do { printf 'scenes/bad.json\n'; cat "$bad"; } > "$dir/bad-$(basename "$bad")"; done ;;
    prefs_fuzz) cp fuzz/corpus/prefs/* "$dir/" ;;
    touch_script_fuzz) cp -f fuzz/corpus/script/* "$dir/"; cp -f tests/sim/scripts/* "$dir/" ;;
  esac
}

run() {
  local target=$1 extra=()
  case "$target" in
    scene_load_fuzz) extra=(-dict=fuzz/scene.dict -max_len=262144) ;;
    *) extra=(-max_len=65536) ;;
  esac
  seed "$target"
  # The preferences store syncs every write to storage: a memory-backed folder keeps runs fast.
  [ -d /dev/shm ] && export TMPDIR=/dev/shm
  local budget=(-timeout=10 -malloc_limit_mb=512 -rss_limit_mb=2048 -print_final_stats=1
                -artifact_prefix="$out/artifacts/$target-")
  if [ "$target" = nrbf_read_fuzz ]; then
    # Half the time on small inputs (many runs), half on inputs up to 4 MB grown from a large save and
    # the small corpus (where a reader that is not linear shows).
    "$out/fuzz/$target" "$out/corpus/$target" -dict=fuzz/nrbf.dict -max_len=65536 \
      -max_total_time=$(((seconds + 1) / 2)) "${budget[@]}" >"$out/logs/$target.log" 2>&1 || return 1
    "$out/fuzz/$target" "$out/corpus/$target-large" "$out/corpus/$target" -dict=fuzz/nrbf.dict \
      -max_len=4194304 -max_total_time=$(((seconds + 1) / 2)) "${budget[@]}" >"$out/logs/$target-large.log" 2>&1
    return
  fi
  "$out/fuzz/$target" "$out/corpus/$target" "${extra[@]}" -max_total_time="$seconds" "${budget[@]}" \
    >"$out/logs/$target.log" 2>&1
}

status=0
pids=()
for t in "${targets[@]}"; do
  if [ $parallel -eq 1 ]; then run "$t" & pids+=($!); else run "$t" || status=1; fi
done
for p in "${pids[@]}"; do wait "$p" || status=1; done
logs=()
for t in "${targets[@]}"; do logs+=("$t"); [ "$t" = nrbf_read_fuzz ] && logs+=("$t-large"); done
for t in "${logs[@]}"; do
  [ -f "$out/logs/$t.log" ] || continue
  line=$(grep -E '^#[0-9]+.*(DONE|cov:)' "$out/logs/$t.log" | tail -n 1 || true)
  echo "$t: ${line:-no runs, see $out/logs/$t.log}"
  grep -E '^(==[0-9]+==ERROR|SUMMARY|\*\*\*)|ERROR: libFuzzer' "$out/logs/$t.log" | head -n 3 || true
done
[ $status -eq 0 ] && echo "fuzz: no crash, hang or allocation over budget" || echo "fuzz: FAILED (see $out/logs)"
exit $status
