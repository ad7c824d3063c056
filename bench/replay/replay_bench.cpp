// A kept run costs the game twice: each frame the recorder notes what the
// update read, and a clear writes the run as text (watching reads it back).
// These measure both on a ten-minute run whose mouse moves every frame,
// the worst case for the file's size.
#include <benchmark/benchmark.h>

#include <memory>

#include "RestlessRun.h"
#include "input/Input.h"
#include "replay/Replay.h"
#include "replay/ReplayInput.h"

namespace {

using bench::restless_frame;
using bench::ten_minutes;

pinwheel::Replay restless_run() {
    pinwheel::ReplayRecorder recorder(1);
    Input input;
    for (int frame = 1; frame <= ten_minutes; ++frame) {
        restless_frame(input, frame);
        recorder.record(input);
        recorder.after_update(frame, vector3(frame * 0.01f, 0.0f, frame * 0.02f));
    }
    pinwheel::Replay replay = recorder.replay();
    replay.stage_name = "0-1";
    replay.stage_folder = "stage";
    replay.stage_digest = pinwheel::stage_digest("");
    replay.goal_frame = ten_minutes;
    replay.time = ten_minutes - 51;
    return replay;
}

void BM_ReplayRecordFrame(benchmark::State& state) {
    Input input;
    int frame = 0;
    auto recorder = std::make_unique<pinwheel::ReplayRecorder>(1);
    for (auto _ : state) {
        if (++frame > ten_minutes) {
            state.PauseTiming();
            frame = 1;
            recorder = std::make_unique<pinwheel::ReplayRecorder>(1);
            state.ResumeTiming();
        }
        restless_frame(input, frame);
        recorder->record(input);
        recorder->after_update(frame, vector3());
    }
}
BENCHMARK(BM_ReplayRecordFrame);

void BM_ReplayWriteTenMinutes(benchmark::State& state) {
    const pinwheel::Replay replay = restless_run();
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = pinwheel::replay_to_text(replay);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ReplayWriteTenMinutes)->Unit(benchmark::kMillisecond);

void BM_ReplayReadTenMinutes(benchmark::State& state) {
    const std::string text = pinwheel::replay_to_text(restless_run());
    for (auto _ : state) {
        pinwheel::Replay replay;
        std::string error;
        if (!pinwheel::replay_from_text(text, replay, error)) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(replay.input.data());
    }
}
BENCHMARK(BM_ReplayReadTenMinutes)->Unit(benchmark::kMillisecond);

}  // namespace
