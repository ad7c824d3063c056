#include "app/PlaceholderScene.h"

#include "app/Input.h"

namespace pinwheel {

void PlaceholderScene::update() {
    if (!Input::is_pressed(get_input()->a_)) return;
    if (name_ == "title") next_scene_ = "stage_select";
    if (name_ == "stage_select") next_scene_ = "stage_intro";
    if (name_ == "stage_intro") next_scene_ = "game_play";
    if (name_ == "game_play") next_scene_ = "stage_outro";
    if (name_ == "stage_outro") next_scene_ = "stage_select";
}

}  // namespace pinwheel
