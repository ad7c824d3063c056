#include "app/SceneFactory.h"

#include "app/Exception.h"
#include "app/PlaceholderScene.h"
#include "scenes/GamePlayScene.h"

namespace pinwheel {

Scene* create_scene(GameMain* game_main, const std::string& name) {
    if (name == "game_play") return new GamePlayScene(game_main);
    if (name == "title" || name == "stage_select" || name == "stage_intro" || name == "stage_outro") {
        return new PlaceholderScene(game_main);
    }
    throw common::exception<std::string>("GameMain", 221, "worng next_scene : " + name);
}

}  // namespace pinwheel
