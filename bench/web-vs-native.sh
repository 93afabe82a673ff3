#!/usr/bin/env bash
# Logic and physics per frame, WebAssembly against native: the simulator (which draws nothing) plays
# level 1 on the autopilot for the same frames, built by the release preset and by the web preset and
# run by node. Prints each run's wall time per frame (start-up included: use many frames) and the ratio. Usage: bench/web-vs-native.sh [FRAMES]
set -euo pipefail
cd "$(dirname "$0")/.."
frames=${1:-6000}
cmake --preset release >/dev/null && cmake --build --preset release --target hayride-sim >/dev/null
cmake --preset web >/dev/null && cmake --build --preset web --target hayride-sim >/dev/null
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
run() {  # name, command...: milliseconds per frame over the run
  local name=$1; shift
  local start end
  start=$(date +%s%N)
  "$@" --scene 1 --autopilot --seed 1 --frames "$frames" --data-dir "$data/$name" --transcript /dev/null 2>/dev/null || true
  end=$(date +%s%N)
  awk -v ns=$((end - start)) -v n="$frames" 'BEGIN { printf "%.4f", ns / 1e6 / n }'
}
native=$(run native build/release/apps/hayride-sim/hayride-sim)
wasm=$(run wasm node --no-experimental-fetch build/web/apps/hayride-sim/hayride-sim.js --assets "$PWD/assets")
echo "native: $native ms/frame, wasm (node $(node --version)): $wasm ms/frame, ratio $(awk -v a="$wasm" -v b="$native" 'BEGIN { printf "%.2f", a / b }')"
