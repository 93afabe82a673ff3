#!/usr/bin/env bash
# Installs the Debian packages a task needs, or says how to.
# Usage: scripts/deps.sh build|test|play
# As root it installs what is missing; otherwise it prints the exact apt-get line and fails.
set -euo pipefail

build=(cmake ninja-build g++ nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev libstb-dev
       libglfw3-dev libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri libopenal-dev fonts-dejavu-core)
# libegl-mesa0 and libgl1-mesa-dri: the software GL that draws offscreen when there is no GPU.
test=(mono-mcs mono-runtime clang clang-format libclang-rt-14-dev)
play=(xvfb)

want=("${build[@]}")
case "${1:-build}" in
  build) ;;
  test) want+=("${test[@]}") ;;
  play) want+=("${play[@]}") ;;
  *) echo "usage: $0 build|test|play" >&2; exit 2 ;;
esac

missing=()
for p in "${want[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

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
