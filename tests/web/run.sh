#!/usr/bin/env bash
# Builds the web preset (incrementally) and runs the browser tests against its site.
# Usage: tests/web/run.sh [OUTPUT_DIR]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$root"
cmake --preset web >/dev/null
cmake --build --preset web
[ -d tests/web/node_modules/playwright-core ] || (cd tests/web && npm ci --no-audit --no-fund)
exec node tests/web/browser-test.mjs build/web/site "${1:-build/web/test-output}"
