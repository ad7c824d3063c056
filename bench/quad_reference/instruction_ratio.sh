#!/bin/sh
# The random city's steady frame at 640 × 480 set beside the reference quad
# in instructions instead of CPU time: callgrind counts them the same on a
# busy machine or a faster one, where CPU times do not compare. llvmpipe is
# asked to rasterise in the drawing thread (LP_NUM_THREADS=0), so that every
# instruction of a frame is counted once, in one thread.
#
# Each figure is the difference of two runs that differ only in their number
# of frames, over that number: start-up, loading and the first frames cancel
# out. The game plays the random city as the frame benchmark does (150 frames
# for the start's fades, then the steady frames); the quad is the reference
# program's default, drawn straight into the window.
#
# Usage, in a game folder (one with media/, e.g. the source folder after the
# build's media target), on a display or under xvfb-run:
#
#   xvfb-run -a -s "-screen 0 1280x1024x24" env LIBGL_ALWAYS_SOFTWARE=1 \
#       bench/quad_reference/instruction_ratio.sh BUILD_FOLDER [FRAMES]
#
# FRAMES (50) steady frames are counted. Under callgrind the game runs some
# fifty times slower: with 50 frames the whole takes about ten minutes.
# Prints "game: G M instructions a frame; quad: Q M; game over quad: R".

set -eu

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
    echo "usage: $0 BUILD_FOLDER [FRAMES]" >&2
    exit 2
fi
build=$(cd "$1" && pwd)
frames=${2:-50}
case $frames in
    '' | *[!0-9]*) echo "$0: FRAMES must be a whole number above 0" >&2; exit 2 ;;
esac
if [ "$frames" -lt 1 ]; then
    echo "$0: FRAMES must be a whole number above 0" >&2
    exit 2
fi
for program in "$build/pinwheel-autoplay" "$build/bench/pinwheel_quad_reference"; do
    if [ ! -x "$program" ]; then
        echo "$0: $program is not built" >&2
        exit 1
    fi
done
if [ ! -d media ]; then
    echo "$0: run it in a game folder (one with media/)" >&2
    exit 1
fi
command -v valgrind > /dev/null || { echo "$0: valgrind is not installed" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
game_folder=$work/game
mkdir -p "$game_folder/save" "$game_folder/log"
ln -s "$(pwd)/media" "$game_folder/media"
printf 'video.width 640\nvideo.height 480\naudio.mute 1\n' > "$game_folder/pinwheel.config"

# The instructions callgrind counted in the program's own process (the
# last "Collected" line: xvfb-run's helpers are not under it).
count() {
    log=$1
    shift
    LP_NUM_THREADS=0 valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" > "$log" 2>&1 ||
        { echo "$0: the run failed:" >&2; tail -5 "$log" >&2; exit 1; }
    sed -n 's/^==[0-9]*== Collected : \([0-9]*\)$/\1/p' "$log" | tail -1
}

game_run() {
    printf 'play\nframes 151\n%squit\n' "$1" > "$game_folder/script.txt"
    (cd "$game_folder" && count "$work/game.log" "$build/pinwheel-autoplay" script.txt)
}
game_before=$(game_run '')
game_after=$(game_run "frames $frames
")
quad_before=$(count "$work/quad.log" "$build/bench/pinwheel_quad_reference" --show window --frames 50)
quad_after=$(count "$work/quad.log" "$build/bench/pinwheel_quad_reference" --show window --frames $((50 + frames)))

awk -v g0="$game_before" -v g1="$game_after" -v q0="$quad_before" -v q1="$quad_after" -v n="$frames" 'BEGIN {
    game = (g1 - g0) / n / 1e6
    quad = (q1 - q0) / n / 1e6
    if (game <= 0 || quad <= 0) { print "the counts did not grow with the frames" > "/dev/stderr"; exit 1 }
    printf "game: %.1f M instructions a frame; quad: %.1f M; game over quad: %.2f\n", game, quad, game / quad
}'
