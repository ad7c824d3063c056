#pragma once

#include <set>
#include <string>

#include "input/Input.h"
#include "play/GamePlay.h"
#include "settings/Config.h"
#include "world/GridDataManager.h"

namespace pinwheel {

// What a GamePlay reaches GameMain for, owned here instead, so that the stage
// rules run without a window: the route replays, the fuzzing of stages and
// the ghost of a kept run.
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

// The stage rules with the devices left out: nothing is loaded, drawn or
// heard (objects get no model, and no sound is found).
class SilentGamePlay : public GamePlay {
public:
    using GamePlay::GamePlay;

protected:
    Direct3D9Mesh* load_model(const std::string&, const std::string&) override { return nullptr; }
    void delete_sky_box() override {}
    void create_sky_box(const std::string&, const std::string&) override {}
    void load_music(const std::string&, const std::string&) override {}
    game::Sound* get_sound(const char*) override { return nullptr; }
    void stop_all_sounds() override {}
    void set_listener(const vector3&, const vector3&, const vector3&, const vector3&) override {}
};

}  // namespace pinwheel
