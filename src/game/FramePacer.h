#pragma once

#include <cstdint>

// The pace of the game's loop when pictures follow the display: the rules
// take one step every 15 ms of game time, as they always have, and pictures
// are drawn in between, at the display's pace or the frame-rate cap, each
// showing the state between the last two steps that its moment calls for.
// Times are microseconds of the performance counter.
class FramePacer {
public:
    static constexpr std::int64_t update_interval = 15000;
    // A loop this far behind its steps gives the time up: the game slows
    // down rather than stepping ever more to catch up.
    static constexpr std::int64_t longest_backlog = 4 * update_interval;

    // The first step is due now.
    void start(std::int64_t now);
    // Time between pictures; 0 draws whenever no step is due (a present that
    // waits for the vertical blank then sets the pace).
    void set_draw_interval(std::int64_t interval) { draw_interval_ = interval; }
    std::int64_t draw_interval() const { return draw_interval_; }

    bool update_due(std::int64_t now) const { return now >= next_update_; }
    void count_update(std::int64_t now);
    bool draw_due(std::int64_t now) const { return draw_interval_ == 0 || now >= next_draw_; }
    void count_draw(std::int64_t now);

    // Where a picture drawn now lies between the state before the last step
    // (0) and the state after it (1): the picture runs one step behind the
    // rules, so that it can always be drawn between two states it knows.
    float blend(std::int64_t now) const;
    // Pictures in the last whole second.
    int draws_per_second() const { return draws_per_second_; }

private:
    std::int64_t next_update_ = 0;
    std::int64_t next_draw_ = 0;
    std::int64_t draw_interval_ = 0;
    std::int64_t second_start_ = 0;
    int draws_this_second_ = 0;
    int draws_per_second_ = 0;
};
