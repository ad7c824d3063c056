#pragma once

#include "graphics/vector3.h"

namespace pinwheel {

// An axis-aligned box.
struct aabb {
    vector3 min;
    vector3 max;
};

}  // namespace pinwheel
