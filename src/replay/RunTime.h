#pragma once

// The clock of a run and the best times kept in the save data.

#include <optional>
#include <string>

namespace game {
class Config;
}

namespace pinwheel {

// How far the view's brightness steps a frame toward its resting value as
// play goes on: the opening fade in from white (1) is made of such steps.
constexpr float brightness_settle_step = 0.02f;

// Frames the view takes to fade in from white at the start of a stage (and
// after a retry): the clock of a run starts when the opening fade is over.
int fade_in_frames();

// A time of `frames` game frames (15 ms each) as m:ss.cc; the hundredths are
// cut, not rounded, so a time never shows less than it took.
std::string format_run_time(int frames);

// A difference of two run times as a sign and m:ss.cc: "-0:01.23" when the
// run was faster, "+0:00.40" when it was slower or as fast.
std::string format_time_difference(int frames);

// The save-data key of a stage's best time: "time." and the stage's record key.
std::string best_time_key(const std::string& record_key);

// The stage's best time in frames, or nothing when the save holds none (or a
// value that is not a time, which the next clear replaces). Reading adds no key.
std::optional<int> read_best_time(const game::Config& save_data, const std::string& record_key);

}  // namespace pinwheel
