#pragma once

// What the editor lists as problems while a stage is changed: the stage
// checker's findings, and a stage without a start or a goal, which the game
// would play with the player or the goal at the field's corner.

#include <vector>

#include "stage_check/StageCheck.h"
#include "stages/StageDescription.h"

namespace pinwheel {

class GridDataManager;

// The pieces are read through `pieces`, which keeps them for the next check.
std::vector<stage_check::Finding> stage_problems(const StageDescription& stage, GridDataManager& pieces);

}  // namespace pinwheel
