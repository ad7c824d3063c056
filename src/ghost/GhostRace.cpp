/*
 * Opens a kept run as a ghost only when its file reads back whole and belongs to the stage or
 * random city being played, then keeps it in step with the play. After each play update the ghost
 * is stepped up to the play's frame, and both positions go to GhostSplits, whose settled
 * difference becomes the latest split. Once the ghost reports a notice, the race is left out and
 * stays so.
 */
#include "ghost/GhostRace.h"

#include <cstdio>
#include <filesystem>

#include "play/GamePlay.h"
#include "play/Player.h"
#include "replay/Replay.h"
#include "replay/ReplayCheck.h"
#include "replay/RunTime.h"

namespace pinwheel {

namespace {

// `why` is taken by value so its newlines can be turned into spaces, keeping each report on one
// line.
void say_left_out(const std::string& path, std::string why) {
    for (char& c : why) {
        if (c == '\n') c = ' ';
    }
    std::fprintf(stderr, "pinwheel: the ghost %s is left out: %s\n", path.c_str(), why.c_str());
}

}  // namespace

std::unique_ptr<GhostRace> GhostRace::open(const GhostRequest& request) {
    std::error_code ignored;
    // The error code keeps exists from throwing; a missing file gives null without a word.
    if (!std::filesystem::exists(request.path, ignored)) return nullptr;
    Replay run;
    const ReplayCheck check = read_checked_replay(request.path, run);
    if (!check.fit()) {
        say_left_out(request.path, check.why);
        return nullptr;
    }
    if (request.stage_name.empty()) {
        if (!run.is_random_city()) {
            say_left_out(request.path, "it is a run of stage " + run.stage_name + ", not of the random city");
            return nullptr;
        }
        // A different seed is not reported, since a last clear of another city is expected.
        if (run.seed != request.seed) return nullptr;  // the last clear of another city
    } else if (run.stage_name != request.stage_name || run.stage_folder != request.stage_folder) {
        const std::string of = run.is_random_city() ? "the random city" : run.stage_folder + " " + run.stage_name;
        say_left_out(request.path, "it is a run of " + of + ", not of " + request.stage_folder + " " +
                                       request.stage_name);
        return nullptr;
    }
    return std::unique_ptr<GhostRace>(new GhostRace(request.path, std::make_unique<GhostRun>(run)));
}

GhostRace::GhostRace(std::string path, std::unique_ptr<GhostRun> run)
    : path_(std::move(path)), run_(std::move(run)), splits_(fade_in_frames()) {}

void GhostRace::after_update(const GamePlay& play) {
    if (left_out_) return;
    while (run_->frame() < play.frame_ && run_->is_running()) run_->step();
    if (!run_->notice().empty()) {
        say_left_out(path_, run_->notice());
        left_out_ = true;
        // Drops the last split so no difference from before the ghost left its way is still shown.
        last_split_.reset();
        return;
    }
    const std::optional<int> settled = splits_.update(play.frame_, run_->position(), run_->front(), run_->is_running(),
                                                      play.player_->position_, !play.is_goal_);
    if (settled) last_split_ = Split{*settled, play.frame_};
}

bool GhostRace::is_shown(int frame) const { return !left_out_ && frame >= fade_in_frames(); }

}  // namespace pinwheel
