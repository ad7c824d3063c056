#pragma once

// A restless run for the benchmarks: walking all the time, a jump every
// second and a half, the mouse never still. The worst case for a replay
// file's size, and a busy run for a ghost to follow.

#include <cmath>
#include <string>

#include "input/Input.h"
#include "replay/Replay.h"
#include "replay/ReplayInput.h"
#include "replay/RunTime.h"

namespace bench {

constexpr int ten_minutes = 10 * 60 * 1000 / 15;

// The input of frame `frame` of the run.
inline void restless_frame(Input& input, int frame) {
    input.up_ = (input.up_ << 1) | 1u;
    input.a_ = (input.a_ << 1) | (frame % 90 == 0 ? 1u : 0u);
    input.mouse_dx_ = std::sin(frame * 0.01f) * 0.05f;
    input.mouse_dy_ = std::cos(frame * 0.013f) * 0.02f;
}

// Ten minutes of it kept as a run of the main stage `stage` made on the
// stage file of digest `digest` ("" and no digest: the random city of
// `seed`). It has no checks and no goal on the way, so that a ghost follows
// it to its end.
inline pinwheel::Replay restless_kept_run(const std::string& stage, const std::string& digest, unsigned seed = 0) {
    pinwheel::ReplayRecorder recorder(seed);
    Input input;
    for (int frame = 1; frame <= ten_minutes; ++frame) {
        restless_frame(input, frame);
        recorder.record(input);
    }
    pinwheel::Replay run = recorder.replay();
    run.stage_name = stage;
    run.stage_folder = "stage";
    run.stage_digest = digest;
    run.goal_frame = ten_minutes;
    run.time = ten_minutes - pinwheel::fade_in_frames();
    return run;
}

}  // namespace bench
