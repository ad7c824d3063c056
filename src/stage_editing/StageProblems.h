#pragma once

// What the editor lists as problems while a stage is changed: the stage
// checker's findings, and a stage without a start or a goal, which the game
// would play with the player or the goal at the field's corner.

#include <vector>

#include "stage_check/StageCheck.h"
#include "stages/StageDescription.h"

namespace pinwheel {

std::vector<stage_check::Finding> stage_problems(const StageDescription& stage);

}  // namespace pinwheel
