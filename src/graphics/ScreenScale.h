#pragma once

// The screens are laid out for 640 × 480 and drawn larger in a larger
// window: by the smaller of the two ratios, so that they keep their shape.

#include <algorithm>
#include <cmath>

namespace pinwheel {

inline float screen_scale(int width, int height) {
    return std::min(static_cast<float>(width) / 640.0f, static_cast<float>(height) / 480.0f);
}

// A length given for 640 × 480, in whole pixels at that scale (at least one).
inline int scaled_pixels(float design_pixels, float scale) {
    return std::max(1, static_cast<int>(std::lround(design_pixels * scale)));
}

}  // namespace pinwheel
