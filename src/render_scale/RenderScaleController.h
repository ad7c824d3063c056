#pragma once

#include <array>
#include <cstdint>
#include <optional>

// The Auto render scale: how large the 3-D picture is drawn, per side, from
// 50 to 100 % of the window in 5 % steps, chosen from how long pictures take
// against the time a picture may take (the display's interval, or the game's
// 15 ms without vertical sync).
//
// Pictures are judged a window of frames at a time, by the window's median,
// so that a single slow frame (a stage's start, a texture made) moves
// nothing. A window that runs late lowers the scale at once as far as the
// picture's area must shrink to bring its median back on time (at least a
// step; when every frame of it is far too late, as far as what was learnt of
// the scales says), and the window after a lowering is short, so that one
// that fell short is followed soon.
//
// A lower scale is not always faster: below 100 % the picture is stretched
// to the window, and much of a frame's cost does not shrink with the
// picture. So the controller keeps what a window took at each scale it has
// drawn at, fits "fixed + area × scale²" to what it kept, and lowers only to
// a scale measured or foreseen to be meaningfully faster than the one it
// leaves; a lowering whose first window proves it was not is taken back, and
// a lower scale that has become no faster than a whole picture is left for
// the whole picture.
//
// A scale is raised a step only when the next one is foreseen to fit with
// room to spare for a while; a raise that soon proves too much is held off
// twice as long the next time, so the scale settles rather than swinging.
// Where a present waits for the display, a picture can never be seen to take
// less than its interval: then after a long calm a step up is tried, under
// the same hold.
//
// A stage's first pictures are judged sooner: the very first one may still
// finish what the stage's loading began and tells nothing of its pace, and
// the first window after it is short, so that a scale too large for this
// machine is left within a few frames rather than stuttering through many.
// Through a stage's start (its fades, whose frames cost more than the
// stage's later ones and change from window to window) the scale only ever
// goes down: a raise or a lowering taken back there, judged against windows
// of another weight, would put late frames into the very moment that must
// not stutter. After it, the frames of the stage's own pace are judged.
// The scale settled on is kept across stages, and may be started from in the
// next run of the game (`start_at`), so that a stage need not learn it again.
class RenderScaleController {
public:
    static constexpr int lowest_percent = 50;
    static constexpr int highest_percent = 100;
    static constexpr int step_percent = 5;
    // Frames judged together.
    static constexpr int window_frames = 8;
    // At a stage's start: frames not judged, then the first window's length.
    static constexpr int start_skipped_frames = 1;
    static constexpr int start_window_frames = 4;
    // At a stage's start: frames through which the scale is not raised.
    static constexpr int start_held_frames = 150;

    int percent() const { return percent_; }
    float scale() const { return static_cast<float>(percent_) / 100.0f; }

    // One picture took `frame_time` where `budget` was its share (any one
    // unit); `waits` when its present waited for the display, so that it
    // cannot show the room it left. True when the scale changed.
    bool add_frame(std::int64_t frame_time, std::int64_t budget, bool waits);

    // A stage's pictures begin: its first few are not judged and the first
    // window after them is short. What was learnt of the scales is kept.
    void stage_starts();
    // Starts from a scale settled on before (in an earlier run), with nothing
    // measured yet; a percent the controller does not offer is ignored.
    void start_at(int percent);
    // Whether a window has been judged, so that the scale speaks for this machine.
    bool has_judged() const { return windows_ > 0; }
    static bool offers(int percent) {
        return percent >= lowest_percent && percent <= highest_percent && percent % step_percent == 0;
    }

private:
    static constexpr double late_ratio = 1.05;     // a window this far over its budget is late
    static constexpr double far_late_ratio = 1.3;  // … and all of it this far, more than a step late
    static constexpr double room_ratio = 0.8;      // the next step must be foreseen within this share
    // Leaving the whole picture pays when it saves at least this share of
    // what the smaller area alone would save; a lower scale is kept while it
    // saves half that. Between stretched scales a saving above the noise pays.
    static constexpr double pays_share = 0.2;
    static constexpr double keeps_share = 0.1;
    static constexpr double step_share = 0.05;
    static constexpr int first_hold_windows = 4;   // calm windows before a raise
    static constexpr int longest_hold_windows = 64;
    static constexpr int trial_windows = 64;       // calm windows before a trial raise
    static constexpr int proof_windows = 4;        // a raise lowered within these failed
    // How long a scale's measured time is trusted: for choosing a lower
    // scale (the longest after a lowering that had to be taken back, unless
    // the whole picture grows this much slower), and for foreseeing a higher
    // one (briefly: the frames may have grown lighter).
    static constexpr int first_memory_windows = 256;
    static constexpr int longest_memory_windows = 2048;
    static constexpr int raise_memory_windows = 16;
    static constexpr double regrown_ratio = 1.3;
    static constexpr int scales = (highest_percent - lowest_percent) / step_percent + 1;

    struct Measured {
        double time = 0.0;
        std::int64_t window = -1;  // the window it was last measured in; -1: never
    };
    struct Fit {
        double fixed = 0.0;
        double area = 0.0;
    };

    static int index_of(int percent) { return (percent - lowest_percent) / step_percent; }
    bool known(int percent, int memory) const;
    // Time against scale² through what was measured within `memory` windows.
    std::optional<Fit> fit(int memory) const;
    // What a window at `percent` is foreseen to take, where one at `from` took `from_time`.
    double foreseen(int percent, int from, double from_time, int memory) const;
    int stretched_known() const;
    // Whether going from `higher` (taking `higher_time`) down to `lower` saves `share` of what its area would.
    bool saves(int lower, int higher, double higher_time, double share) const;

    void judge_window(double median, double fastest, double budget, bool waited);
    bool lower(double median, double fastest, double budget);
    int jump_target(double median, double budget) const;
    // The scale whose area alone would bring `median` back on time, at least a step down.
    int area_target(double median, double budget) const;
    void change_to(int percent);
    // A higher scale may be taken, or a lowering taken back: not in a stage's start.
    bool may_rise() const { return held_frames_ == 0; }
    void raise();

    int percent_ = highest_percent;
    std::array<std::int64_t, window_frames> frame_times_{};
    int frames_ = 0;
    int window_length_ = window_frames;  // of the window being filled
    int frames_to_skip_ = 0;
    int held_frames_ = 0;  // of the stage's start, left before the scale may rise
    double budget_sum_ = 0.0;
    std::int64_t windows_ = 0;
    std::array<Measured, scales> measured_{};
    int memory_windows_ = first_memory_windows;
    double declined_time_ = 0.0;  // the whole picture's time when lowering last proved not to pay; 0: none
    int lowered_from_ = 0;  // the scale the last lowering left, until its first window proves it; 0: none
    int calm_windows_ = 0;         // windows in a row with room for the next step
    int on_time_windows_ = 0;      // windows in a row not late
    int hold_windows_ = first_hold_windows;
    int windows_since_raise_ = -1;  // -1: no raise being proved
    bool waited_ = false;           // a picture of this window waited for the display
};
