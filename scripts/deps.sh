#!/usr/bin/env bash
# Installs the Debian packages a task needs, or says how to.
# Usage: scripts/deps.sh [--log FILE] build|test|play|web|package|bench
#   build    the native build and its tests (the debug and release presets)
#   test     build, plus what every test needs (scripts/test.sh)
#   play     the desktop window and the simulator's demo (the release preset)
#   web      the browser build alone (the web preset), for scripts/play.sh without a display
#   package  build, plus what CPack needs for the Debian package
#   bench    build, plus the benchmarks' reference peers
# As root it installs what is missing; otherwise it prints the exact apt-get line and fails.
# --log FILE: one line ("Installing 3 packages: a b c...") instead of apt's output, which goes to FILE;
# when the install fails, the file's path and its last lines.
set -euo pipefail

# What every build reads: the build tools, header-only libraries, the fonts it packs or loads, and
# python3 (the icons are drawn at build time).
core=(cmake ninja-build nlohmann-json3-dev libstb-dev fonts-dejavu-core python3)
# The native game, simulator and tools (pkg-config finds EGL and GLES). libegl-mesa0 and
# libgl1-mesa-dri: the software GL that draws offscreen when there is no GPU. The release preset builds
# the benchmarks, hence libbenchmark-dev.
native=(g++ pkg-config libglfw3-dev libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri libopenal-dev
        libbenchmark-dev)
unit=(libgtest-dev libgmock-dev)
# The web build: Debian's emscripten (its JS optimizer needs node-acorn), fonttools to cut the fonts
# to the game's characters and brotli for the site's precompressed copies.
web=(emscripten node-acorn fonttools brotli)
# CPack's Debian package: dpkg-shlibdeps (dpkg-dev) and file, which it uses to find the binaries.
package=(dpkg-dev file)
test=(mono-mcs mono-runtime clang clang-format libclang-rt-14-dev "${web[@]}" chromium "${package[@]}"
      desktop-file-utils)
# The benchmarks' reference peers: the reference serializer under Mono (bench/save_codec.py) and a
# dynamic-tree broadphase (trigger_pairs_bench), and GNU time for bench/scale.py's peak memory.
# Benchmarks only: the game never links them.
bench=(mono-mcs mono-runtime libbullet-dev time)

log=""
if [ "${1:-}" = --log ]; then
  log="${2:?--log needs a file}"
  shift 2
fi
task="${1:-build}"
case "$task" in
  build) want=("${core[@]}" "${native[@]}" "${unit[@]}") ;;
  test) want=("${core[@]}" "${native[@]}" "${unit[@]}" "${test[@]}") ;;
  play) want=("${core[@]}" "${native[@]}") ;;
  web) want=("${core[@]}" "${web[@]}") ;;
  package) want=("${core[@]}" "${native[@]}" "${unit[@]}" "${package[@]}") ;;
  bench) want=("${core[@]}" "${native[@]}" "${unit[@]}" "${bench[@]}") ;;
  *) echo "usage: $0 [--log FILE] build|test|play|web|package|bench" >&2; exit 2 ;;
esac

# The browser tests' JS packages (playwright-core, no browser download) from the committed lock file.
npm_packages() {
  [ "$task" = test ] || return 0
  local dir
  dir="$(cd "$(dirname "$0")/../tests/web" && pwd)"
  [ -d "$dir/node_modules/playwright-core" ] && return 0
  (cd "$dir" && npm ci --no-audit --no-fund)
}

missing=()
for p in "${want[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# npm for the browser tests' packages: Debian's, unless a Node.js that brings its own is there.
[ "$task" != test ] || command -v npm >/dev/null || missing+=(npm)
if [ ${#missing[@]} -eq 0 ]; then
  npm_packages
  exit 0
fi

line="apt-get install -y --no-install-recommends ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  echo "hayride needs Debian packages that are not installed. Run as root:" >&2
  echo "  apt-get update && $line" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
if [ -z "$log" ]; then
  echo "Installing: ${missing[*]}"
  apt-get update -qq
  $line
  npm_packages
  exit 0
fi

count=${#missing[@]}
[ "$count" -eq 1 ] && noun=package || noun=packages
echo "Installing $count $noun: ${missing[*]}..." >&2
mkdir -p "$(dirname "$log")"
if ! { apt-get update -qq && $line && npm_packages; } >"$log" 2>&1; then
  echo "The install failed; its log is $log. Its last lines:" >&2
  tail -n 15 "$log" | sed 's/^/  /' >&2
  exit 1
fi
