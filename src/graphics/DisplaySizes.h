#pragma once

// What the display offers a window, read through Direct3D: its modes, the
// desktop's size, and the largest window that fits.

#include <vector>

#include "platform/d3d9.h"

namespace pinwheel {

struct WindowSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const WindowSize&, const WindowSize&) = default;
};

// The display's modes in a back-buffer format, each size once, smallest first.
std::vector<WindowSize> display_modes(IDirect3D9* direct_3d, D3DFORMAT format);
// The desktop's size; 0 × 0 when it cannot be read.
WindowSize desktop_size(IDirect3D9* direct_3d);

// Each side the largest the desktop or a mode offers; 0 × 0 when the
// display cannot be asked.
WindowSize largest_window_size();

// A window size the game can be drawn at: no larger than `largest` (a side
// of 0 there sets no bound) and no smaller than the smallest window size.
WindowSize within_display(WindowSize wanted, WindowSize largest);
constexpr WindowSize smallest_window_size{320, 240};

}  // namespace pinwheel
