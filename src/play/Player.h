#pragma once

#include "play/ActiveObject.h"

class Input;

namespace pinwheel {

// The character the user steers in first person: walks with a growing push,
// jumps (higher while the jump button is held), climbs low steps, bounces on
// springy cells, dies after a long drop and uses the items.
class Player : public ActiveObject {
public:
    enum ActionMode { normal = 0, balloon = 1, rocket = 2, umbrella = 3, scope = 4 };
    // A floor height meaning "not landed since the last restart".
    static constexpr float no_floor = 300.0f;
    // A drop this deep (or deeper) is long: deadly without an open umbrella.
    static constexpr float long_drop = 45.0f;
    // Landing this fast (units a frame down) or faster is hard: from a drop of
    // about 18, well beyond a jump's height.
    static constexpr float hard_landing_speed = 0.6f;

    Player();

    void on_collision_x(GridCell& cell) override;
    void on_collision_y(GridCell& cell) override;
    void on_collision_z(GridCell& cell) override;
    void kill() override;
    void update() override;

    void set_input(Input* input) { input_ = input; }
    void restart_player();
    void walk(float sign);
    void side_step(float sign);
    void stop_walking();
    void turn(float degrees);
    void jump();
    void use_rocket(const vector3& aim);
    void toggle_umbrella();
    void toggle_scope();
    void select_next_item();
    void select_previous_item();
    void get_balloon();
    void get_rocket();
    void get_umbrella();
    void get_medal();
    int get_item_count(int slot) const;
    bool is_falling_to_death() const;
    bool is_deadly_drop(float floor_height) const;
    bool is_long_drop(float floor_height) const;

    Input* input_ = nullptr;
    int walk_count_ = 0;
    float walk_acceleration_ = 0.05f;
    float gravity_ = 0.01f;
    float jump_power_ = 0.0f;
    float eye_height_ = 1.5f;
    bool in_air_ = false;
    bool clambering_ = false;
    int action_mode_ = normal;
    vector3 action_start_position_;
    bool action_warning_ = false;
    bool has_medal_ = false;
    int item_count_[3] = {0, 0, 1};
    int selected_item_ = -1;
    bool hit_wall_ = false;
    float last_floor_height_ = no_floor;
    // Set by a hard landing; whoever tells the player of it clears it.
    bool landed_hard_ = false;

private:
    void update_walk_acceleration();
    bool can_walk() const { return action_mode_ != rocket && last_floor_height_ < no_floor; }
    bool is_jump_held() const;
    // The step-climb rule shared by both horizontal axes.
    void on_collision_horizontal(GridCell& cell, float& speed, bool facing_along, bool facing_against);
    void apply_long_drop(const GridCell& cell);
};

}  // namespace pinwheel
