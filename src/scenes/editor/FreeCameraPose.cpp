/*
 * Blends two camera poses for a picture drawn between steps, giving back either end exactly.
 */
#include "scenes/editor/FreeCameraPose.h"

#include "play/PictureBetweenSteps.h"

namespace pinwheel {

FreeCameraPose blend_poses(const FreeCameraPose& before, const FreeCameraPose& after, float blend) {
    // Because the tests are negated, a NaN blend gives the after pose.
    if (!(blend < 1.0f)) return after;
    if (!(blend > 0.0f)) return before;
    return FreeCameraPose{blend_vector(before.position, after.position, blend),
                          blend_angle(before.yaw, after.yaw, blend),
                          before.pitch + (after.pitch - before.pitch) * blend};
}

}  // namespace pinwheel
