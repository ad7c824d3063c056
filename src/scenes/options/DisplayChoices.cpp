/*
 * Builds the options screen's display lists: the window sizes to offer, merged from the display's
 * modes, a fixed list of common sizes and the size in use, and the multisample types and current
 * type taken from Direct3D9.
 */
#include "scenes/options/DisplayChoices.h"

#include <algorithm>
#include <tuple>

#include "graphics/Direct3D9.h"

namespace pinwheel {
namespace {

// Offered only where both sides fit the desktop, so a 1920 × 1080 desktop drops 1920 × 1200 and
// larger.
constexpr WindowSize usual_window_sizes[] = {
    {640, 480},   {800, 600},   {1024, 768},  {1152, 864},  {1280, 720},  {1280, 800},
    {1280, 960},  {1280, 1024}, {1366, 768},  {1440, 900},  {1600, 900},  {1600, 1200},
    {1680, 1050}, {1920, 1080}, {1920, 1200}, {2560, 1440}, {3840, 2160},
};

}  // namespace

std::vector<WindowSize> window_size_choices(const std::vector<WindowSize>& display_modes, WindowSize desktop,
                                            WindowSize in_use) {
    std::vector<WindowSize> sizes = display_modes;
    for (const WindowSize& size : usual_window_sizes) {
        if (size.width <= desktop.width && size.height <= desktop.height) sizes.push_back(size);
    }
    // A size with a zero or negative side, meaning none known, is left out.
    if (in_use.width > 0 && in_use.height > 0) sizes.push_back(in_use);
    // Ordered by width, then height: 1280 × 720 comes before 1280 × 800. Equal sizes end up
    // adjacent, which std::unique needs to drop the repeats.
    std::sort(sizes.begin(), sizes.end(), [](const WindowSize& a, const WindowSize& b) {
        return std::tie(a.width, a.height) < std::tie(b.width, b.height);
    });
    sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
    return sizes;
}

DisplayChoices read_display_choices(Direct3D9* direct_3d, WindowSize in_use) {
    IDirect3D9* d3d = direct_3d->get_direct_3d();
    const D3DFORMAT format = direct_3d->get_present_parameters().BackBufferFormat;
    DisplayChoices choices;
    choices.window_sizes = window_size_choices(display_modes(d3d, format), desktop_size(d3d), in_use);
    choices.multi_sample_types = direct_3d->get_multi_sample_types();
    // The type in use is read from the present parameters as a plain int.
    choices.multi_sample_type_in_effect = static_cast<int>(direct_3d->get_present_parameters().MultiSampleType);
    return choices;
}

}  // namespace pinwheel
