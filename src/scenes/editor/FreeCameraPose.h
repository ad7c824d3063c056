#pragma once

// Where the editor's camera stands and which way it looks, and the pose a
// picture drawn between two steps shows.

#include "graphics/vector3.h"

namespace pinwheel {

struct FreeCameraPose {
    vector3 position;
    float yaw = 0.0f;    // degrees: 0 along +z, 90 along +x
    float pitch = 0.0f;  // degrees, positive looks down
};

// The pose `blend` of the way from `before` (0) to `after` (1): the position
// on the line between them, the pitch evenly, the turn the short way round.
// At either end it is exactly that pose, so that a picture drawn on a step
// (and every picture of the game's old pace, blend 1) is that step's own.
FreeCameraPose blend_poses(const FreeCameraPose& before, const FreeCameraPose& after, float blend);

}  // namespace pinwheel
