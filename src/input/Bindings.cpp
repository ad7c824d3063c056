#include "input/Bindings.h"

#include "input/Input.h"
#include "settings/Config.h"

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

bool can_store_key(const KeyBinding& binding, int code) {
    if (code <= 0 || code > 0xFE) return false;
    return !binding.stored_as_char || (code > ' ' && code < 0x7F);
}

int read_key_code(game::Config& config, const KeyBinding& binding) {
    if (!binding.stored_as_char) return config.get<int>(binding.config_key, binding.default_code);
    return config.get<char>(binding.config_key, static_cast<char>(binding.default_code));
}

void write_key_code(game::Config& config, const KeyBinding& binding, int code) {
    if (binding.stored_as_char) {
        config.set<char>(binding.config_key, static_cast<char>(code));
    } else {
        config.set<int>(binding.config_key, code);
    }
}
