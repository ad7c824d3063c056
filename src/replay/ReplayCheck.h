#pragma once

// Whether a kept run can be played again: its file must read, and its stage
// file must still be the one it was made on (the random city has none).

#include <string>

namespace pinwheel {

struct Replay;

struct ReplayCheck {
    enum class Outcome { fit, damaged, stage_missing, stage_changed };
    Outcome outcome = Outcome::fit;
    // What is wrong, for standard error ("" when fit): the file's damage, or
    // "media/stage/0-1.stage has changed".
    std::string why;

    bool fit() const { return outcome == Outcome::fit; }
};

// Reads the replay in the file at `path` and checks its stage file's digest.
ReplayCheck read_checked_replay(const std::string& path, Replay& replay);

}  // namespace pinwheel
