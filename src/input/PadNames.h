#pragma once

#include <string>

#include "platform/win32.h"

namespace pinwheel {

// The name printed on a pad's button (GAMEPAD_BUTTON_…) for the pad's family:
// "A", "LB", "D-pad up" on the standard layout; "Cross", "L1", "Options" on a
// PlayStation pad.
std::string pad_button_label(int button, DWORD family);

// The pad's button the mapping data calls `name` ("a", "leftshoulder",
// "lefttrigger"), or -1.
int pad_button_from_name(const std::string& name);
// The mapping data's name of a pad button ("" for none).
std::string pad_button_name(int button);

// Whether a logical button may be bound to the pad's button: not Back (the
// Escape key's), Guide (the system's), Start (the options screen's) or the
// d-pad (the directions').
bool can_bind_pad_button(int button);

}  // namespace pinwheel
