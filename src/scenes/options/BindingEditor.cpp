/*
 * Reads and writes the key, joystick-button and pad-button bindings in the settings store, each
 * kind through its own table indexed by `binding`, which must be a valid index into that table.
 * The three bind methods follow one path: refuse a value that cannot be stored, report unchanged
 * when the binding already has it, swap with the first other binding that holds it, and otherwise
 * write it alone. Each Result names the other binding involved, so the caller can say which
 * binding lost or kept the value.
 */
#include "scenes/options/BindingEditor.h"

#include "input/Bindings.h"
#include "input/PadNames.h"
#include "settings/Config.h"

namespace pinwheel {

int BindingEditor::key_code(int binding) const { return read_key_code(*config_, key_bindings[binding]); }

int BindingEditor::joystick_button(int binding) const {
    const JoystickBinding& button = joystick_bindings[binding];
    return config_->get<int>(button.config_key, button.default_button);
}

int BindingEditor::pad_button(int binding) const { return read_pad_button(*config_, pad_bindings[binding]); }

// Example: binding 2 holds A and binding 5 holds B. bind_key(2, B) writes A to binding 5 and B to
// binding 2 and returns swapped with other 5. If can_store_key refuses A for binding 5, nothing is
// written and the result is taken with other 5.
BindingEditor::Result BindingEditor::bind_key(int binding, int virtual_key) {
    if (!can_store_key(key_bindings[binding], virtual_key)) return Result{Result::cannot_store};
    const int old_key = key_code(binding);
    if (old_key == virtual_key) return Result{Result::unchanged};
    // Only the first other binding holding the key is swapped; the unchanged check above means
    // binding itself never matches here, and the skip covers it anyway.
    for (int other = 0; other < key_binding_count; ++other) {
        if (other == binding || key_code(other) != virtual_key) continue;
        // The check comes before either write, so a refused swap leaves both bindings as they
        // were.
        if (!can_store_key(key_bindings[other], old_key)) return Result{Result::taken, other};
        write_key_code(*config_, key_bindings[other], old_key);
        write_key_code(*config_, key_bindings[binding], virtual_key);
        return Result{Result::swapped, other};
    }
    write_key_code(*config_, key_bindings[binding], virtual_key);
    return Result{Result::bound};
}

BindingEditor::Result BindingEditor::bind_joystick_button(int binding, int button) {
    // Buttons run from 1 to max_joystick_button; there is no per-binding storage check, so a
    // joystick swap is never refused.
    if (button < 1 || button > max_joystick_button) return Result{Result::cannot_store};
    const int old_button = joystick_button(binding);
    if (old_button == button) return Result{Result::unchanged};
    for (int other = 0; other < joystick_binding_count; ++other) {
        if (other == binding || joystick_button(other) != button) continue;
        config_->set<int>(joystick_bindings[other].config_key, old_button);
        config_->set<int>(joystick_bindings[binding].config_key, button);
        return Result{Result::swapped, other};
    }
    config_->set<int>(joystick_bindings[binding].config_key, button);
    return Result{Result::bound};
}

BindingEditor::Result BindingEditor::bind_pad_button(int binding, int button) {
    if (!can_bind_pad_button(button)) return Result{Result::cannot_store};
    const int old_button = pad_button(binding);
    if (old_button == button) return Result{Result::unchanged};
    for (int other = 0; other < pad_binding_count; ++other) {
        if (other == binding || pad_button(other) != button) continue;
        write_pad_button(*config_, pad_bindings[other], old_button);
        write_pad_button(*config_, pad_bindings[binding], button);
        return Result{Result::swapped, other};
    }
    write_pad_button(*config_, pad_bindings[binding], button);
    return Result{Result::bound};
}

void BindingEditor::restore_defaults() {
    for (const KeyBinding& key : key_bindings) write_key_code(*config_, key, key.default_code);
    for (const JoystickBinding& button : joystick_bindings) config_->set<int>(button.config_key, button.default_button);
    // Pad bindings are reset by writing each setting's fallback string directly rather than
    // through write_pad_button.
    for (const PadBinding& button : pad_bindings) config_->set<std::string>(button.setting.key, button.setting.fallback);
}

}  // namespace pinwheel
