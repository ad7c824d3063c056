#pragma once

#include <vector>

#include "graphics/DisplaySizes.h"

class Direct3D9;

namespace pinwheel {

// What the options screen offers for the display.
struct DisplayChoices {
    // Smallest first.
    std::vector<WindowSize> window_sizes;
    // 0 (none) first, then the sample counts the device offers.
    std::vector<int> multi_sample_types;
    // What the device uses now (a type it does not offer falls back to 0).
    int multi_sample_type_in_effect = 0;
};

// The window sizes to offer: the display's modes, the usual window sizes that
// fit on the desktop (a window may take any size, and many displays report
// only their own mode), and the size in use; each once, smallest first.
std::vector<WindowSize> window_size_choices(const std::vector<WindowSize>& display_modes, WindowSize desktop,
                                            WindowSize in_use);

// Asks the device for its modes and multisample types.
DisplayChoices read_display_choices(Direct3D9* direct_3d, WindowSize in_use);

}  // namespace pinwheel
