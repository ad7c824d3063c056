#!/usr/bin/env bash
# Installs what is missing, builds, and starts pinwheel in this folder. With no
# display, plays the autoplay demo on a virtual display and leaves screenshots.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$top/tools/setup/prepare.sh"
cd "$top"

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$top/build/pinwheel"
fi

demo="$top/build/demo"
echo "No display found: playing the autoplay demo on a virtual display (Xvfb)."
rm -rf "$demo"
mkdir -p "$demo/save" "$demo/log" "$demo/screenshots"
ln -s "$top/media" "$demo/media"
cd "$demo"
xvfb-run -a -s "-screen 0 1280x1024x24" "$top/build/pinwheel-autoplay" "$top/tools/demo/demo.script"
echo "Demo finished. Screenshots are in $demo/screenshots/:"
ls -1 "$demo/screenshots"
