#include "render_scale/RenderScaleController.h"

#include <algorithm>
#include <cmath>

namespace {

double area_share(int lower, int higher) {
    const double ratio = static_cast<double>(lower) / higher;
    return ratio * ratio;
}

double squared_scale(int percent) { return area_share(percent, 100); }

}  // namespace

bool RenderScaleController::add_frame(std::int64_t frame_time, std::int64_t budget, bool waits) {
    if (held_frames_ > 0) --held_frames_;
    if (frames_to_skip_ > 0) {
        --frames_to_skip_;
        return false;
    }
    waited_ = waited_ || waits;
    frame_times_[frames_] = frame_time;
    budget_sum_ += static_cast<double>(budget);
    if (++frames_ < window_length_) return false;
    // Window lengths are even: the median is the mean of the middle two.
    const auto end = frame_times_.begin() + frames_;
    std::sort(frame_times_.begin(), end);
    const double median = (frame_times_[frames_ / 2 - 1] + frame_times_[frames_ / 2]) / 2.0;
    const double average_budget = budget_sum_ / frames_;
    const bool waited = waited_;
    frames_ = 0;
    window_length_ = window_frames;
    budget_sum_ = 0.0;
    waited_ = false;

    const int before = percent_;
    const double fastest = static_cast<double>(frame_times_.front());
    judge_window(median, fastest, average_budget, waited);
    return percent_ != before;
}

void RenderScaleController::stage_starts() {
    // The frames of the window left unfinished belong to what came before.
    frames_ = 0;
    budget_sum_ = 0.0;
    waited_ = false;
    frames_to_skip_ = start_skipped_frames;
    window_length_ = start_window_frames;
    held_frames_ = start_held_frames;
}

void RenderScaleController::start_at(int percent) {
    if (offers(percent)) percent_ = percent;
}

void RenderScaleController::judge_window(double median, double fastest, double budget, bool waited) {
    ++windows_;
    if (windows_since_raise_ >= 0 && ++windows_since_raise_ > proof_windows) {
        // The last raise held: the next one may come as soon as the first.
        windows_since_raise_ = -1;
        hold_windows_ = first_hold_windows;
    }
    Measured& here = measured_[index_of(percent_)];
    here.time = known(percent_, raise_memory_windows) ? (here.time + median) / 2.0 : median;
    here.window = windows_;

    if (lowered_from_ != 0) {
        // A lowering's first window shows whether it paid; one that did not is taken back.
        const int from = lowered_from_;
        lowered_from_ = 0;
        if (known(from, memory_windows_) && !saves(percent_, from, measured_[index_of(from)].time, pays_share)) {
            if (from == highest_percent && percent_ != lowest_percent && stretched_known() < 2) {
                // One stretched scale cannot tell the stretch from the area:
                // the smallest picture, once, shows the most lowering could save.
                change_to(lowest_percent);
                lowered_from_ = from;
                return;
            }
            if (may_rise()) {
                // Remembered long, unless the whole picture grows much slower.
                memory_windows_ = longest_memory_windows;
                declined_time_ = measured_[index_of(from)].time;
                change_to(from);
                return;
            }
        }
        memory_windows_ = first_memory_windows;
    }
    if (may_rise() && percent_ < highest_percent && known(highest_percent, memory_windows_) &&
        !saves(percent_, highest_percent, measured_[index_of(highest_percent)].time, keeps_share)) {
        // No faster than the whole picture: then the whole picture.
        change_to(highest_percent);
        return;
    }

    if (percent_ == highest_percent && declined_time_ > 0.0 && median > declined_time_ * regrown_ratio) {
        // What was learnt of the stretched scales came from lighter frames.
        for (int percent = lowest_percent; percent < highest_percent; percent += step_percent) {
            measured_[index_of(percent)].window = -1;
        }
        declined_time_ = 0.0;
        memory_windows_ = first_memory_windows;
    }
    if (median > budget * late_ratio) {
        lower(median, fastest, budget);
    } else if (percent_ < highest_percent) {
        ++on_time_windows_;
        const int next = percent_ + step_percent;
        const double next_time = foreseen(next, percent_, median, raise_memory_windows);
        calm_windows_ = next_time < budget * room_ratio ? calm_windows_ + 1 : 0;
        // A trial waits as much longer as raises have been failing.
        const int trial_wait = trial_windows * hold_windows_ / first_hold_windows;
        const bool due = calm_windows_ >= hold_windows_ || (waited && on_time_windows_ >= trial_wait);
        if (due && may_rise()) raise();
    }
}

