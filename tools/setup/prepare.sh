#!/usr/bin/env bash
# Shared set-up of run.sh and test.sh: installs the Debian packages that are
# missing, configures and builds, and prepares the media tree.
set -euo pipefail

top="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="$top/build"

packages=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libepoxy-dev libgl-dev libgl1-mesa-dri
  libopenal-dev libopenal1 libvorbis-dev
  libboost-dev libfreetype-dev libstb-dev libassimp-dev
  libgtest-dev libbenchmark-dev
  xvfb xauth
  fonts-vlgothic
  lintian desktop-file-utils appstream
)

"$top/tools/setup/install-missing.sh" "${packages[@]}"

cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)"

# The build's targets, read whole first: `grep -q` stops reading at its first
# match, and the writer it leaves would then fail the pipe (pipefail).
targets="$(cmake --build "$build" --target help)"

# The media tree: everything the game reads below media/ that is generated
# rather than kept in git is (re)made by the build's media target.
if grep -q '^media:' <<<"$targets"; then
  cmake --build "$build" --target media
fi

# The game's font comes from a Debian font package that covers Japanese.
font_source=/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf
if [ ! -f "$top/media/font/uzura.ttf" ] || ! cmp -s "$font_source" "$top/media/font/uzura.ttf"; then
  cp "$font_source" "$top/media/font/uzura.ttf"
fi

# The stage select's previews: each stage drawn by the game itself (on a
# virtual display when there is none), again whenever a stage changes.
if grep -q '^stage-previews:' <<<"$targets"; then
  cmake --build "$build" --target stage-previews -j 1
fi
