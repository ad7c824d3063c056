#!/usr/bin/env bash
# build-package.sh CPACK BUILD_FOLDER OUT_FOLDER
# Makes the game's Debian package from BUILD_FOLDER into OUT_FOLDER and
# unpacks it into OUT_FOLDER/root, once for all the package tests.
set -euo pipefail
cpack=$1 build=$2 out=$3

rm -rf "$out"
mkdir -p "$out"
if ! (cd "$build" && "$cpack" -G DEB -B "$out" --config "$build/CPackConfig.cmake") >"$out/cpack.log" 2>&1; then
  cat "$out/cpack.log"
  exit 1
fi
rm -rf "$out/_CPack_Packages"
debs=("$out"/*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
  echo "build-package: expected one .deb in $out, found: ${debs[*]}"
  exit 1
fi
ln -s "$(basename "${debs[0]}")" "$out/pinwheel.deb"
dpkg-deb -x "${debs[0]}" "$out/root"
# The font package the game depends on is installed on this machine: the
# unpacked tree sees it where the package's link expects it.
ln -s /usr/share/fonts "$out/root/usr/share/fonts"
echo "build-package: ${debs[0]} unpacked into $out/root"
