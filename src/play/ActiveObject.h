#pragma once

#include <vector>

#include "graphics/vector3.h"
#include "play/aabb.h"
#include "world/GridCell.h"

class Direct3D9Mesh;

namespace game {
class SoundManager;
}

namespace pinwheel {

class Stage;

// Everything in a stage that moves or can be touched. Moves through the stage
// map one axis at a time (x, z, then y) with the cell heights as walls and
// floors; subclasses decide what a wall or a landing does through the hooks.
class ActiveObject {
public:
    static constexpr float ceiling = 300.0f;

    ActiveObject();
    virtual ~ActiveObject() = default;

    ActiveObject(const ActiveObject&) = delete;
    ActiveObject& operator=(const ActiveObject&) = delete;

    virtual float get_width() const { return 0.4f; }
    virtual float get_height() const { return 1.5f; }
    virtual float get_depth() const { return 0.4f; }
    virtual void update_local_aabb_list();
    virtual void on_collision_x(GridCell&) {}
    virtual void on_collision_y(GridCell&) {}
    virtual void on_collision_z(GridCell&) {}
    virtual void kill() { dead_ = true; }
    virtual void restart();
    virtual void update() = 0;

    // Where play_sound() and stop_sound() find their sounds; null is silence.
    // The game-play scene gives the game's sound manager for its lifetime.
    static void set_sound_manager(game::SoundManager* sound_manager);
    static game::SoundManager* get_sound_manager();

    void set_stage(Stage* stage) { stage_ = stage; }
    Stage* get_stage() const { return stage_; }
    void set_direction(float degrees);
    void update_position();
    void update_aabb_list();

    GridCell& get_highest_cell();
    GridCell& get_center_cell();
    GridCell& get_cell_left_front();
    GridCell& get_cell_right_front();
    GridCell& get_cell_left_back();
    GridCell& get_cell_right_back();

    bool is_hit(const ActiveObject& other) const;
    void clamp_position();
    void play_sound(const char* name, bool loop, bool force);
    void stop_sound(const char* name);
    bool is_dead() const { return dead_; }

    const vector3& get_position() const { return position_; }
    void set_position(const vector3& position) { position_ = position; }
    const vector3& get_velocity() const { return velocity_; }
    void set_velocity(const vector3& velocity) { velocity_ = velocity; }
    float get_direction() const { return direction_; }
    int get_direction_index() const { return direction_index_; }
    const vector3& get_front() const { return front_; }
    const vector3& get_right() const { return right_; }
    const vector3& get_start_position() const { return start_position_; }
    void set_start_position(const vector3& position) { start_position_ = position; }
    // The cell of the last get_highest_cell(); null before the first one.
    GridCell* get_last_highest_cell() const { return highest_cell_; }
    Direct3D9Mesh* get_model() const { return model_; }
    void set_model(Direct3D9Mesh* model) { model_ = model; }
    const std::vector<aabb>& get_aabb_list() const { return aabb_list_; }

    Stage* stage_ = nullptr;
    vector3 position_;
    vector3 velocity_;
    int direction_index_ = 0;
    float direction_ = 0.0f;
    vector3 front_;
    vector3 right_;
    std::vector<aabb> local_aabb_list_;
    std::vector<aabb> aabb_list_;
    vector3 start_position_;
    float start_direction_ = 0.0f;
    GridCell* highest_cell_ = nullptr;
    bool dead_ = false;
    Direct3D9Mesh* model_ = nullptr;

private:
    GridCell& cell_at(float x, float z);
    float probe_half_width() const;
    float probe_half_depth() const;
};

}  // namespace pinwheel
