/*
 * Turns game input into a compact replay and back again. The recorder packs each update's buttons
 * and mouse motion into run-length runs and notes checkpoints and the goal; the playback rebuilds
 * an Input from those runs one frame at a time. Buttons travel as per-button bit histories, where
 * bit 0 is the current frame and bit 1 the frame before. The recorder therefore also keeps the
 * buttons held before the first frame, and the playback seeds its histories from them. The
 * playback's cursors only move forward, so its checks must be asked with rising frame numbers.
 */
#include "replay/ReplayInput.h"

namespace pinwheel {

namespace {

// The input's button histories in the order of the replay's button bits.
template <typename InputType, typename History>
void for_each_button(InputType& input, History&& visit) {
    // A button that is not visited here is neither recorded nor played back.
    visit(input.left_, replay_button::left);
    visit(input.right_, replay_button::right);
    visit(input.up_, replay_button::up);
    visit(input.down_, replay_button::down);
    visit(input.a_, replay_button::a);
    visit(input.b_, replay_button::b);
    visit(input.x_, replay_button::x);
    visit(input.y_, replay_button::y);
    visit(input.l_, replay_button::l);
    visit(input.r_, replay_button::r);
}

// The buttons whose history has bit `bit` set (0 = held now, 1 = held the frame before).
std::uint16_t buttons_at(const Input& input, int bit) {
    std::uint16_t buttons = 0;
    for_each_button(input, [&](std::uint32_t history, std::uint16_t button) {
        if ((history >> bit) & 1u) buttons |= button;
    });
    return buttons;
}

bool same_position(const vector3& a, const vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

}  // namespace

ReplayRecorder::ReplayRecorder(std::uint32_t seed) { replay_.seed = seed; }

void ReplayRecorder::record(const Input& input) {
    // Bit 1 is stored only on the first call, so the first played frame sees the same
    // previous-frame state as the recorded one.
    if (!started_) {
        replay_.held_before = buttons_at(input, 1);
        started_ = true;
    }
    ReplayFrame frame;
    frame.buttons = buttons_at(input, 0);
    frame.mouse_dx = input.mouse_dx_;
    frame.mouse_dy = input.mouse_dy_;
    frame.mouse_wheel = input.mouse_wheel_;
    // Run-length coding: a frame equal to the last run's frame lengthens that run. For example,
    // holding right for 90 unchanged updates gives one run of count 90.
    if (!replay_.input.empty() && replay_.input.back().frame == frame) {
        ++replay_.input.back().count;
    } else {
        replay_.input.push_back(ReplayRun{1, frame});
    }
}

void ReplayRecorder::after_update(int frame, const vector3& position) {
    // Frames 0, 60, 120 and so on are noted, since the interval is 60.
    if (frame % replay_checkpoint_interval == 0) replay_.checkpoints.push_back(ReplayCheckpoint{frame, position});
}

void ReplayRecorder::reach_goal(int frame, const vector3& position, int time) {
    replay_.goal_frame = frame;
    replay_.goal_position = position;
    replay_.time = time;
}

ReplayPlayback::ReplayPlayback(const Replay& replay) : replay_(replay) {
    // Only bit 0 is set here; the first feed shifts it to bit 1, where it stands for the frame
    // before, as recorded.
    for_each_button(input_, [&](std::uint32_t& history, std::uint16_t button) {
        history = (replay_.held_before & button) ? 1u : 0u;
    });
}

bool ReplayPlayback::feed() {
    // Skips runs that are used up; a run with count 0 is skipped as well.
    while (run_ < replay_.input.size() && used_in_run_ >= replay_.input[run_].count) {
        ++run_;
        used_in_run_ = 0;
    }
    if (run_ >= replay_.input.size()) return false;
    const ReplayFrame& frame = replay_.input[run_].frame;
    ++used_in_run_;
    for_each_button(input_, [&](std::uint32_t& history, std::uint16_t button) {
        // Shifts each history one frame older and puts this frame's state in bit 0, matching the
        // bits 0 and 1 the recorder read.
        history = (history << 1) | ((frame.buttons & button) ? 1u : 0u);
    });
    input_.mouse_dx_ = frame.mouse_dx;
    input_.mouse_dy_ = frame.mouse_dy;
    input_.mouse_wheel_ = frame.mouse_wheel;
    return true;
}

bool ReplayPlayback::is_on_track(int frame, const vector3& position) {
    while (checkpoint_ < replay_.checkpoints.size() && replay_.checkpoints[checkpoint_].frame < frame) ++checkpoint_;
    // Checkpoints before `frame` are passed for good. A frame between checkpoints, or one past the
    // last, counts as on track.
    if (checkpoint_ >= replay_.checkpoints.size() || replay_.checkpoints[checkpoint_].frame != frame) return true;
    // The comparison is exact, so playback must reproduce the recorded positions bit for bit.
    return same_position(replay_.checkpoints[checkpoint_].position, position);
}

bool ReplayPlayback::is_recorded_goal(int frame, const vector3& position, int time) const {
    // The frame, the position and the time must all match what was recorded.
    return frame == replay_.goal_frame && same_position(position, replay_.goal_position) && time == replay_.time;
}

}  // namespace pinwheel
