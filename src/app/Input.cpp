/*
 * Polls the keyboard, cursor, Direct Input mouse and first joystick into one 32-bit history per
 * button. Each update shifts every history left and then lets any source set bit 0, so a key and a
 * pad button bound to one action combine. load_config fills the key codes and joystick masks the
 * reads use.
 */
#include "app/Input.h"

#include "app/App.h"
#include "app/Config.h"
#include "app/DirectInput.h"

namespace {

// The high bit of GetAsyncKeyState's result means the key is down at the time of the call.
bool key_down(int virtual_key) { return (GetAsyncKeyState(virtual_key) & 0x8000) != 0; }

// Sets bit 0 only and never clears it, so it relies on the shift having emptied that bit earlier
// in the frame.
void set_if(std::uint32_t& history, bool down) {
    if (down) history |= 1u;
}

}  // namespace

// The joystick is looked for once here; one absent now is never polled later.
Input::Input() {
    joystick_info_.dwSize = sizeof(JOYINFOEX);
    joystick_info_.dwFlags = JOY_RETURNX | JOY_RETURNY | JOY_RETURNBUTTONS;
    joystick_present_ = joyGetPosEx(JOYSTICKID1, &joystick_info_) == JOYERR_NOERROR;
}

std::uint32_t Input::joystick_mask(int button_number) {
    // Button 0 wraps to the highest bit rather than failing.
    return 1u << static_cast<unsigned>((button_number - 1) & 31);
}

// Letter and digit keys are given as upper-case characters, whose codes are their virtual-key
// codes; a and b are read as plain integer codes.
void Input::load_config(game::Config* config) {
    key_left_ = config->get<char>("input.key.left", 'A');
    key_right_ = config->get<char>("input.key.right", 'D');
    key_up_ = config->get<char>("input.key.up", 'W');
    key_down_ = config->get<char>("input.key.down", 'S');
    key_a_ = config->get<int>("input.key.a", 1);
    key_b_ = config->get<int>("input.key.b", 2);
    key_x_ = config->get<char>("input.key.x", '1');
    key_y_ = config->get<char>("input.key.y", '2');
    key_l_ = config->get<char>("input.key.l", 'Q');
    key_r_ = config->get<char>("input.key.r", 'E');
    joystick_mask_a_ = joystick_mask(config->get<int>("input.joystick.a", 1));
    joystick_mask_b_ = joystick_mask(config->get<int>("input.joystick.b", 3));
    joystick_mask_x_ = joystick_mask(config->get<int>("input.joystick.x", 2));
    joystick_mask_y_ = joystick_mask(config->get<int>("input.joystick.y", 4));
    joystick_mask_l_ = joystick_mask(config->get<int>("input.joystick.l", 5));
    joystick_mask_r_ = joystick_mask(config->get<int>("input.joystick.r", 6));
    mouse_x_sensitivity_ = config->get<float>("input.mouse.x_sensitivity", 1.0f);
    mouse_y_sensitivity_ = config->get<float>("input.mouse.y_sensitivity", 1.0f);
}

void Input::update() {
    shift_histories();
    read_keys();
    read_cursor();
    read_mouse_motion();
    read_joystick();
}

// Shifts with no reads, so every button counts as released this frame.
void Input::age() {
    shift_histories();
    // A turn in progress stops with the focus, as the mouse that drove it does.
    mouse_dx_ = 0.0f;
    mouse_dy_ = 0.0f;
}

// Each call hands over the notches counted since the previous one, so a second call in the same
// frame gets 0.
int Input::take_mouse_wheel() {
    int notches = mouse_wheel_;
    mouse_wheel_ = 0;
    return notches;
}

void Input::shift_histories() {
    for (std::uint32_t* history : {&left_, &right_, &up_, &down_, &a_, &b_, &x_, &y_, &l_, &r_, &escape_}) {
        *history <<= 1;
    }
}

void Input::read_keys() {
    set_if(escape_, key_down(VK_ESCAPE));
    set_if(left_, key_down(key_left_));
    set_if(right_, key_down(key_right_));
    set_if(up_, key_down(key_up_));
    set_if(down_, key_down(key_down_));
    set_if(a_, key_down(key_a_));
    set_if(b_, key_down(key_b_));
    set_if(x_, key_down(key_x_));
    set_if(y_, key_down(key_y_));
    set_if(l_, key_down(key_l_));
    set_if(r_, key_down(key_r_));
}

void Input::read_cursor() {
    POINT point{};
    GetCursorPos(&point);
    ScreenToClient(App::get_instance()->window_, &point);
    mouse_client_x_ = point.x;
    mouse_client_y_ = point.y;
}

void Input::read_mouse_motion() {
    if (!direct_input_) return;
    const App* app = App::get_instance();
    const DIMOUSESTATE& state = direct_input_->get_mouse_state();
    // The motion is scaled to the client size: 40 counts across a width of 801 gives 40 / 800 * 2
    // = 0.1 at sensitivity 1.
    mouse_dx_ = static_cast<float>(state.lX) / static_cast<float>(app->width_ - 1) * 2.0f * mouse_x_sensitivity_;
    mouse_dy_ = static_cast<float>(state.lY) / static_cast<float>(app->height_ - 1) * 2.0f * mouse_y_sensitivity_;
}

void Input::read_joystick() {
    // A failed poll skips the pad for this frame only; an axis below axis_low counts as left or
    // up, at or above axis_high as right or down.
    if (!joystick_present_ || joyGetPosEx(JOYSTICKID1, &joystick_info_) != JOYERR_NOERROR) return;
    set_if(left_, joystick_info_.dwXpos < axis_low);
    set_if(right_, joystick_info_.dwXpos >= axis_high);
    set_if(up_, joystick_info_.dwYpos < axis_low);
    set_if(down_, joystick_info_.dwYpos >= axis_high);
    const DWORD buttons = joystick_info_.dwButtons;
    set_if(a_, (buttons & joystick_mask_a_) != 0);
    set_if(b_, (buttons & joystick_mask_b_) != 0);
    set_if(x_, (buttons & joystick_mask_x_) != 0);
    set_if(y_, (buttons & joystick_mask_y_) != 0);
    set_if(l_, (buttons & joystick_mask_l_) != 0);
    set_if(r_, (buttons & joystick_mask_r_) != 0);
}
