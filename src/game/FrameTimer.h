#pragma once

#include <cstdint>

// Frame pacing and the frames-per-second count, on the millisecond clock.
// Times are compared by unsigned subtraction, so the clock's wrap is harmless.
struct FrameTimer {
    std::uint32_t last_time_ = 0;
    std::uint32_t current_time_ = 0;
    std::int32_t frame_count_ = 0;
    std::int32_t fps_ = 0;
    std::uint32_t fps_time_ = 0;
    bool enabled_ = false;
    std::int32_t interval_ = 0;

    void start();
    // Whether a frame is due now; counts it when it is.
    bool tick();
};
