#pragma once

// What the title and the stage select read of a frame: the pointer with the
// mouse's own buttons, which act where it points, and the keys and pads,
// which move a focus from part to part and act on the focused part.

#include "platform/win32.h"

class Input;

namespace pinwheel {

enum class Direction { none, up, down, left, right };

struct MenuInput {
    int pointer_x = 0;
    int pointer_y = 0;
    bool pointer_moved = false;
    bool click = false;         // the left mouse button went down
    bool second_click = false;  // the right one
    bool choose = false;        // the action button (not a mouse button) or Enter went down
    bool second = false;        // the second button (not a mouse button) went down
    Direction direction = Direction::none;  // a direction went down: the walking keys, the arrows, a stick, the d-pad
};

// The screen must ask Input for every key (reads_all_keys) for Enter and the arrows.
MenuInput read_menu_input(const Input& input, int last_pointer_x, int last_pointer_y);

}  // namespace pinwheel
