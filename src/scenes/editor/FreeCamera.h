#pragma once

// The editor's camera: flies anywhere over the field, turned by the mouse
// as the player's view is, moved by the walking keys, up and down by L and
// R, faster while Shift is held.

#include "graphics/vector3.h"

namespace pinwheel {

struct FreeCameraInput {
    float turn = 0.0f;   // mouse motion across, as the play reads it
    float tilt = 0.0f;   // mouse motion up and down
    float forward = 0.0f, side = 0.0f, rise = 0.0f;  // each -1, 0 or 1
    bool fast = false;
};

class FreeCamera {
public:
    void update(const FreeCameraInput& input);

    // Where it looks along: yaw 0 along +z, 90 along +x; pitch positive looks down.
    vector3 front() const;

    vector3 position_{500.0f, 40.0f, 450.0f};
    float yaw_ = 0.0f;
    float pitch_ = 30.0f;
};

}  // namespace pinwheel
