#pragma once

#include "graphics/vector3.h"

namespace pinwheel {

// The first-person view: sits where the scene puts it, eases toward the angles
// and the field of view it is told to take, and hands the renderer an eye, a
// point to look at, an up vector and a projection angle. Angles are degrees:
// x = pitch (positive looks down), y = yaw (0 looks along +z), z = roll.
class Camera {
public:
    void update();
    void set_fov(float degrees) { fov_ = degrees; }
    // Clamped to 0 … 100.
    void set_fov_target(float degrees);

    vector3 position_;
    vector3 look_at_;
    vector3 up_;
    vector3 default_front_{0.0f, 0.0f, 1.0f};
    vector3 default_right_{1.0f, 0.0f, 0.0f};
    vector3 default_up_{0.0f, 1.0f, 0.0f};
    vector3 front_;
    vector3 right_;
    vector3 rotation_;
    vector3 rotation_target_;
    float fov_ = 60.0f;
    float fov_target_ = 60.0f;
    float default_fov_ = 60.0f;
    float aspect_ = 1.5f;
    float rotation_speed_ = 0.1f;
};

}  // namespace pinwheel
