#pragma once

#include <string>
#include <vector>

#include "platform/draw_statistics.h"

namespace autoplay {

// What a run of frames cost: wall-clock time, CPU time of the whole process
// (the software renderer's threads included) and of the game's own thread,
// draw calls and triangles, from the start of the first frame to the start of
// the frame after the last; how the frames' wall times spread; and the
// process's peak memory so far.
class Measurement {
public:
    // The first frame draws its 3-D picture at `scale_percent` of the window a side.
    explicit Measurement(int scale_percent);
    // At the start of each frame after the first: the frame before has ended,
    // and the one beginning draws at `scale_percent`.
    void frame_ended(int scale_percent);
    // The report line for `frames` frames since construction:
    // "measure: N frames; a frame: wall W ms, cpu C ms (main thread G ms), draws D, triangles T; peak memory M MB;
    //  frame time p50 A ms, p95 B ms, p99 C ms, max D ms"
    std::string report(int frames) const;
    // One line a frame: its number from 1, its wall time and the CPU time of
    // all threads in ms, and its scale. False when the file cannot be written.
    bool write_frames(const std::string& path) const;

private:
    double wall_start_;
    double frame_start_;
    std::vector<double> frame_times_;  // seconds
    double cpu_start_;
    double main_cpu_start_;
    platform::DrawStatistics drawn_start_;
    double frame_cpu_start_;
    std::vector<double> frame_cpu_times_;  // seconds, all threads
    std::vector<int> frame_scales_;
    int scale_percent_;  // of the frame being drawn
};

}  // namespace autoplay
