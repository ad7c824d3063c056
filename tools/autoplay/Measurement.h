#pragma once

#include <string>

#include "platform/draw_statistics.h"

namespace autoplay {

// What a run of frames cost: wall-clock time, CPU time of the whole process
// (the software renderer's threads included) and of the game's own thread,
// draw calls and triangles, from the start of the first frame to the start of
// the frame after the last; and the process's peak memory so far.
class Measurement {
public:
    Measurement();
    // The report line for `frames` frames since construction:
    // "measure: N frames; a frame: wall W ms, cpu C ms (main thread G ms), draws D, triangles T; peak memory M MB"
    std::string report(int frames) const;

private:
    double wall_start_;
    double cpu_start_;
    double main_cpu_start_;
    platform::DrawStatistics drawn_start_;
};

}  // namespace autoplay
