/*
 * Drives a three-state enemy (wander, chase, stunned) one frame per update() call, pushing its
 * velocity along front_ and damping it after each move. A single frame_count_ serves as the re-aim
 * timer while chasing, the stun timer and the sound cadence. The collision callbacks feed
 * on_wall(), which turns a wandering enemy and stuns a chasing one. Chasing reads the target's
 * position, so the target must outlive the enemy or be cleared first.
 */
#include "play/Enemy.h"

#include <cmath>

namespace pinwheel {

namespace {

constexpr float notice_distance = 15.0f;  // 3-D
constexpr float lose_distance = 40.0f;    // horizontal
constexpr int re_aim_frames = 10;
constexpr int stun_frames = 60;
constexpr int sound_frames = 120;
constexpr float radians_to_degrees = 57.2957763671875f;

}  // namespace

Enemy::Enemy() { update_local_aabb_list(); }

// Near the target the look vector is left short, so the last unit is crept.
void Enemy::aim_front_at_target() {
    vector3 to_target = target_->position_ - position_;
    vector3 flat(to_target.x, 0.0f, to_target.z);
    float length = flat.length();
    front_ = length > 1.0f ? vector3(flat.x / length, 0.0f, flat.z / length) : flat;
}

void Enemy::update() {
    frame_count_ += 1;

    if (state_ == wander) {
        // Without a target there is nobody to notice.
        vector3 to_target = target_ ? target_->position_ - position_ : vector3(lose_distance, 0.0f, 0.0f);
        // Noticing uses the full 3-D distance, while losing the target uses only the horizontal
        // distance, so a target high above is not noticed.
        if (to_target.length() < notice_distance) state_ = chase;
        // Wandering runs along the grid: the heading snaps down to a multiple of 90.
        set_direction(static_cast<float>(static_cast<int>(direction_) / 90 * 90));
        velocity_ += front_ * 0.01f;
    } else if (state_ == chase) {
        // frame_count_ keeps counting while wandering, so an enemy that starts chasing usually
        // re-aims on its first chase frame.
        if (frame_count_ >= re_aim_frames) {
            vector3 to_target = target_ ? target_->position_ - position_ : vector3(lose_distance * 2, 0.0f, 0.0f);
            if (to_target.length_xz() > lose_distance) {
                state_ = wander;
            } else {
                // atan2(x, z) measures yaw from +z, matching the camera's convention: a target
                // straight along +x gives 90.
                set_direction(std::atan2(to_target.x, to_target.z) * radians_to_degrees);
                aim_front_at_target();
                frame_count_ = 0;
            }
        }
        velocity_ += front_ * 0.015f;
    } else if (state_ == stunned) {
        // This is reset every stunned frame before gravity, so a stunned enemy rises by 0.09 per
        // update.
        velocity_ = vector3(0.0f, 0.1f, 0.0f);
        // The counter is not reset on entering the stun, so the stun ends 60 frames after the last
        // re-aim, which is 51 to 60 frames later.
        if (frame_count_ >= stun_frames) {
            state_ = chase;
            frame_count_ = 0;
        }
    }

    if (frame_count_ % sound_frames == 0) play_sound("enemy", false, true);

    velocity_.y -= 0.01f;
    update_position();
    // Damping after the move caps the horizontal speed: a push of 0.01 settles where v = (v +
    // 0.01) * 0.8, at 0.04, and a chase push of 0.015 settles at 0.06.
    velocity_.x *= 0.8f;
    velocity_.z *= 0.8f;
}

void Enemy::on_wall(float& speed) {
    // Only the blocked axis loses its speed. The other axis keeps sliding.
    speed = 0.0f;
    if (state_ == wander) {
        set_direction(direction_ + 90.0f);
    } else if (state_ == chase) {
        state_ = stunned;
    }
}

void Enemy::on_collision_x(GridCell&) { on_wall(velocity_.x); }
void Enemy::on_collision_z(GridCell&) { on_wall(velocity_.z); }

void Enemy::on_collision_y(GridCell&) {
    // Landing while chasing refreshes front_ without touching the heading or the re-aim timer.
    if (state_ == chase && target_) aim_front_at_target();
    velocity_.y = 0.0f;
}

}  // namespace pinwheel
