#pragma once

// The editor's camera: flies anywhere over the field, turned by the mouse
// as the player's view is, moved by the walking keys, up and down by L and
// R, faster while Shift is held. It moves once a step; pictures drawn
// between two steps show it between where the last step found and left it.

#include "graphics/vector3.h"
#include "scenes/editor/FreeCameraPose.h"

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

    // At the start of each step: the pose the pictures until the next step
    // start from.
    void keep_pose_before_step() { pose_before_step_ = pose(); }
    // After a jump (placed anew, a stage opened, back from test-play): the
    // pictures show where it stands now at once, never a sweep across.
    void cut() { pose_before_step_ = pose(); }
    FreeCameraPose pose() const { return FreeCameraPose{position_, yaw_, pitch_}; }
    // The pose of a picture drawn `blend` of the way from the state before
    // the last step (0) to the state after it (1).
    FreeCameraPose pose_between_steps(float blend) const { return blend_poses(pose_before_step_, pose(), blend); }

    vector3 position_{500.0f, 40.0f, 450.0f};
    float yaw_ = 0.0f;
    float pitch_ = 30.0f;

private:
    FreeCameraPose pose_before_step_{position_, yaw_, pitch_};
};

}  // namespace pinwheel
