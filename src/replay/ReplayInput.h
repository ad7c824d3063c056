#pragma once

// The two ends of a replay at the input: the recorder keeps what each
// game-play update read, the playback hands it to the next update again.

#include <cstddef>

#include "input/Input.h"
#include "replay/Replay.h"

namespace pinwheel {

// Every this many frames a replay notes where the player stands.
constexpr int replay_checkpoint_interval = 60;

class ReplayRecorder {
public:
    explicit ReplayRecorder(std::uint32_t seed);

    // What the coming update reads: call before it runs.
    void record(const Input& input);
    // Where the player stands after update `frame`.
    void after_update(int frame, const vector3& position);
    // The update that touched the goal, where, and the run's time.
    void reach_goal(int frame, const vector3& position, int time);

    // The run so far; the caller adds what the recorder cannot know (the stage).
    Replay& replay() { return replay_; }

private:
    Replay replay_;
    bool started_ = false;
};

class ReplayPlayback {
public:
    explicit ReplayPlayback(const Replay& replay);

    // The input the replayed updates read (instead of the devices).
    Input* input() { return &input_; }
    // Puts the next frame of the replay into the input; false when none is left.
    bool feed();
    // Whether the player stands where the replay had it after update `frame`
    // (true for frames the replay noted nothing about).
    bool is_on_track(int frame, const vector3& position);
    // Whether the goal was touched as the replay had it.
    bool is_recorded_goal(int frame, const vector3& position, int time) const;

    const Replay& replay() const { return replay_; }

private:
    Replay replay_;
    Input input_;
    std::size_t run_ = 0;
    int used_in_run_ = 0;
    std::size_t checkpoint_ = 0;
};

}  // namespace pinwheel
