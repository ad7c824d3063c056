#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, address and undefined-behaviour
# sanitizers) into build-fuzz/ and runs each for SECONDS, one after another,
# seeded with the game's own media. Usage:
#
#   tools/fuzz/fuzz.sh [SECONDS] [TARGET…]
#
# SECONDS defaults to 60; the targets are settings, grid_data, stage,
# stage_editing, story, effect, x_model, picture, ogg and replay (all by default). The corpus each target
# grows stays in build-fuzz/corpus/TARGET; an input that crashes, hangs or
# runs out of memory is kept in build-fuzz/findings/TARGET/ and ends the run
# of that target. The script exits non-zero when any target found something.
# Inputs in tools/fuzz/regressions/TARGET/ (faults found and mended) join
# the corpus at every run.
set -euo pipefail

top="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="$top/build-fuzz"
seconds="${1:-60}"
shift || true
all_targets=(settings grid_data stage stage_editing story effect x_model picture ogg replay)
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=("${all_targets[@]}")

# The game's build, media and packages first: the seeds are the media.
"$top/tools/setup/prepare.sh"

# clang, and the package that brings libFuzzer and the sanitizer runtimes.
"$top/tools/setup/install-missing.sh" clang libclang-rt-dev

launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache); fi
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPINWHEEL_FUZZ=ON -DPINWHEEL_BUILD_TESTS=OFF -DPINWHEEL_BUILD_BENCH=OFF \
  "${launcher[@]}" >/dev/null
cmake --build "$build" -j "$(nproc)" --target $(printf 'fuzz-%s ' "${targets[@]}")

media="$top/media"
seeds_of() {
  case "$1" in
    settings|replay) echo "$top/tools/fuzz/seeds/$1/"* ;;
    grid_data) echo "$media/object/"* ;;
    stage|stage_editing) echo "$media/stage/"*.stage "$media/stage_ext/"*.stage ;;
    story) echo "$media/stage/"*.intro "$media/stage/"*.outro ;;
    effect) echo "$media/shader/pinwheel.fx" ;;
    x_model) echo "$media/model/"*.x ;;
    picture) echo "$media/image/"*.png "$media/image/"*.jpg "$media/model/"*.png ;;
    ogg) echo "$media/sound/"*.ogg ;;
  esac
}
# The longest input each target makes: large enough for a whole small model,
# picture or sound, small enough to keep the runs quick.
max_len_of() {
  case "$1" in
    x_model|picture|ogg) echo 65536 ;;
    *) echo 16384 ;;
  esac
}

failed=0
summary=()
for target in "${targets[@]}"; do
  corpus="$build/corpus/$target"
  findings="$build/findings/$target"
  mkdir -p "$corpus" "$findings"
  if [ -z "$(ls -A "$corpus")" ]; then
    for seed in $(seeds_of "$target"); do
      [ -f "$seed" ] && cp "$seed" "$corpus/"
    done
  fi
  # Inputs that once found a fault are tried again at every run.
  if [ -d "$top/tools/fuzz/regressions/$target" ]; then cp "$top/tools/fuzz/regressions/$target/"* "$corpus/"; fi
  log="$build/$target.log"
  echo "== $target: $seconds s"
  status=0
  (cd "$build" && "./fuzz-$target" "$corpus" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
     -max_len="$(max_len_of "$target")" -artifact_prefix="$findings/" -print_final_stats=1) >"$log" 2>&1 || status=$?
  runs="$(grep -o 'Done [0-9]* runs' "$log" | grep -o '[0-9]*' || echo "?")"
  if [ "$status" -ne 0 ]; then
    failed=1
    summary+=("$target: FOUND A FAULT after $runs runs — see $log and $findings/")
  else
    summary+=("$target: $runs runs in $seconds s, no crash, hang or out-of-memory")
  fi
done
printf '%s\n' "${summary[@]}"
exit "$failed"
