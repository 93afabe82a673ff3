#!/bin/sh
# The Debian package, as a user gets it: built by CPack from this build, unpacked (dpkg-deb -x) into a
# temporary root under /tmp and moved once there, far from the source and build trees, it names its
# dependencies, holds a valid desktop entry and its icons, and its game draws a level from the assets
# it carries.
# Usage: installed-game.sh BUILD_DIR VERSION
set -eu
build=$1 version=$2
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d /tmp/hayride-package.XXXXXX)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "installed-game: $*" >&2; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/pkg" >"$tmp/cpack.log" 2>&1 ||
  { tail -n 30 "$tmp/cpack.log"; fail "cpack failed"; }
deb="$tmp/pkg/hayride_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "no $(basename "$deb") in: $(ls "$tmp/pkg")"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for lib in libglfw3 libopenal1 libc6 fonts-dejavu-core libegl-mesa0; do
  echo "$depends" | grep -q "$lib" || fail "the package does not depend on $lib"
done

dpkg-deb -x "$deb" "$tmp/unpacked"
mv "$tmp/unpacked" "$tmp/root"  # a tree that works wherever it lies
root="$tmp/root/usr"
for f in bin/hayride bin/hayride-sim bin/hayride-save share/hayride/assets/build.json \
         share/applications/hayride.desktop share/icons/hicolor/48x48/apps/hayride.png \
         share/icons/hicolor/512x512/apps/hayride.png; do
  [ -e "$root/$f" ] || fail "the package holds no $f"
done
desktop-file-validate "$root/share/applications/hayride.desktop" || fail "desktop-file-validate"
python3 "$here/png-colours.py" "$root/share/icons/hicolor/128x128/apps/hayride.png" 8 0.9

export ALSOFT_DRIVERS=null
"$root/bin/hayride" --screenshot "$tmp/level1.png" --at 1 --scene 1 --size 270x480 --data-dir "$tmp/data"
python3 "$here/png-colours.py" "$tmp/level1.png" || fail "the installed game drew a blank picture"
"$root/bin/hayride-sim" --frames 2 --data-dir "$tmp/sim" >/dev/null || fail "the installed simulator"
# The save tool finds the installed levels too: a save of level 1's field checked against them.
echo '{"entities": {"level-1-field": {"FieldManager": {"type": "List<int>", "items": [0, 849]}}}}' >"$tmp/save.json"
"$root/bin/hayride-save" write "$tmp/save.json" "$tmp/save.sav" &&
  "$root/bin/hayride-save" check "$tmp/save.sav" --assets || fail "the installed save tool"
echo "installed-game: the package installs and plays"
