#pragma once

// The race against the stage's kept best run: its ghost moving beside the
// play, and where the player stands against it on the way.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "ghost/GhostRun.h"
#include "ghost/GhostSplits.h"

namespace pinwheel {

class GamePlay;

// What a play offers to race against.
struct GhostRequest {
    std::string path;          // where the stage's kept run would be
    std::string stage_name;    // the stage played; "" for the random city
    std::string stage_folder;  // "stage" or "stage_ext"
    std::uint32_t seed = 0;    // the random city's: its last clear is raced only on the same city
};

class GhostRace {
public:
    // The race against the run kept at request.path, or null when there is
    // none to race: no such file, or the random city's last clear of another
    // city (both said nowhere), or a file that is damaged, of a changed or
    // missing stage file, or of another stage (said in one line on standard
    // error). Throws what reading the stage throws.
    static std::unique_ptr<GhostRace> open(const GhostRequest& request);

    // A difference settled on the way: the player's time at a gate less the
    // ghost's, in frames (negative: ahead), and the update that settled it.
    struct Split {
        int difference = 0;
        int frame = 0;
    };

    // After each update of the play: the ghost makes the same updates, and
    // the player passes its gates or not. A ghost that leaves its run's way
    // is left out from then on, said in one line on standard error.
    void after_update(const GamePlay& play);

    // Whether the ghost is in the stage on the play's update `frame`: from
    // the run's clock on, until it leaves its way.
    bool is_shown(int frame) const;
    const GhostRun& run() const { return *run_; }
    // The latest difference settled, if any.
    const std::optional<Split>& last_split() const { return last_split_; }

private:
    GhostRace(std::string path, std::unique_ptr<GhostRun> run);

    std::string path_;
    std::unique_ptr<GhostRun> run_;
    GhostSplits splits_;
    std::optional<Split> last_split_;
    bool left_out_ = false;
};

}  // namespace pinwheel
