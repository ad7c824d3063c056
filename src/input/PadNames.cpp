/*
 * Names pad buttons in two ways. The labels printed on the pad come from one table per layout,
 * with PlayStation exceptions; the mapping data's names come from GamepadGetButtonName.
 * can_bind_pad_button keeps the reserved buttons out of bindings.
 */
#include "input/PadNames.h"

#include "platform/gamepad.h"

namespace pinwheel {
namespace {

// In the order of GAMEPAD_BUTTON_….
constexpr const char* standard_labels[GAMEPAD_BUTTON_COUNT] = {
    "A",         "B",          "X",           "Y",          "Back",      "Guide",     "Start",    "LS",
    "RS",        "LB",         "RB",          "D-pad up",   "D-pad down", "D-pad left", "D-pad right",
    "Share",     "Paddle 1",   "Paddle 2",    "Paddle 3",   "Paddle 4",  "Touchpad",  "LT",       "RT",
};
constexpr const char* playstation_labels[GAMEPAD_BUTTON_COUNT] = {
    "Cross",     "Circle",     "Square",      "Triangle",   "Share",     "PS",        "Options",  "L3",
    "R3",        "L1",         "R1",          "D-pad up",   "D-pad down", "D-pad left", "D-pad right",
    "Mute",      "Paddle 1",   "Paddle 2",    "Paddle 3",   "Paddle 4",  "Touchpad",  "L2",       "R2",
};

}  // namespace

// An out-of-range button gives "?". Every family but the standard one uses the PlayStation table,
// with Back and Start renamed for the PS3 and Back renamed for the PS5.
std::string pad_button_label(int button, DWORD family) {
    if (button < 0 || button >= static_cast<int>(GAMEPAD_BUTTON_COUNT)) return "?";
    if (family == GAMEPAD_FAMILY_STANDARD) return standard_labels[button];
    // The PlayStation pads differ in what Back is called.
    if (button == GAMEPAD_BUTTON_BACK && family == GAMEPAD_FAMILY_PS3) return "Select";
    if (button == GAMEPAD_BUTTON_BACK && family == GAMEPAD_FAMILY_PS5) return "Create";
    if (button == GAMEPAD_BUTTON_START && family == GAMEPAD_FAMILY_PS3) return "Start";
    return playstation_labels[button];
}

int pad_button_from_name(const std::string& name) {
    // Searches every button in order, skips a button that has no name, and returns the first
    // match.
    for (DWORD button = 0; button < GAMEPAD_BUTTON_COUNT; ++button) {
        const char* known = GamepadGetButtonName(button);
        if (known && name == known) return static_cast<int>(button);
    }
    return -1;
}

std::string pad_button_name(int button) {
    // A negative button is never passed on and gives "", as does a button with no name.
    const char* name = button >= 0 ? GamepadGetButtonName(static_cast<DWORD>(button)) : nullptr;
    return name ? name : "";
}

bool can_bind_pad_button(int button) {
    switch (button) {
    case GAMEPAD_BUTTON_BACK:
    case GAMEPAD_BUTTON_GUIDE:
    case GAMEPAD_BUTTON_START:
    case GAMEPAD_BUTTON_DPAD_UP:
    case GAMEPAD_BUTTON_DPAD_DOWN:
    case GAMEPAD_BUTTON_DPAD_LEFT:
    case GAMEPAD_BUTTON_DPAD_RIGHT:
        return false;
    default:
        // Any other button counts only inside the GAMEPAD_BUTTON_COUNT range.
        return button >= 0 && button < static_cast<int>(GAMEPAD_BUTTON_COUNT);
    }
}

}  // namespace pinwheel
