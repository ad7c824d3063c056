/*
 * Frees the objects a stage leaves in the owned sets, and builds a GamePlayContext whose pointers
 * address this struct's members, so the struct must outlive any GamePlay built from it.
 */
#include "play/StandaloneGamePlay.h"

#include "play/ActiveObject.h"
#include "world/GridObject.h"

namespace pinwheel {

StandaloneGamePlay::~StandaloneGamePlay() {
    for (GridObject* object : grid_object_set) delete object;
    for (ActiveObject* object : active_object_set) delete object;
}

GamePlayContext StandaloneGamePlay::context(game::Config& save_data, const std::string& stage_name) {
    GamePlayContext context;
    context.input = &input;
    context.config = &config;
    // The save data stays the caller's; only its address is kept.
    context.save_data = &save_data;
    context.grid_data_manager = &grid_data_manager;
    context.grid_object_set = &grid_object_set;
    context.active_object_set = &active_object_set;
    context.stage_name = stage_name;
    return context;
}

}  // namespace pinwheel
