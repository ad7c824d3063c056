/*
 * Runs the player's movement and item rules. update bounds the velocity, moves, then applies the
 * vertical rule of the current action mode and the horizontal damping; walk, jump and the item
 * calls change velocity and action_mode_ between updates. The collision callbacks settle steps,
 * walls, springy cells and landings, and they keep last_floor_height_, from which the long-drop
 * and death checks measure. Balloon, rocket and umbrella share action_mode_,
 * action_start_position_ and action_warning_; slot 0 of item_count_ counts rockets, slot 1
 * umbrellas, and selected_item_ of -1 means none.
 */
#include "play/Player.h"

#include <algorithm>
#include <cmath>

#include "graphics/approach.h"
#include "input/Input.h"

namespace pinwheel {

namespace {

// The balloon bursts 10 above where it was taken and warns from half that, 5.
constexpr float balloon_rise = 10.0f;
constexpr float rocket_range = 60.0f;
// The rocket warns from 80 % of its range, worked out in double precision with
// the single-precision 0.8: 48.00000071525574, so a flight of exactly 48 does not warn yet.
constexpr double rocket_warning = static_cast<double>(rocket_range) * static_cast<double>(0.8f);
// Absolute heights of position_.y, not distances fallen.
constexpr float umbrella_closes_below = 40.0f;
constexpr float umbrella_warns_below = 48.0f;
// Horizontal speed kept each update: after 10 updates a speed of 1 is about 0.39 in the air
// (0.91^10) and 0.35 on the ground.
constexpr float air_damping = 0.91f;
constexpr float ground_damping = 0.9f;

}  // namespace

Player::Player() {
    update_local_aabb_list();
    restart_player();
}

// last_floor_height_ goes back to no_floor, so can_walk is false until the first landing;
// restart() runs last, after these fields are reset.
void Player::restart_player() {
    eye_height_ = 1.5f;
    action_mode_ = normal;
    has_medal_ = false;
    item_count_[0] = 0;
    item_count_[1] = 0;
    item_count_[2] = 1;
    selected_item_ = -1;
    velocity_ = vector3();
    last_floor_height_ = no_floor;
    restart();
}

// With no input set, the button counts as released and a rising jump is always cut short.
bool Player::is_jump_held() const { return input_ && Input::is_held(input_->a_); }

void Player::update() {
    // Bounds every axis to [-1, 1] before the move, whatever a jump or a rocket set: a third
    // chained super jump asks for 1.5 but rises at 1.
    velocity_.x = std::clamp(velocity_.x, -1.0f, 1.0f);
    velocity_.y = std::clamp(velocity_.y, -1.0f, 1.0f);
    velocity_.z = std::clamp(velocity_.z, -1.0f, 1.0f);

    update_position();

    if (action_mode_ == balloon) {
        velocity_.y = approach(velocity_.y, 0.08f, 0.02f);
        float risen = position_.y - action_start_position_.y;
        if (risen >= balloon_rise) {
            play_sound("balloon-burst", false, true);
            action_mode_ = normal;
            in_air_ = true;
            action_warning_ = false;
        } else if (risen >= balloon_rise / 2) {
            action_warning_ = true;
        }
    } else if (action_mode_ == rocket) {
        // No gravity and no damping: the rocket keeps its speed until it ends.
        float flown = (position_ - action_start_position_).length();
        if (flown >= rocket_range) {
            play_sound("rocket-burst", false, true);
            action_mode_ = normal;
            in_air_ = true;
            action_warning_ = false;
        } else if (flown >= rocket_warning) {
            action_warning_ = true;
        }
    } else if (action_mode_ == umbrella && velocity_.y < -0.1f) {
        velocity_.y = approach(velocity_.y, -0.1f, 0.02f);
        if (position_.y < umbrella_closes_below) {
            action_mode_ = normal;
            in_air_ = true;
            action_warning_ = false;
        } else if (position_.y < umbrella_warns_below) {
            action_warning_ = true;
        }
    } else {
        // Letting go of the button cuts a rising jump short.
        if (in_air_ && !is_jump_held() && velocity_.y > 0.0f) velocity_.y *= 0.9f;
        // 0.01 a frame by default.
        velocity_.y -= gravity_;
    }

    // The rocket is undamped, so its launch speed lasts the whole flight.
    if (action_mode_ != rocket) {
        float damping = in_air_ ? air_damping : ground_damping;
        velocity_.x *= damping;
        velocity_.z *= damping;
    }
    // The balloon never counts as in the air, however it moves.
    if (velocity_.y < -0.02f && action_mode_ != balloon) in_air_ = true;

    // The eye sinks 0.02 a frame to 0.2, 65 frames from the usual 1.5; the negated test also
    // clamps a NaN height.
    if (dead_) {
        eye_height_ -= 0.02f;
        if (!(eye_height_ > 0.2f)) eye_height_ = 0.2f;
    }
}

void Player::walk(float sign) {
    if (!can_walk()) return;
    // The count grows for as long as walk is called and only stop_walking on the ground resets it,
    // so a run started before a jump carries on after it.
    walk_count_ += 1;
    update_walk_acceleration();
    velocity_ += front_ * sign * walk_acceleration_;
}

void Player::side_step(float sign) {
    if (!can_walk()) return;
    // A fixed push, unaffected by how long the player has walked.
    velocity_ += right_ * sign * 0.005f;
}

void Player::stop_walking() {
    // Kept in the air, so a landing does not restart the slow start.
    if (in_air_) return;
    walk_count_ = 0;
    update_walk_acceleration();
}

void Player::turn(float degrees) {
    // The heading is locked for the whole flight.
    if (action_mode_ == rocket) return;
    set_direction(direction_ + degrees);
}

// The longer the user keeps walking, the harder the push: a slow start, then a
// walk, then a run.
void Player::update_walk_acceleration() {
    // In the air or under a balloon the push is a fixed 0.012 and the footsteps stop.
    if (in_air_ || action_mode_ == balloon) {
        walk_acceleration_ = 0.012f;
        stop_sound("walk");
        stop_sound("run");
        return;
    }
    if (walk_count_ <= 0) {
        walk_acceleration_ = 0.0f;
    } else {
        // Calls 1 to 60 aim at 0.001, 61 to 180 at 0.005, later ones at 0.01, moved there through
        // approach with step 0.001.
        float target = walk_count_ <= 60 ? 0.001f : walk_count_ <= 180 ? 0.005f : 0.01f;
        walk_acceleration_ = approach(walk_acceleration_, target, 0.001f);
    }

    // Footsteps start at 20 calls and give way to the run sound at 240; between 1 and 19 no sound
    // changes.
    if (action_mode_ == rocket || clambering_) {
        stop_sound("walk");
        stop_sound("run");
    } else if (walk_count_ >= 240) {
        stop_sound("walk");
        play_sound("run", true, false);
    } else if (walk_count_ >= 20) {
        play_sound("walk", true, false);
    } else if (walk_count_ == 0) {
        stop_sound("walk");
        stop_sound("run");
    }
}

void Player::jump() {
    // in_air_ is false after a landing, a climb, taking a balloon or firing a rocket, so a jump
    // can end a rocket flight.
    if (in_air_) return;
    velocity_.y = 0.5f;
    in_air_ = true;
    // A jump ends the balloon, the rocket and the scope but keeps the umbrella open.
    if (action_mode_ != normal && action_mode_ != umbrella) action_mode_ = normal;
    play_sound("jump", false, true);
}

void Player::use_rocket(const vector3& aim) {
    // With no rocket left nothing changes.
    if (item_count_[0] <= 0) return;
    in_air_ = false;
    action_warning_ = false;
    action_mode_ = rocket;
    velocity_ = aim * 0.5f;
    action_start_position_ = position_;
    item_count_[0] -= 1;
    // Using the last rocket clears the selection.
    if (item_count_[0] <= 0) selected_item_ = -1;
    play_sound("rocket", false, true);
}

void Player::toggle_umbrella() {
    // Closing leaves the selection as it is; opening clears it below.
    if (action_mode_ == umbrella) {
        action_mode_ = normal;
        return;
    }
    action_mode_ = umbrella;
    selected_item_ = -1;
    action_warning_ = false;
}

void Player::toggle_scope() {
    // Closing clears the selection; opening keeps it.
    if (action_mode_ == scope) {
        action_mode_ = normal;
        selected_item_ = -1;
        return;
    }
    action_mode_ = scope;
}

void Player::select_next_item() {
    // The nearest later slot with a nonzero count wins: from -1 with counts {0, 2, 1} it picks 1.
    // If none qualifies, the selection stays and no click plays.
    for (int slot = selected_item_ + 1; slot <= 2; ++slot) {
        if (item_count_[slot] != 0) {
            selected_item_ = slot;
            play_sound("click", false, true);
            return;
        }
    }
}

void Player::select_previous_item() {
    // -1 always qualifies, so stepping back stops at none at worst; from -1 the loop does not run.
    for (int slot = selected_item_ - 1; slot >= -1; --slot) {
        if (slot == -1 || item_count_[slot] != 0) {
            selected_item_ = slot;
            play_sound("click", false, true);
            return;
        }
    }
}

void Player::get_balloon() {
    in_air_ = false;
    action_warning_ = false;
    action_mode_ = balloon;
    // The rise toward the burst height is measured from here.
    action_start_position_ = position_;
    // A long drop is measured from where the balloon was taken.
    last_floor_height_ = position_.y;
    play_sound("balloon-get", false, true);
}

void Player::get_rocket() {
    item_count_[0] += 1;
    // A new rocket is selected at once.
    selected_item_ = 0;
    play_sound("rocket-get", false, true);
}

void Player::get_umbrella() {
    item_count_[1] += 1;
    // Not selected while the umbrella is already open.
    if (action_mode_ != umbrella) selected_item_ = 1;
    play_sound("umbrella-get", false, true);
}

void Player::get_medal() {
    has_medal_ = true;
    play_sound("medal-get", false, true);
}

// Any slot outside 0 to 2 reads as 0.
int Player::get_item_count(int slot) const { return slot >= 0 && slot <= 2 ? item_count_[slot] : 0; }

// True while falling faster than 0.2 with the last floor at least 45 above highest_cell_: a last
// floor of 100 over a cell of height 50 is a drop of 50. It needs a landing since the restart and
// a known highest_cell_.
bool Player::is_falling_to_death() const {
    return action_mode_ != umbrella && last_floor_height_ < no_floor && highest_cell_ && velocity_.y < -0.2f &&
           last_floor_height_ - highest_cell_->height >= long_drop;
}

bool Player::is_deadly_drop(float floor_height) const { return action_mode_ != umbrella && is_long_drop(floor_height); }

bool Player::is_long_drop(float floor_height) const {
    // Before any landing since the restart, no drop counts as long.
    return last_floor_height_ < no_floor && last_floor_height_ - floor_height >= long_drop;
}

void Player::kill() {
    // The sound plays only on the first kill.
    if (!dead_) play_sound("dead", false, true);
    ActiveObject::kill();
}

void Player::on_collision_x(GridCell& cell) {
    bool moving = velocity_.x != 0.0f;
    // Along x the player faces with the motion at index 1 when moving positive and index 3 when
    // moving negative; facing the other way is facing against it.
    bool facing_along = (velocity_.x < 0.0f && direction_index_ == 3) || (velocity_.x > 0.0f && direction_index_ == 1);
    bool facing_against = (velocity_.x < 0.0f && direction_index_ == 1) || (velocity_.x > 0.0f && direction_index_ == 3);
    on_collision_horizontal(cell, velocity_.x, facing_along, !moving || facing_against);
}

void Player::on_collision_z(GridCell& cell) {
    bool moving = velocity_.z != 0.0f;
    // Along z the same holds with index 0 for positive and 2 for negative.
    bool facing_along = (velocity_.z < 0.0f && direction_index_ == 2) || (velocity_.z > 0.0f && direction_index_ == 0);
    bool facing_against = (velocity_.z < 0.0f && direction_index_ == 0) || (velocity_.z > 0.0f && direction_index_ == 2);
    on_collision_horizontal(cell, velocity_.z, facing_along, !moving || facing_against);
}

// The step-climb rule: a step up to 2 high is climbed while facing along the
// motion, one up to 1 high unless facing against it; anything else is a wall.
// `blocked` is true when there is no motion or the player faces against it.
void Player::on_collision_horizontal(GridCell& cell, float& speed, bool facing_along, bool blocked) {
    // The step is the cell's height above the player's feet: 1.5 is climbed only facing along the
    // motion, 0.8 unless blocked, 2.5 never.
    float step = cell.height - position_.y;
    bool climbable = (step <= 2.0f && facing_along) || (step <= 1.0f && !blocked);
    if (climbable) {
        // A climb gives an upward speed, 0.05 or 0.02 with the umbrella, rather than lifting the
        // player at once.
        velocity_.y = action_mode_ == umbrella ? 0.02f : 0.05f;
        in_air_ = false;
        // The clamber sound plays only when a climb over 1 begins.
        if (!clambering_ && step > 1.0f) play_sound("clamber", false, true);
        clambering_ = true;
    } else {
        play_sound("collision-wall", false, false);
        if (action_mode_ == rocket) {
            action_mode_ = normal;
            action_warning_ = false;
            // The rocket ends, and because the mode is now normal the line below also cuts the
            // speed: 0.5 becomes -0.4, then -0.04.
            speed *= -0.8f;
        }
        apply_long_drop(cell);
    }
    // A rocket that climbs a step keeps its speed.
    if (action_mode_ != rocket) speed *= 0.1f;
    hit_wall_ = true;
}

// The long-drop rule: a drop of 45 or more closes an open umbrella and uses one up.
void Player::apply_long_drop(const GridCell& cell) {
    // Uses up an umbrella even when none is open, and a count of 0 goes to -1 and is set back to
    // 0.
    if (!is_long_drop(cell.height)) return;
    if (action_mode_ == umbrella) action_mode_ = normal;
    item_count_[1] -= 1;
    if (item_count_[1] > 0) {
        selected_item_ = 1;
    } else {
        item_count_[1] = 0;
        if (selected_item_ == 1) selected_item_ = -1;
    }
}

void Player::on_collision_y(GridCell& cell) {
    // A springy cell counts only when met from the air; one walked onto from the ground is a plain
    // floor.
    if (in_air_ && cell.bound != 0) {
        // A super jump: each chained one is half a unit stronger, and the
        // horizontal speed turns to the heading. A springy cell never kills.
        jump_power_ += 0.5f;
        in_air_ = true;
        velocity_.y = jump_power_;
        stop_sound("super-jump");
        play_sound("super-jump", false, true);
        // The speed is kept but turned to the heading: (0.3, 0.4) becomes 0.5 along front_.
        float speed = std::sqrt(velocity_.x * velocity_.x + velocity_.z * velocity_.z);
        velocity_.x = 0.0f;
        velocity_.z = 0.0f;
        velocity_ += front_ * speed;
    } else {
        // Checked before the vertical speed is zeroed below, since the check needs it.
        if (is_falling_to_death()) {
            kill();
            play_sound("land", false, true);
        }
        // Landing slower than 0.01 plays no sound and leaves in_air_ as it was.
        if (velocity_.y < -0.01f) {
            stop_sound("jump");
            play_sound("land", false, true);
            in_air_ = false;
        }
        // Because of the bounds in update, a landing is never faster than 1.
        if (velocity_.y <= -hard_landing_speed) landed_hard_ = true;
        velocity_.y = 0.0f;
        jump_power_ = 0.0f;
        // Must run before last_floor_height_ is updated below, so the drop is measured from the
        // previous floor.
        apply_long_drop(cell);
    }
    clambering_ = false;
    last_floor_height_ = cell.height;
}

}  // namespace pinwheel
