#!/usr/bin/env bash
# Installs the Debian packages a task needs, or says how to.
# Usage: scripts/deps.sh build|test|play|bench
# As root it installs what is missing; otherwise it prints the exact apt-get line and fails.
set -euo pipefail

# The web build: Debian's emscripten (its JS optimizer needs node-acorn) and the page's icons (python3).
web=(emscripten node-acorn python3)
build=(cmake ninja-build g++ nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev libstb-dev
       libglfw3-dev libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri libopenal-dev fonts-dejavu-core)
# libegl-mesa0 and libgl1-mesa-dri: the software GL that draws offscreen when there is no GPU.
test=(mono-mcs mono-runtime clang clang-format libclang-rt-14-dev "${web[@]}" chromium)
play=(xvfb "${web[@]}")
# The benchmarks' reference peers: the reference serializer under Mono (bench/save_codec.py) and a
# dynamic-tree broadphase (trigger_pairs_bench), and GNU time for bench/scale.py's peak memory.
# Benchmarks only: the game never links them.
bench=(mono-mcs mono-runtime libbullet-dev time)

want=("${build[@]}")
case "${1:-build}" in
  build) ;;
  test) want+=("${test[@]}") ;;
  play) want+=("${play[@]}") ;;
  bench) want+=("${bench[@]}") ;;
  *) echo "usage: $0 build|test|play|bench" >&2; exit 2 ;;
esac

# The browser tests' JS packages (playwright-core, no browser download) from the committed lock file.
npm_packages() {
  [ "${1:-build}" = test ] || return 0
  local dir
  dir="$(cd "$(dirname "$0")/../tests/web" && pwd)"
  [ -d "$dir/node_modules/playwright-core" ] && return 0
  (cd "$dir" && npm ci --no-audit --no-fund)
}

missing=()
for p in "${want[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  npm_packages "${1:-build}"
  exit 0
fi

line="apt-get install -y --no-install-recommends ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  echo "hayride needs Debian packages that are not installed. Run as root:" >&2
  echo "  apt-get update && $line" >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
$line
npm_packages "${1:-build}"
