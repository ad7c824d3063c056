#pragma once

// How the pad's right stick turns the view: a round dead zone around the
// middle, then a curve that starts flat, so that a small deflection aims
// finely and a full one turns fast. With the sensitivity s and the stick's
// deflection d (0 in the middle, 1 full out, in any direction):
//
//     t = (d - 0.15) / 0.85 for d above 0.15, else 0
//     turn per frame = 3 degrees × t² × s × (the share of the deflection to the right)
//     pitch per frame = 2 degrees × t² × s × (the share downward; up when inverted)
//
// The game turns these into the motion values the mouse gives (a motion of 1
// turns the view 90 degrees), so the scope, the rocket's aim and replays take
// the stick exactly as they take the mouse.

namespace pinwheel {

constexpr float pad_look_dead_zone = 0.15f;
constexpr float pad_turn_degrees = 3.0f;
constexpr float pad_pitch_degrees = 2.0f;

struct PadLook {
    float turn_degrees = 0.0f;   // positive: to the right
    float pitch_degrees = 0.0f;  // positive: down
};

// The stick's x and y as the pad gives them (-32768 … 32767, right and down positive).
PadLook pad_look(int stick_x, int stick_y, float sensitivity, bool invert_y);

}  // namespace pinwheel
