#pragma once

// Where the player stands against the ghost, in time. At each whole second
// of the ghost's run a gate stands where the ghost then was, across its way:
// a disc a few units wide. When the player passes through it, before the
// ghost or after, the difference of their times there is settled. Gates
// count in order: passing one lets the earlier ones go, so a player who takes
// another way hears again where the ways meet.

#include <deque>
#include <optional>

#include "graphics/vector3.h"

namespace pinwheel {

class GhostSplits {
public:
    // Times count from the end of update `start_frame` (the run's clock).
    explicit GhostSplits(int start_frame);

    // After update `frame` of the play and of the ghost, which run in step:
    // where the ghost stands and which way it faces, and whether it still
    // runs (not from its goal on); where the player stands, and whether the
    // player still runs. Returns the difference settled by this update, in
    // frames: negative when the player is ahead.
    std::optional<int> update(int frame, const vector3& ghost, const vector3& ghost_front, bool ghost_runs,
                              const vector3& player, bool player_runs);

    // The update at which the ghost's gate of `second` stands.
    int gate_frame(int second) const;

private:
    struct Gate {
        int frame;
        vector3 at;
        vector3 across;  // the ghost's way there, of length 1

        // Whether a move from `from` to `to` passes through the gate along the ghost's way.
        bool is_passed(const vector3& from, const vector3& to) const;
    };

    Gate make_gate(int frame, const vector3& ghost, const vector3& ghost_front) const;
    // A gate the player has already passed: the frame passed, or nothing.
    std::optional<int> find_passed(const Gate& gate) const;

    int start_frame_;
    int next_second_ = 1;
    std::deque<vector3> ghost_trail_;  // the ghost's last positions, the latest at the back
    std::deque<vector3> player_way_;   // the player's positions from frame way_start_ on
    int way_start_ = 0;
    int passed_frame_ = -1;  // where the player passed the last gate settled: earlier moves count no more
    std::deque<Gate> waiting_;  // gates the ghost passed and the player not yet, oldest first
};

}  // namespace pinwheel
