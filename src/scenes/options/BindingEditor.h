#pragma once

namespace game {
class Config;
}

namespace pinwheel {

// Changes the key, joystick-button and pad-button bindings in the settings
// store, in the form Input reads them. A key or button another binding already has is
// swapped: that binding takes this one's old key, where the settings file can
// hold it for that binding; otherwise the change is refused.
class BindingEditor {
public:
    explicit BindingEditor(game::Config* config) : config_(config) {}

    struct Result {
        enum Outcome { bound, swapped, unchanged, cannot_store, taken };
        Outcome outcome = unchanged;
        int other = -1;  // the binding swapped with, or the one that keeps the key
    };

    // Indices into key_bindings, joystick_bindings and pad_bindings.
    int key_code(int binding) const;
    int joystick_button(int binding) const;
    // A pad button is a GAMEPAD_BUTTON_… number.
    int pad_button(int binding) const;
    Result bind_key(int binding, int virtual_key);
    Result bind_joystick_button(int binding, int button);
    Result bind_pad_button(int binding, int button);
    // Every key, joystick and pad binding back to its default.
    void restore_defaults();

private:
    game::Config* config_;
};

}  // namespace pinwheel
