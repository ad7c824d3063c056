/*
 * Loads a kept replay, then compares the stage file's current digest with the one stored in the
 * replay. Each failure becomes an outcome and a message for standard error.
 */
#include "replay/ReplayCheck.h"

#include "replay/Replay.h"

namespace pinwheel {

ReplayCheck read_checked_replay(const std::string& path, Replay& replay) {
    ReplayCheck check;
    if (!load_replay_file(path, replay, check.why)) {
        check.outcome = ReplayCheck::Outcome::damaged;
        return check;
    }
    // The random city has no stage file, so a replay of it that reads is fit at once.
    if (replay.is_random_city()) return check;
    const std::string stage_file = replay.stage_file_path();
    const std::string digest = stage_file_digest(stage_file);
    // An empty digest is taken to mean that the stage file is not there.
    if (digest.empty()) {
        check.outcome = ReplayCheck::Outcome::stage_missing;
        check.why = stage_file + " is missing";
    } else if (digest != replay.stage_digest) {
        check.outcome = ReplayCheck::Outcome::stage_changed;
        check.why = stage_file + " has changed";
    }
    return check;
}

}  // namespace pinwheel
