#include "render_scale/RenderScaleController.h"

#include <algorithm>
#include <cmath>

bool RenderScaleController::add_frame(std::int64_t frame_time, std::int64_t budget, bool waits) {
    waited_ = waited_ || waits;
    time_sum_ += static_cast<double>(frame_time);
    budget_sum_ += static_cast<double>(budget);
    if (++frames_ < window_frames) return false;
    const double average = time_sum_ / frames_;
    const double average_budget = budget_sum_ / frames_;
    const bool waited = waited_;
    frames_ = 0;
    time_sum_ = budget_sum_ = 0.0;
    waited_ = false;
    if (windows_since_raise_ >= 0 && ++windows_since_raise_ > proof_windows) {
        // The last raise held: the next one may come as soon as the first.
        windows_since_raise_ = -1;
        hold_windows_ = first_hold_windows;
    }

    const int before = percent_;
    if (average > average_budget * late_ratio) {
        lower(average, average_budget);
    } else if (percent_ < highest_percent) {
        ++on_time_windows_;
        // A picture's cost grows with its area.
        const double next = static_cast<double>(percent_ + step_percent) / percent_;
        calm_windows_ = average * next * next < average_budget * room_ratio ? calm_windows_ + 1 : 0;
        // A trial waits as much longer as raises have been failing.
        const int trial_wait = trial_windows * hold_windows_ / first_hold_windows;
        if (calm_windows_ >= hold_windows_ || (waited && on_time_windows_ >= trial_wait)) raise();
    }
    return percent_ != before;
}

void RenderScaleController::lower(double average, double budget) {
    calm_windows_ = 0;
    on_time_windows_ = 0;
    if (windows_since_raise_ >= 0) {
        // The raise did not hold: wait twice as long before the next one.
        hold_windows_ = std::min(hold_windows_ * 2, longest_hold_windows);
        windows_since_raise_ = -1;
    }
    int next = percent_ - step_percent;
    if (average > budget * far_late_ratio) {
        // The area that would fit the budget, in whole steps down.
        const double fitting = percent_ * std::sqrt(budget / average);
        next = std::min(next, static_cast<int>(std::floor(fitting / step_percent)) * step_percent);
    }
    percent_ = std::max(next, lowest_percent);
}

void RenderScaleController::raise() {
    percent_ = std::min(percent_ + step_percent, highest_percent);
    calm_windows_ = 0;
    on_time_windows_ = 0;
    windows_since_raise_ = 0;
}
