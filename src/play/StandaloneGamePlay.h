#pragma once

#include <set>
#include <string>

#include "input/Input.h"
#include "play/GamePlay.h"
#include "settings/Config.h"
#include "world/GridDataManager.h"

namespace pinwheel {

// What a GamePlay reaches GameMain for, owned here instead, so that the stage
// rules run without a window: the route replays and the fuzzing of stages.
struct StandaloneGamePlay {
    Input input;
    game::Config config;
    GridDataManager grid_data_manager;
    std::set<GridObject*> grid_object_set;
    std::set<ActiveObject*> active_object_set;

    StandaloneGamePlay() = default;
    StandaloneGamePlay(const StandaloneGamePlay&) = delete;
    StandaloneGamePlay& operator=(const StandaloneGamePlay&) = delete;
    // Deletes the objects a stage left in the two sets.
    ~StandaloneGamePlay();

    // The context of a GamePlay on these services, with the given save data.
    GamePlayContext context(game::Config& save_data, const std::string& stage_name = "");
};

}  // namespace pinwheel
