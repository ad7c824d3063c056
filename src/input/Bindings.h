#pragma once

// The settings that bind keys, joystick buttons and pad buttons to the
// logical buttons: one table read by Input and edited by the options screen,
// so both agree on the keys, the defaults and how each code is written in
// the settings file.

#include <cstdint>

#include "settings/SettingDefaults.h"

class Input;
namespace game {
class Config;
}

// A key binding. Most are written as the one character whose code is the
// virtual-key code ('A' is 65); the action and second buttons as the number,
// so that mouse buttons can be bound.
struct KeyBinding {
    const char* config_key;
    int default_code;
    bool stored_as_char;
    std::int32_t Input::*code;
};

// A joystick binding: the 1-based button number.
struct JoystickBinding {
    const char* config_key;
    int default_button;
    std::uint32_t Input::*mask;
};

// A pad binding: the button's name in the pad's mapping data ("a", "leftshoulder").
struct PadBinding {
    Setting<const char*> setting;
    std::uint32_t Input::*mask;
};

constexpr int key_binding_count = 10;
constexpr int joystick_binding_count = 6;
constexpr int pad_binding_count = 6;

// left, right, up, down, a, b, x, y, l, r: the order Input reads them in.
extern const KeyBinding key_bindings[key_binding_count];
// a, b, x, y, l, r.
extern const JoystickBinding joystick_bindings[joystick_binding_count];
// a, b, x, y, l, r.
extern const PadBinding pad_bindings[pad_binding_count];

// Whether the settings file can hold `code` for the binding and read it back:
// a number holds any code; one character must be a printable, non-blank one
// (the file's values end at white space, and codes from 128 on would not read
// back as themselves).
bool can_store_key(const KeyBinding& binding, int code);

// The key code a binding's setting holds (its default when the setting is
// missing or unreadable). One character is read as a signed char, the way the
// game has always read it: a byte from 128 on gives a code no key sends.
int read_key_code(game::Config& config, const KeyBinding& binding);
void write_key_code(game::Config& config, const KeyBinding& binding, int code);

// The highest joystick button number a binding can name.
constexpr int max_joystick_button = 32;

// The pad button (GAMEPAD_BUTTON_…) a binding's setting names. A name the
// pad does not know, or a button no binding may take, is replaced by the
// default in the store, which the options screen then shows.
int read_pad_button(game::Config& config, const PadBinding& binding);
void write_pad_button(game::Config& config, const PadBinding& binding, int button);
