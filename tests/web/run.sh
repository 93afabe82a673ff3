#!/usr/bin/env bash
# Builds the web preset (incrementally) and runs the browser tests against its site.
# Usage: tests/web/run.sh [OUTPUT_DIR [TEST...]]   builds, then runs each TEST in turn (by default
#                                                  browser-test.mjs, storage-test.mjs,
#                                                  backup-test.mjs, first-player-test.mjs and
#                                                  next-level-test.mjs)
#        tests/web/run.sh --build                  builds only (ctest does this once, first)
#        tests/web/run.sh --built OUTPUT_DIR TEST  runs TEST on the site as built
# HAYRIDE_WEB_BUILD names the web preset's build folder (build/web by default): builds of one's own
# beside another's, each with its site in FOLDER/site.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$root"
web="${HAYRIDE_WEB_BUILD:-build/web}"
build=1
case "${1:-}" in
  --build) build=only; shift ;;
  --built) build=0; shift ;;
esac
if [ "$build" != 0 ]; then
  cmake --preset web -B "$web" >/dev/null
  # The web build preset's environment, for a folder of one's own.
  NODE_PATH=/usr/share/nodejs EMSDK_PYTHON=/usr/bin/python3 cmake --build "$web"
  [ -d tests/web/node_modules/playwright-core ] || (cd tests/web && npm ci --no-audit --no-fund)
fi
[ "$build" = only ] && exit 0
output="${1:-$web/test-output}"
shift || true
[ $# -gt 0 ] || set -- browser-test.mjs storage-test.mjs backup-test.mjs first-player-test.mjs next-level-test.mjs
status=0
for test in "$@"; do
  node "tests/web/$test" "$web/site" "$output" || status=1
done
exit "$status"
