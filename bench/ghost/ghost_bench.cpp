// The ghost costs the play one more update a frame: the kept run played again
// through the rules on a stage of its own, and the player checked against
// its gates; and, once, building its stage as the play starts. These measure
// both on the heaviest stages, 2-4 and the random city, with a restless run
// (walking, jumping every second and a half, the mouse never still). Reads
// the game's media in the source folder (build the target media first).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "../replay/RestlessRun.h"
#include "ghost/GhostRun.h"
#include "ghost/GhostSplits.h"
#include "replay/RunTime.h"
#include "support/TestSupport.h"

namespace {

bool has_media(benchmark::State& state) {
    if (std::filesystem::exists("media/object/building-100") && std::filesystem::exists("media/stage/2-4.stage")) {
        return true;
    }
    state.SkipWithError("the game's media are not generated (build the target media)");
    return false;
}

void BM_GhostUpdate(benchmark::State& state, const std::string& stage) {
    test_support::WorkingFolder source(PINWHEEL_SOURCE_DIR);
    if (!has_media(state)) return;
    // The ghost plays the run on the stage whatever its digest: none is needed.
    const pinwheel::Replay run = bench::restless_kept_run(stage, "", 7);
    auto ghost = std::make_unique<pinwheel::GhostRun>(run);
    auto splits = std::make_unique<pinwheel::GhostSplits>(pinwheel::fade_in_frames());
    const vector3 player(500.0f, 0.0f, 500.0f);
    for (auto _ : state) {
        if (!ghost->is_running()) {
            state.PauseTiming();
            ghost = std::make_unique<pinwheel::GhostRun>(run);
            splits = std::make_unique<pinwheel::GhostSplits>(pinwheel::fade_in_frames());
            state.ResumeTiming();
        }
        ghost->step();
        benchmark::DoNotOptimize(
            splits->update(ghost->frame(), ghost->position(), ghost->front(), ghost->is_running(), player, true));
    }
}

void BM_GhostStart(benchmark::State& state, const std::string& stage) {
    test_support::WorkingFolder source(PINWHEEL_SOURCE_DIR);
    if (!has_media(state)) return;
    // The ghost plays the run on the stage whatever its digest: none is needed.
    const pinwheel::Replay run = bench::restless_kept_run(stage, "", 7);
    for (auto _ : state) {
        pinwheel::GhostRun ghost(run);
        benchmark::DoNotOptimize(ghost.position());
    }
}

}  // namespace

BENCHMARK_CAPTURE(BM_GhostUpdate, Stage2_4, std::string("2-4"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GhostUpdate, RandomCity, std::string())->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GhostStart, Stage2_4, std::string("2-4"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GhostStart, RandomCity, std::string())->Unit(benchmark::kMillisecond);
