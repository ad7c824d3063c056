#include "app/SceneFactory.h"

#include "app/Exception.h"
#include "app/PlaceholderScene.h"

namespace pinwheel {

Scene* create_scene(GameMain* game_main, const std::string& name) {
    if (name == "title" || name == "stage_select" || name == "stage_intro" || name == "game_play" ||
        name == "stage_outro") {
        return new PlaceholderScene(game_main);
    }
    throw common::exception<std::string>("GameMain", 221, "worng next_scene : " + name);
}

}  // namespace pinwheel
