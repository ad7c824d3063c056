#pragma once

// The settings file's keys and their defaults, in one place: a missing or
// unreadable setting takes its default, and Config::get writes that default
// into the store, so every reader of a key must pass the same one. (The key
// and joystick bindings have their own table in Bindings.h.)

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string>

#include "settings/Config.h"

template <typename T>
struct Setting {
    const char* key;
    T fallback;
};

// A number that means something only between two ends: a value beyond them
// is as unusable as a word, and is taken as the nearer end.
template <typename T>
struct BoundedSetting {
    const char* key;
    T fallback;
    T low;
    T high;
};

namespace settings {

inline constexpr Setting<float> mouse_x_sensitivity{"input.mouse.x_sensitivity", 1.0f};
inline constexpr Setting<float> mouse_y_sensitivity{"input.mouse.y_sensitivity", 1.0f};  // negative: inverted

// The game pad: the pad button (by the mapping data's name) each logical
// button is bound to, and how the right stick looks around.
inline constexpr Setting<const char*> pad_a{"input.pad.a", "a"};
inline constexpr Setting<const char*> pad_b{"input.pad.b", "x"};
inline constexpr Setting<const char*> pad_x{"input.pad.x", "b"};
inline constexpr Setting<const char*> pad_y{"input.pad.y", "y"};
inline constexpr Setting<const char*> pad_l{"input.pad.l", "leftshoulder"};
inline constexpr Setting<const char*> pad_r{"input.pad.r", "rightshoulder"};
inline constexpr BoundedSetting<float> pad_look_sensitivity{"input.pad.look_sensitivity", 1.0f, 0.1f, 5.0f};
inline constexpr Setting<int> pad_invert_y{"input.pad.invert_y", 0};
inline constexpr Setting<int> pad_rumble{"input.pad.rumble", 1};

// Linear in decibels: 1 is full, 0.5 is 50 dB down, 0 silent.
inline constexpr BoundedSetting<float> volume{"audio.volume", 1.0f, 0.0f, 1.0f};
inline constexpr Setting<int> mute{"audio.mute", 0};

inline constexpr Setting<int> width{"video.width", 640};
inline constexpr Setting<int> height{"video.height", 480};
inline constexpr Setting<int> full_screen{"video.full_screen", 0};
inline constexpr Setting<const char*> adapter_format{"video.adapter_format", "x8r8g8b8"};
inline constexpr Setting<const char*> depth_stencil_format{"video.depth_stencil_format", "d24x8"};
inline constexpr Setting<int> multi_sample_type{"video.multi_sample_type", 0};
inline constexpr Setting<int> multi_sample_quality{"video.multi_sample_quality", 0};
inline constexpr Setting<int> display_fps{"video.display_fps", 0};
inline constexpr Setting<float> draw_distance{"video.grid-object-visible-length", 500.0f};
inline constexpr Setting<float> detail_distance{"video.grid-object-lod-0-length", 100.0f};
// 1 = presenting waits for the display's vertical blank, where the driver offers it.
inline constexpr Setting<int> vertical_sync{"video.vertical_sync", 1};
// Pictures a second at most: 0 = no cap, 30, 60, or 1 = the display's refresh rate.
inline constexpr Setting<int> frame_rate_cap{"video.frame_rate_cap", 0};
inline constexpr int frame_rate_caps[] = {0, 30, 60, 1};
// The 3-D picture's size against the window's, per side, in percent: 100, 75,
// 50, or 0 = chosen as frames take (Auto).
inline constexpr Setting<int> render_scale{"video.render_scale", 0};
inline constexpr int render_scales[] = {0, 100, 75, 50};
// The scale Auto settled on in the last run and the window size it was
// learnt at ("50@1280x720"), where the next run's stages start; "none".
inline constexpr Setting<const char*> auto_render_scale{"video.auto_render_scale", "none"};

// Degrees, within what the camera draws.
inline constexpr BoundedSetting<float> field_of_view{"camera.fov", 60.0f, 2.0f, 100.0f};
inline constexpr Setting<float> gravity{"player.gravity", 0.01f};
inline constexpr Setting<int> ghost{"play.ghost", 1};  // 1 = the stage's best run races along as a ghost

}  // namespace settings

// The setting's value in the store, or its default (then written into the store).
template <typename T>
T read_setting(game::Config& config, const Setting<T>& setting) {
    return config.get<T>(setting.key, setting.fallback);
}

// The same, brought within its ends; a value beyond them is replaced in the
// store by the end, as a value that does not read is by the default.
template <typename T>
T read_setting(game::Config& config, const BoundedSetting<T>& setting) {
    const T value = config.get<T>(setting.key, setting.fallback);
    const T within = std::clamp(value, setting.low, setting.high);
    if (within != value) config.set<T>(setting.key, within);
    return within;
}

// A setting that takes one of a few values: any other is taken as the
// default, and replaced by it in the store.
template <std::size_t N>
int read_setting(game::Config& config, const Setting<int>& setting, const int (&allowed)[N]) {
    const int value = config.get<int>(setting.key, setting.fallback);
    if (std::find(std::begin(allowed), std::end(allowed), value) != std::end(allowed)) return value;
    config.set<int>(setting.key, setting.fallback);
    return setting.fallback;
}

inline std::string read_setting(game::Config& config, const Setting<const char*>& setting) {
    return config.get<std::string>(setting.key, setting.fallback);
}
