#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (drawing tests on a
# virtual display with Mesa's software renderer).
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$top/tools/setup/prepare.sh"
cd "$top/build"
export LIBGL_ALWAYS_SOFTWARE=1
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j "$(nproc)"
