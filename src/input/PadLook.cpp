/*
 * Turns the right stick's raw axes into turn and pitch degrees per frame.
 */
#include "input/PadLook.h"

#include <algorithm>
#include <cmath>

namespace pinwheel {

PadLook pad_look(int stick_x, int stick_y, float sensitivity, bool invert_y) {
    const float x = static_cast<float>(stick_x) / 32767.0f;
    const float y = static_cast<float>(stick_y) / 32767.0f;
    const float length = std::sqrt(x * x + y * y);
    PadLook look;
    if (!(length > pad_look_dead_zone)) return look;
    // Clamping keeps the corners, where length passes 1, at full speed. Dividing by length leaves
    // x and y as shares of the direction.
    const float t = (std::min(length, 1.0f) - pad_look_dead_zone) / (1.0f - pad_look_dead_zone);
    // The curve's strength along the stick's direction.
    const float strength = t * t * sensitivity / length;
    look.turn_degrees = pad_turn_degrees * x * strength;
    look.pitch_degrees = pad_pitch_degrees * y * strength * (invert_y ? -1.0f : 1.0f);
    return look;
}

}  // namespace pinwheel