bool RenderScaleController::lower(double median, double fastest, double budget) {
    calm_windows_ = 0;
    on_time_windows_ = 0;
    if (windows_since_raise_ >= 0) {
        // The raise did not hold: wait twice as long before the next one.
        hold_windows_ = std::min(hold_windows_ * 2, longest_hold_windows);
        windows_since_raise_ = -1;
    }
    if (percent_ == lowest_percent) return false;
    const int from = percent_;
    // A window late in every frame jumps as far as its pictures must shrink;
    // one whose middle is late goes as far as its median says, by the area
    // alone (at least a step), so that a picture well over its time is not
    // left a small step at a time. One slow frame moves nothing.
    const bool far_late = fastest > budget * far_late_ratio;
    int target = far_late ? jump_target(median, budget) : area_target(median, budget);
    if (!saves(target, from, median, pays_share)) {
        // The next step may not pay where a deeper one does (the stretch costs alike at any scale).
        target = 0;
        if (fit(memory_windows_)) {
            double best_time = median;
            for (int percent = from - step_percent; percent >= lowest_percent; percent -= step_percent) {
                const double time = foreseen(percent, from, median, memory_windows_);
                if (time < best_time) {
                    best_time = time;
                    target = percent;
                }
            }
        }
        if (target == 0 || !saves(target, from, median, pays_share)) return false;
    }
    change_to(target);
    lowered_from_ = from;
    // Whether the lowering went far enough is seen soon.
    if (frames_ == 0) window_length_ = start_window_frames;
    return true;
}

int RenderScaleController::jump_target(double median, double budget) const {
    if (const auto line = fit(memory_windows_)) {
        // The largest scale foreseen to fit; none: the smallest.
        for (int percent = percent_ - step_percent; percent > lowest_percent; percent -= step_percent) {
            if (line->fixed + line->area * squared_scale(percent) <= budget) return percent;
        }
        return lowest_percent;
    }
    return area_target(median, budget);
}

int RenderScaleController::area_target(double median, double budget) const {
    // The area that would bring it back on time, in whole steps down.
    const double fitting = percent_ * std::sqrt(budget * late_ratio / median);
    const int target = std::min(percent_ - step_percent, static_cast<int>(std::floor(fitting / step_percent)) * step_percent);
    return std::max(target, lowest_percent);
}

bool RenderScaleController::known(int percent, int memory) const {
    const Measured& measured = measured_[index_of(percent)];
    return measured.window >= 0 && windows_ - measured.window <= memory;
}

std::optional<RenderScaleController::Fit> RenderScaleController::fit(int memory) const {
    // Least squares of time on scale² over the stretched scales measured lately;
    // with fewer than two of them, the whole picture counts as well.
    double count = 0, sum_x = 0, sum_y = 0, sum_xx = 0, sum_xy = 0;
    auto add = [&](int percent) {
        const double x = squared_scale(percent);
        const double y = measured_[index_of(percent)].time;
        ++count;
        sum_x += x;
        sum_y += y;
        sum_xx += x * x;
        sum_xy += x * y;
    };
    for (int percent = lowest_percent; percent < highest_percent; percent += step_percent) {
        if (known(percent, memory)) add(percent);
    }
    if (count < 2 && known(highest_percent, memory)) add(highest_percent);
    const double spread = count * sum_xx - sum_x * sum_x;
    if (count < 2 || spread <= 0.0) return std::nullopt;
    Fit line;
    line.area = (count * sum_xy - sum_x * sum_y) / spread;
    line.fixed = (sum_y - line.area * sum_x) / count;
    return line;
}

double RenderScaleController::foreseen(int percent, int from, double from_time, int memory) const {
    if (known(percent, memory)) return measured_[index_of(percent)].time;
    if (const auto line = fit(memory)) return line->fixed + line->area * squared_scale(percent);
    // Nothing learnt yet: a picture's cost grows with its area.
    return from_time * area_share(percent, from);
}

int RenderScaleController::stretched_known() const {
    int count = 0;
    for (int percent = lowest_percent; percent < highest_percent; percent += step_percent) {
        if (known(percent, memory_windows_)) ++count;
    }
    return count;
}

bool RenderScaleController::saves(int lower, int higher, double higher_time, double share) const {
    // Between stretched scales only the area changes: any real saving pays.
    if (higher < highest_percent) share = step_share;
    const double by_area = higher_time * (1.0 - area_share(lower, higher));
    return higher_time - foreseen(lower, higher, higher_time, memory_windows_) >= share * by_area;
}

void RenderScaleController::change_to(int percent) {
    percent_ = percent;
    calm_windows_ = 0;
    on_time_windows_ = 0;
    lowered_from_ = 0;
}

void RenderScaleController::raise() {
    change_to(std::min(percent_ + step_percent, highest_percent));
    windows_since_raise_ = 0;
}
