#include "ghost/GhostSplits.h"

#include <algorithm>

namespace pinwheel {

namespace {

// How far from where the ghost stood the player may pass a gate.
constexpr float gate_radius = 3.0f;
// The ghost's way at a gate is its move over this many frames before.
constexpr int trail_frames = 10;
// A move shorter than this is standing still: the gate then faces the
// ghost's heading.
constexpr float standing_still = 0.05f;
// How long a gate waits for the player, and how much of the player's way is
// remembered: two minutes.
constexpr int memory_frames = 2 * 60 * 1000 / 15;
constexpr int frame_milliseconds = 15;

float dot(const vector3& a, const vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

}  // namespace

bool GhostSplits::Gate::is_passed(const vector3& from, const vector3& to) const {
    return dot(from - at, across) < 0.0f && dot(to - at, across) >= 0.0f && (to - at).length() <= gate_radius;
}

GhostSplits::GhostSplits(int start_frame) : start_frame_(start_frame), way_start_(start_frame) {}

int GhostSplits::gate_frame(int second) const {
    // The first update whose time shows the whole second.
    return start_frame_ + (second * 1000 + frame_milliseconds - 1) / frame_milliseconds;
}

GhostSplits::Gate GhostSplits::make_gate(int frame, const vector3& ghost, const vector3& ghost_front) const {
    vector3 across = ghost - ghost_trail_.front();
    if (across.length() < standing_still) across = ghost_front;
    across.normalize();
    return Gate{frame, ghost, across};
}

std::optional<int> GhostSplits::find_passed(const Gate& gate) const {
    const int first = std::max(way_start_ + 1, passed_frame_ + 1);
    const int last = way_start_ + static_cast<int>(player_way_.size()) - 1;
    for (int frame = first; frame <= last; ++frame) {
        if (gate.is_passed(player_way_[frame - 1 - way_start_], player_way_[frame - way_start_])) return frame;
    }
    return std::nullopt;
}

std::optional<int> GhostSplits::update(int frame, const vector3& ghost, const vector3& ghost_front, bool ghost_runs,
                                       const vector3& player, bool player_runs) {
    ghost_trail_.push_back(ghost);
    if (static_cast<int>(ghost_trail_.size()) > trail_frames + 1) ghost_trail_.pop_front();
    if (frame < start_frame_ || !player_runs) return std::nullopt;

    if (player_way_.empty()) way_start_ = frame;
    player_way_.push_back(player);
    if (static_cast<int>(player_way_.size()) > memory_frames) {
        player_way_.pop_front();
        ++way_start_;
    }

    std::optional<int> settled;
    // The player's move of this update through gates the ghost passed before;
    // the latest such gate counts.
    const size_t moves = player_way_.size();
    for (size_t i = waiting_.size(); moves >= 2 && i-- > 0;) {
        if (waiting_[i].is_passed(player_way_[moves - 2], player_way_[moves - 1])) {
            settled = frame - waiting_[i].frame;
            passed_frame_ = frame;
            waiting_.erase(waiting_.begin(), waiting_.begin() + static_cast<long>(i) + 1);
            break;
        }
    }
    while (!waiting_.empty() && frame - waiting_.front().frame > memory_frames) waiting_.pop_front();

    // The ghost's gate of this update, which the player may have passed already.
    if (ghost_runs && frame == gate_frame(next_second_)) {
        ++next_second_;
        const Gate gate = make_gate(frame, ghost, ghost_front);
        if (const std::optional<int> passed = find_passed(gate)) {
            settled = *passed - frame;
            passed_frame_ = *passed;
            waiting_.clear();
        } else {
            waiting_.push_back(gate);
        }
    }
    return settled;
}

}  // namespace pinwheel
