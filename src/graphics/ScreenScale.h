#pragma once

// The screens are laid out for 640 × 480 and drawn at the window's size
// scaled by the smaller of the two ratios, so that they keep their shape
// from 640 × 480 to wide windows.

#include <algorithm>
#include <cmath>

namespace pinwheel {

constexpr int design_width = 640;
constexpr int design_height = 480;

inline float screen_scale(int width, int height) {
    return std::min(static_cast<float>(width) / design_width, static_cast<float>(height) / design_height);
}

// A length given for 640 × 480, in whole pixels at that scale (at least one).
inline int scaled_pixels(float design_pixels, float scale) {
    return std::max(1, static_cast<int>(std::lround(design_pixels * scale)));
}

// A font height given for 640 × 480, at this scale (never below 8 pixels).
inline int scaled_font_height(int design_pixels, float scale) {
    return std::max(8, static_cast<int>(std::lround(design_pixels * scale)));
}

}  // namespace pinwheel
