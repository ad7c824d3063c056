#pragma once

#include <cstdint>

// The Auto render scale: how large the 3-D picture is drawn, per side, from
// 50 to 100 % of the window in 5 % steps, chosen from how long pictures take
// against the time a picture may take (the display's interval, or the game's
// 15 ms without vertical sync).
//
// Pictures are judged a window of frames at a time. A window that runs late
// lowers the scale a step, or, when far too late, at once as far as the
// picture's area must shrink to fit. A scale is raised a step only when the next one is
// foreseen to fit with room to spare for a while; a raise that soon proves
// too much is held off twice as long the next time, so the scale settles
// rather than swinging. Where a present waits for the display, a picture can
// never be seen to take less than its interval: then after a long calm a
// step up is tried, under the same hold.
class RenderScaleController {
public:
    static constexpr int lowest_percent = 50;
    static constexpr int highest_percent = 100;
    static constexpr int step_percent = 5;
    // Frames judged together.
    static constexpr int window_frames = 8;

    int percent() const { return percent_; }
    float scale() const { return static_cast<float>(percent_) / 100.0f; }

    // One picture took `frame_time` where `budget` was its share (any one
    // unit); `waits` when its present waited for the display, so that it
    // cannot show the room it left. True when the scale changed.
    bool add_frame(std::int64_t frame_time, std::int64_t budget, bool waits);

private:
    static constexpr double late_ratio = 1.05;     // a window this far over its budget is late
    static constexpr double far_late_ratio = 1.3;  // … and this far, more than a step late
    static constexpr double room_ratio = 0.8;      // the next step must be foreseen within this share
    static constexpr int first_hold_windows = 4;   // calm windows before a raise
    static constexpr int longest_hold_windows = 64;
    static constexpr int trial_windows = 64;       // calm windows before a trial raise
    static constexpr int proof_windows = 4;        // a raise lowered within these failed

    void lower(double average, double budget);
    void raise();

    int percent_ = highest_percent;
    int frames_ = 0;
    double time_sum_ = 0.0;
    double budget_sum_ = 0.0;
    int calm_windows_ = 0;         // windows in a row with room for the next step
    int on_time_windows_ = 0;      // windows in a row not late
    int hold_windows_ = first_hold_windows;
    int windows_since_raise_ = -1;  // -1: no raise being proved
    bool waited_ = false;           // a picture of this window waited for the display
};
