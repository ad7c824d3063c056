#pragma once

namespace pinwheel {

// A screen's moving value in a picture drawn `blend` of the way from the
// state before the last step (0) to the state after it (1). At either end it
// is exactly that state's value, so that a picture drawn on a step, and every
// picture of the game's old pace (blend 1), is that step's own to the bit.
inline float between_steps(float before, float after, float blend) {
    if (!(blend < 1.0f)) return after;
    return before + (after - before) * blend;
}

}  // namespace pinwheel
