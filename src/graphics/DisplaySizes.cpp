/*
 * Reads the default adapter's display modes and desktop size through Direct3D, and from these
 * derives the largest window and clamps wanted window sizes between that and the smallest.
 */
#include "graphics/DisplaySizes.h"

#include <algorithm>
#include <tuple>

namespace pinwheel {

std::vector<WindowSize> display_modes(IDirect3D9* direct_3d, D3DFORMAT format) {
    std::vector<WindowSize> modes;
    const UINT count = direct_3d->GetAdapterModeCount(D3DADAPTER_DEFAULT, format);
    for (UINT i = 0; i < count; ++i) {
        D3DDISPLAYMODE mode{};
        if (SUCCEEDED(direct_3d->EnumAdapterModes(D3DADAPTER_DEFAULT, format, i, &mode))) {
            modes.push_back(WindowSize{static_cast<int>(mode.Width), static_cast<int>(mode.Height)});
        }
    }
    // Sorting by width, then height, puts equal sizes next to each other, since std::unique only
    // removes adjacent duplicates; sizes listed again at other refresh rates or formats end up as
    // one entry.
    std::sort(modes.begin(), modes.end(), [](const WindowSize& a, const WindowSize& b) {
        return std::tie(a.width, a.height) < std::tie(b.width, b.height);
    });
    modes.erase(std::unique(modes.begin(), modes.end()), modes.end());
    return modes;
}

WindowSize desktop_size(IDirect3D9* direct_3d) {
    D3DDISPLAYMODE desktop{};
    if (FAILED(direct_3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &desktop))) return WindowSize{};
    return WindowSize{static_cast<int>(desktop.Width), static_cast<int>(desktop.Height)};
}

WindowSize largest_window_size() {
    IDirect3D9* direct_3d = Direct3DCreate9(D3D_SDK_VERSION);
    if (!direct_3d) return WindowSize{};
    // Starting from the desktop, a failed desktop read begins at 0 × 0 and the modes decide. Each
    // side is maxed on its own, so the width and height may come from different modes.
    WindowSize largest = desktop_size(direct_3d);
    for (const WindowSize& mode : display_modes(direct_3d, D3DFMT_X8R8G8B8)) {
        largest.width = std::max(largest.width, mode.width);
        largest.height = std::max(largest.height, mode.height);
    }
    direct_3d->Release();
    return largest;
}

WindowSize within_display(WindowSize wanted, WindowSize largest) {
    // The bound is never below the smallest size. With smallest 320 and wanted 2000: a most of
    // 1920 gives 1920, a most of 0 gives 2000, and a most of 200 gives 320. A wanted 100 becomes
    // 320.
    auto side = [](int value, int smallest, int most) {
        if (most > 0) value = std::min(value, std::max(most, smallest));
        return std::max(value, smallest);
    };
    return WindowSize{side(wanted.width, smallest_window_size.width, largest.width),
                      side(wanted.height, smallest_window_size.height, largest.height)};
}

}  // namespace pinwheel
