/*
 * Tables tie each keyboard key, joystick button and pad button to its config entry, its default,
 * and the Input member that holds it. The read and write helpers pick the storage form each key
 * binding uses. Pad reads repair a config entry that names no bindable button.
 */
#include "input/Bindings.h"

#include "input/Input.h"
#include "input/PadNames.h"
#include "settings/Config.h"

// Keys marked true are kept in config as a char; a and b keep codes 1 and 2 as int, since these
// are not printable characters.
const KeyBinding key_bindings[key_binding_count] = {
    {"input.key.left", 'A', true, &Input::key_left_},  {"input.key.right", 'D', true, &Input::key_right_},
    {"input.key.up", 'W', true, &Input::key_up_},      {"input.key.down", 'S', true, &Input::key_down_},
    {"input.key.a", 1, false, &Input::key_a_},         {"input.key.b", 2, false, &Input::key_b_},
    {"input.key.x", '1', true, &Input::key_x_},        {"input.key.y", '2', true, &Input::key_y_},
    {"input.key.l", 'Q', true, &Input::key_l_},        {"input.key.r", 'E', true, &Input::key_r_},
};

const JoystickBinding joystick_bindings[joystick_binding_count] = {
    {"input.joystick.a", 1, &Input::joystick_mask_a_}, {"input.joystick.b", 3, &Input::joystick_mask_b_},
    {"input.joystick.x", 2, &Input::joystick_mask_x_}, {"input.joystick.y", 4, &Input::joystick_mask_y_},
    {"input.joystick.l", 5, &Input::joystick_mask_l_}, {"input.joystick.r", 6, &Input::joystick_mask_r_},
};

const PadBinding pad_bindings[pad_binding_count] = {
    {settings::pad_a, &Input::pad_mask_a_}, {settings::pad_b, &Input::pad_mask_b_},
    {settings::pad_x, &Input::pad_mask_x_}, {settings::pad_y, &Input::pad_mask_y_},
    {settings::pad_l, &Input::pad_mask_l_}, {settings::pad_r, &Input::pad_mask_r_},
};

bool can_store_key(const KeyBinding& binding, int code) {
    // Any binding accepts codes 1 to 0xFE. Char-stored ones accept only printable ASCII above
    // space: 'A' (0x41) passes, while space (0x20) and 1 are refused.
    if (code <= 0 || code > 0xFE) return false;
    return !binding.stored_as_char || (code > ' ' && code < 0x7F);
}

int read_key_code(game::Config& config, const KeyBinding& binding) {
    if (!binding.stored_as_char) return config.get<int>(binding.config_key, binding.default_code);
    // The char read back is returned widened to int.
    return config.get<char>(binding.config_key, static_cast<char>(binding.default_code));
}

void write_key_code(game::Config& config, const KeyBinding& binding, int code) {
    if (binding.stored_as_char) {
        config.set<char>(binding.config_key, static_cast<char>(code));
    } else {
        config.set<int>(binding.config_key, code);
    }
}

// A setting whose name maps to no bindable button is overwritten in config with the fallback name,
// and the fallback's button is returned.
int read_pad_button(game::Config& config, const PadBinding& binding) {
    const int button = pinwheel::pad_button_from_name(read_setting(config, binding.setting));
    if (pinwheel::can_bind_pad_button(button)) return button;
    config.set<std::string>(binding.setting.key, binding.setting.fallback);
    return pinwheel::pad_button_from_name(binding.setting.fallback);
}

void write_pad_button(game::Config& config, const PadBinding& binding, int button) {
    // Pad buttons are stored by name, the form `read_pad_button` parses.
    config.set<std::string>(binding.setting.key, pinwheel::pad_button_name(button));
}
