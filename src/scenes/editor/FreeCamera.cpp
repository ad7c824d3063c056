#include "scenes/editor/FreeCamera.h"

#include <algorithm>
#include <cmath>

namespace pinwheel {

namespace {

constexpr float degrees_to_radians = 0.017453292f;
// Units a frame: a walk over the city, a flight with Shift.
constexpr float slow_speed = 0.5f;
constexpr float fast_speed = 3.0f;
// The play turns by mouse motion × 90 degrees; so does the editor.
constexpr float turn_scale = 90.0f;

}  // namespace

vector3 FreeCamera::front() const {
    const float yaw = yaw_ * degrees_to_radians, pitch = pitch_ * degrees_to_radians;
    return vector3(std::sin(yaw) * std::cos(pitch), -std::sin(pitch), std::cos(yaw) * std::cos(pitch));
}

void FreeCamera::update(const FreeCameraInput& input) {
    yaw_ += input.turn * turn_scale;
    pitch_ = std::clamp(pitch_ + input.tilt * turn_scale, -89.0f, 89.0f);
    const float speed = input.fast ? fast_speed : slow_speed;
    // Walking keys move level, whatever the pitch, as the player walks.
    const float yaw = yaw_ * degrees_to_radians;
    const vector3 ahead(std::sin(yaw), 0.0f, std::cos(yaw));
    const vector3 right(std::cos(yaw), 0.0f, -std::sin(yaw));
    position_ = position_ + ahead * (input.forward * speed) + right * (input.side * speed) +
                vector3(0.0f, input.rise * speed, 0.0f);
    // Within the world: over the ground, under the ceiling, near the field.
    position_.x = std::clamp(position_.x, -200.0f, 1200.0f);
    position_.y = std::clamp(position_.y, 0.5f, 600.0f);
    position_.z = std::clamp(position_.z, -200.0f, 1200.0f);
}

}  // namespace pinwheel
