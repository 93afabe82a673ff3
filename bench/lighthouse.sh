#!/usr/bin/env bash
# The page-quality audit of the web build, served as a player gets it: scripts/serve.py sends the
# precompressed files, and Lighthouse (bench/lighthouse: npm's lighthouse pinned to 12.2.3, which runs
# on Node 20, from the committed lock file) drives Debian's chromium with its mobile profile
# (simulated slow 4G and a 4x slower CPU). Prints the performance score, the main thread's blocking
# time, the bytes transferred, the audit's warnings and its longest tasks, and keeps the whole report.
# Usage: bench/lighthouse.sh [SITE_DIR] [REPORT.json]   (defaults: build/web/site, built by the web
#        preset when it is the default; build/lighthouse-report.json)
set -euo pipefail
cd "$(dirname "$0")/.."
site=${1:-}
report=${2:-build/lighthouse-report.json}
if [ -z "$site" ]; then
  site=build/web/site
  cmake --preset web >/dev/null && cmake --build --preset web >/dev/null
fi
[ -f "$site/index.html" ] || { echo "lighthouse: no site in $site" >&2; exit 1; }
[ -x bench/lighthouse/node_modules/.bin/lighthouse ] || (cd bench/lighthouse && npm ci --no-audit --no-fund >/dev/null)
mkdir -p "$(dirname "$report")"
work=$(mktemp -d)
: >"$work/serve.out"  # there before the server writes to it, for the wait below
python3 scripts/serve.py --log "$work/server.log" "$site" 2>"$work/serve.out" &
server=$!
trap 'kill $server 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 50); do
  port=$(sed -n 's/.* port \([0-9]*\)\..*/\1/p' "$work/serve.out")
  [ -n "$port" ] && break
  sleep 0.1
done
[ -n "${port:-}" ] || { echo "lighthouse: the server did not start:" >&2; cat "$work/serve.out" >&2; exit 1; }
CHROME_PATH=${CHROMIUM:-/usr/bin/chromium} bench/lighthouse/node_modules/.bin/lighthouse \
  "http://127.0.0.1:$port/" --only-categories=performance --output=json --output-path="$report" --quiet \
  --chrome-flags="--headless=new --no-sandbox --enable-unsafe-swiftshader --disable-background-networking --disable-component-update --disable-sync --no-first-run"
python3 - "$report" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
a = r["audits"]
score = r["categories"]["performance"]["score"]
print(f"performance {score:.2f}, total blocking time {a['total-blocking-time']['numericValue']:.0f} ms, "
      f"transferred {a['total-byte-weight']['numericValue'] / 1e6:.3f} MB, "
      f"first contentful paint {a['first-contentful-paint']['numericValue'] / 1e3:.2f} s, "
      f"largest contentful paint {a['largest-contentful-paint']['numericValue'] / 1e3:.2f} s "
      f"(lighthouse {r['lighthouseVersion']}, {r['configSettings']['formFactor']})")
for warning in r.get("runWarnings", []):
    print(f"  warning: {warning}")
# The main thread's longest tasks as the audit simulates them (its CPU 4x slower), with the time
# from the navigation at which each starts: what the blocking time is made of.
tasks = a.get("long-tasks", {}).get("details", {}).get("items", [])
if tasks:
    print(f"  {len(tasks)} long tasks, the longest: " +
          ", ".join(f"{t['duration']:.0f} ms at {t['startTime'] / 1e3:.1f} s" for t in tasks[:6]))
if r.get("runtimeError"):
    sys.exit(f"lighthouse: {r['runtimeError']}")
PY
