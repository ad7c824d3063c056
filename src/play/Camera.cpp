/*
 * Keeps the first-person view easing toward its target angles and field of view, then derives the
 * vectors the renderer and the player's movement read. Callers set position_, rotation_target_ and
 * the field-of-view target first, then call update() once per frame, after which front_, right_,
 * look_at_, up_ and fov_ are current.
 */
#include "play/Camera.h"

#include "graphics/approach.h"
#include "graphics/matrix4x4.h"

namespace pinwheel {

namespace {

constexpr float roll_step = 0.8f;
constexpr float min_fov = 2.0f;
constexpr float max_fov = 100.0f;

matrix4x4 rotation_about(void (matrix4x4::*rotate)(float), float degrees) {
    matrix4x4 m;
    (m.*rotate)(degrees);
    return m;
}

}  // namespace

void Camera::set_fov_target(float degrees) {
    // Written as negated comparisons so that a NaN is also clamped, here to 0.
    if (!(degrees > 0.0f)) degrees = 0.0f;
    if (!(degrees < max_fov)) degrees = max_fov;
    fov_target_ = degrees;
}

void Camera::update() {
    // Always turn the short way round; the angles themselves are never wrapped.
    while (rotation_target_.y - rotation_.y > 180.0f) rotation_.y += 360.0f;
    while (rotation_target_.y - rotation_.y < -180.0f) rotation_.y -= 360.0f;

    // Pitch and yaw cover a fixed fraction of the remaining gap each frame: at speed 0.1, going
    // from 0 toward 30 gives 3, then 5.7.
    rotation_.x += rotation_speed_ * (rotation_target_.x - rotation_.x);
    rotation_.y += rotation_speed_ * (rotation_target_.y - rotation_.y);
    rotation_.z = approach(rotation_.z, rotation_target_.z, roll_step);

    matrix4x4 pitch = rotation_about(&matrix4x4::rotate_x, rotation_.x);
    matrix4x4 yaw = rotation_about(&matrix4x4::rotate_y, rotation_.y);
    matrix4x4 roll = rotation_about(&matrix4x4::rotate_z, rotation_.z);

    // The roll tilts what is seen but not the directions the player moves by.
    front_ = (default_front_ * pitch) * yaw;
    right_ = (default_right_ * pitch) * yaw;
    look_at_ = position_ + ((default_front_ * pitch) * roll) * yaw;
    up_ = ((default_up_ * pitch) * roll) * yaw;

    // Eases a tenth of the way each frame, so 60 toward 30 gives 57. The lower clamp keeps a
    // target of 0 at 2.
    fov_ = fov_target_ * 0.1f + fov_ * 0.9f;
    if (!(fov_ > min_fov)) fov_ = min_fov;
    if (!(fov_ < max_fov)) fov_ = max_fov;
}

}  // namespace pinwheel
