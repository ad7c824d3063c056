#!/usr/bin/env bash
# make-preview.sh AUTOPLAY MEDIA STAGE-FILE OUT.png
# Draws a stage's 512 x 512 preview with the game's own renderer: the autoplay
# harness runs the game in a scratch folder whose window is 512 x 512, starts
# the stage, lets the opening fade settle and saves the picture. A stage file
# whose name is empty (stage_ext/.stage) gives the random city.
set -euo pipefail

autoplay=$(realpath "$1") media=$2 stage_file=$3 out=$(realpath -m "$4")

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
mkdir -p "$folder/save" "$folder/log"
ln -s "$(cd "$media" && pwd)" "$folder/media"
printf 'video.width 512\nvideo.height 512\nvideo.full_screen 0\n' > "$folder/pinwheel.config"

name=$(basename "$stage_file")
name=${name%%.*}
# The game reads extension stages from stage_ext/ once the stage select is past its main pages.
case "$stage_file" in
  */stage_ext/*) printf 'stage-select.page 3\n' > "$folder/save/pinwheel.save" ;;
esac

# The view eases in over the first frames; two seconds on, the stage is at rest.
printf 'play %s\nframes 120\nshot preview.png\nquit\n' "$name" > "$folder/preview.script"

# On a virtual display when one can be had, so that no window flashes up;
# otherwise on the desktop's.
run=("$autoplay" preview.script)
if command -v xvfb-run >/dev/null; then
  run=(xvfb-run -a -s "-screen 0 1024x768x24" "${run[@]}")
elif [ -z "${DISPLAY:-}" ]; then
  echo "make-preview: no display and no xvfb-run" >&2
  exit 1
fi
(cd "$folder" && "${run[@]}") >"$folder/run.log" 2>&1 || {
  echo "make-preview: $stage_file failed:" >&2
  cat "$folder/run.log" >&2
  exit 1
}
cp "$folder/preview.png" "$out"
