/*
 * Each accessor reads through the GameMain pointer the scene was built with, so every scene shares
 * the game's services, object sets, window size, clock and draw blend rather than holding copies.
 */
#include "game/Scene.h"

#include "game/GameMain.h"

namespace pinwheel {

Direct3D9* Scene::get_direct_3d() const { return game_main_->direct_3d_; }
GridDataManager* Scene::get_grid_data_manager() const { return game_main_->grid_data_manager_; }
// The object sets are held by pointer in GameMain and dereferenced here, so these two must not be
// called before GameMain has made them.
std::set<GridObject*>& Scene::get_grid_object_set() const { return *game_main_->grid_object_set_; }
std::set<ActiveObject*>& Scene::get_active_object_set() const { return *game_main_->active_object_set_; }
SoundManager* Scene::get_sound_manager() const { return game_main_->sound_manager_; }
Input* Scene::get_input() const { return game_main_->input_; }
game::Config* Scene::get_config() const { return game_main_->config_; }
game::Config* Scene::get_save_data() const { return game_main_->save_data_; }
int Scene::get_width() const { return game_main_->get_width(); }
int Scene::get_height() const { return game_main_->get_height(); }
std::string& Scene::get_stage_name() const { return game_main_->stage_name_; }
std::uint32_t Scene::get_time() const { return game_main_->main_timer_.current_time_; }
float Scene::get_draw_blend() const { return game_main_->draw_blend_; }
POINT Scene::get_pointer_to_draw() const { return game_main_->pointer_to_draw(); }

// The box spans the whole client area, from (0, 0) to the window's size; with right false and
// bottom true the counter's corner is (0, height).
Scene::Corner Scene::empty_corner() const { return Corner{RECT{0, 0, get_width(), get_height()}, false, true}; }

}  // namespace pinwheel
