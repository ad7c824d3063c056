#pragma once

#include <string>
#include <vector>

namespace stage_check {

// One thing a stage file asks for that the game would pass over in silence
// (or that would end the game), with the line it comes from (0: the file).
struct Finding {
    int line = 0;
    std::string text;
};

// Reads the stage file at `path` with the game's own stage reader, relative
// to the current folder (the game folder, with media/), and lists what the
// game would ignore: unknown keys, missing or unusable values, unknown lens,
// piece, sky, model or music names, pieces that cannot be placed, and a
// player, goal or item outside the field.
std::vector<Finding> check_stage_file(const std::string& path);

}  // namespace stage_check
