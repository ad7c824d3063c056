#include "game/FramePacer.h"

#include <algorithm>

void FramePacer::start(std::int64_t now) {
    next_update_ = now;
    next_draw_ = now;
    second_start_ = now;
    draws_this_second_ = 0;
}

void FramePacer::count_update(std::int64_t now) {
    // Steps keep their own grid, so that a step's moment never drifts with
    // when the loop came round to it.
    next_update_ += update_interval;
    if (now - next_update_ > longest_backlog) next_update_ = now;
}

void FramePacer::count_draw(std::int64_t now) {
    if (draw_interval_ > 0) {
        next_draw_ += draw_interval_;
        if (next_draw_ <= now) next_draw_ = now + draw_interval_;
    }
    if (now - second_start_ >= 1000000) {
        draws_per_second_ = draws_this_second_;
        draws_this_second_ = 0;
        second_start_ = now;
    }
    ++draws_this_second_;
}

float FramePacer::blend(std::int64_t now) const {
    const std::int64_t last_update = next_update_ - update_interval;
    const double fraction = static_cast<double>(now - last_update) / static_cast<double>(update_interval);
    return static_cast<float>(std::clamp(fraction, 0.0, 1.0));
}
