/*
 * Gates frames on the millisecond clock: tick lets through at most one frame per interval_ and,
 * about once a second, moves the frames counted into fps_.
 */
#include "game/FrameTimer.h"

#include "platform/mmsystem.h"

void FrameTimer::start() {
    current_time_ = timeGetTime();
    enabled_ = true;
    interval_ = 20;
}

bool FrameTimer::tick() {
    if (!enabled_) return false;
    std::uint32_t now = timeGetTime();
    current_time_ = now;
    if (now - last_time_ < static_cast<std::uint32_t>(interval_)) return false;
    if (now - fps_time_ >= 1000) {
        fps_ = frame_count_;
        frame_count_ = 0;
        fps_time_ = now;
    }
    ++frame_count_;
    last_time_ = now;
    return true;
}
