#pragma once

#include <memory>
#include <string>

#include "graphics/vector3.h"

namespace pinwheel {

class SilentGamePlay;
struct Replay;

// A kept run played again beside the play, one update for each of the
// play's: its input through the same rules on a stage map and object sets of
// its own, with no models, no sound and no drawing. The rules are
// deterministic, so after update N it stands where the run's player stood
// after update N. It leaves the process-wide random generator and the moving
// objects' sound as it found them, so the play goes exactly as it would
// without it.
class GhostRun {
public:
    // Builds the run's stage: its stage file, or the random city of its
    // seed. The run must have passed read_checked_replay. Throws what reading
    // the stage throws.
    explicit GhostRun(const Replay& run);
    ~GhostRun();

    GhostRun(const GhostRun&) = delete;
    GhostRun& operator=(const GhostRun&) = delete;

    // One update; nothing once the run has touched its goal or left its way.
    void step();

    // Updates run so far.
    int frame() const;
    // Where the run's player stands after the last update; from the goal on,
    // where it touched the goal.
    const vector3& position() const;
    // Its heading in degrees (0 looks along +z), and as a direction.
    float direction() const;
    const vector3& front() const;
    bool has_reached_goal() const;
    // Whether a step still moves it: it has neither touched its goal nor left its way.
    bool is_running() const;
    // Why it left the run's way (the stage's pieces or the game changed
    // since the run was made), or "".
    const std::string& notice() const;

private:
    struct Stores;

    std::unique_ptr<Stores> stores_;
    std::unique_ptr<SilentGamePlay> play_;  // after the stores: it goes before the objects they hold
    std::string notice_;
};

}  // namespace pinwheel
