/*
 * Turns one frame of Input into a MenuInput; the caller passes last frame's pointer position so
 * that a moving pointer can be told from a still one.
 */
#include "scenes/shared/MenuInput.h"

#include "input/Input.h"

namespace pinwheel {

MenuInput read_menu_input(const Input& input, int last_pointer_x, int last_pointer_y) {
    MenuInput read;
    read.pointer_x = input.mouse_client_x_;
    read.pointer_y = input.mouse_client_y_;
    read.pointer_moved = read.pointer_x != last_pointer_x || read.pointer_y != last_pointer_y;
    read.click = Input::is_pressed(input.mouse_left_);
    read.second_click = Input::is_pressed(input.mouse_right_);
    read.choose = Input::is_pressed(input.a_not_mouse_) || input.is_key_pressed(VK_RETURN);
    read.second = Input::is_pressed(input.b_not_mouse_);
    // Only one direction counts per frame: when several go down together, up wins over down, down
    // over left, and left over right.
    if (Input::is_pressed(input.up_) || input.is_key_pressed(VK_UP)) {
        read.direction = Direction::up;
    } else if (Input::is_pressed(input.down_) || input.is_key_pressed(VK_DOWN)) {
        read.direction = Direction::down;
    } else if (Input::is_pressed(input.left_) || input.is_key_pressed(VK_LEFT)) {
        read.direction = Direction::left;
    } else if (Input::is_pressed(input.right_) || input.is_key_pressed(VK_RIGHT)) {
        read.direction = Direction::right;
    }
    return read;
}

}  // namespace pinwheel
