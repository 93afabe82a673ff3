#!/usr/bin/env bash
# Plays the game. Until the renderer lands this runs the headless simulator on the first level with a
# scripted drive (assets/scripts/first-drive.txt), printing the transcript of what happens.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build
cmake --preset release >/dev/null
cmake --build --preset release --target hayride-sim
exec build/release/apps/hayride-sim/hayride-sim --scene 1 --script assets/scripts/first-drive.txt "$@"
