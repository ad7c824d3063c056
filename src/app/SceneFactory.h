#pragma once

#include <string>

#include "game/GameMain.h"

namespace pinwheel {

// The scene table (a SceneMaker): a new scene for a requested name ("replay" plays the run
// GameMain holds in replay_). Any other name throws
// common::exception<std::string> ("GameMain", 221, "worng next_scene : " + name).
Scene* create_scene(GameMain* game_main, const std::string& name);

}  // namespace pinwheel
