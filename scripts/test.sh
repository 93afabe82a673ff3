#!/usr/bin/env bash
# Runs every test the machine can run: installs what is missing, builds the debug preset, runs ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test
cmake --preset debug
cmake --build --preset debug
ctest --preset debug "$@"
