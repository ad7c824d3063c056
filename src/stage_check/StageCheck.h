#pragma once

// The stage checker: what a stage asks for that the game would pass over in
// silence or stop at, line by line. The stage-check tool prints it; an editor
// shows it while a stage is changed.

#include <string>
#include <vector>

#include "stages/StageDescription.h"

namespace pinwheel {
class GridDataManager;
}

namespace stage_check {

// One thing a stage asks for that the game would pass over in silence (or
// that would end the game), with the line it comes from (0: the file).
struct Finding {
    int line = 0;
    std::string text;
};

// Checks a stage as the game would build it, relative to the current folder
// (the game folder, with media/): unknown keys, missing or unusable values,
// unknown lens, piece, sky, model or music names, pieces that overlap or
// leave the field, and a player, goal or item outside the field. Checking
// stops where the game would stop.
std::vector<Finding> check_stage(const pinwheel::StageDescription& stage);
// The same with the pieces read through `pieces`, which keeps them: checking
// again after a change reads no piece file a second time.
std::vector<Finding> check_stage(const pinwheel::StageDescription& stage, pinwheel::GridDataManager& pieces);

// Reads the stage file at `path` with the game's own reader and checks it;
// a file that cannot be read is one finding on line 0.
std::vector<Finding> check_stage_file(const std::string& path);

}  // namespace stage_check
