#include "input/Input.h"

#include "input/Bindings.h"
#include "input/DirectInput.h"
#include "settings/Config.h"
#include "settings/SettingDefaults.h"
#include "window/App.h"

namespace {

bool key_down(int virtual_key) { return (GetAsyncKeyState(virtual_key) & 0x8000) != 0; }

void set_if(std::uint32_t& history, bool down) {
    if (down) history |= 1u;
}

}  // namespace

Input::Input() {
    joystick_info_.dwSize = sizeof(JOYINFOEX);
    joystick_info_.dwFlags = JOY_RETURNX | JOY_RETURNY | JOY_RETURNBUTTONS;
    joystick_present_ = joyGetPosEx(JOYSTICKID1, &joystick_info_) == JOYERR_NOERROR;
}

std::uint32_t Input::joystick_mask(int button_number) {
    // Button 0 wraps to the highest bit rather than failing.
    return 1u << static_cast<unsigned>((button_number - 1) & 31);
}

void Input::load_config(game::Config* config) {
    for (const KeyBinding& binding : key_bindings) {
        this->*binding.code = read_key_code(*config, binding);
    }
    for (const JoystickBinding& binding : joystick_bindings) {
        this->*binding.mask = joystick_mask(config->get<int>(binding.config_key, binding.default_button));
    }
    mouse_x_sensitivity_ = read_setting(*config, settings::mouse_x_sensitivity);
    mouse_y_sensitivity_ = read_setting(*config, settings::mouse_y_sensitivity);
}

void Input::update() {
    shift_histories();
    read_keys();
    read_cursor();
    read_mouse_motion();
    read_joystick();
    scan_keys();
}

void Input::age() {
    shift_histories();
    keys_down_before_ = keys_down_;
    keys_down_.reset();
    joystick_buttons_before_ = joystick_buttons_;
    joystick_buttons_ = 0;
    // A turn in progress stops with the focus, as the mouse that drove it does.
    mouse_dx_ = 0.0f;
    mouse_dy_ = 0.0f;
}

void Input::set_scan_all_keys(bool scan) {
    if (scan && !scan_all_keys_) scan_fresh_ = true;
    scan_all_keys_ = scan;
    if (!scan) {
        keys_down_.reset();
        keys_down_before_.reset();
    }
}

void Input::scan_keys() {
    keys_down_before_ = keys_down_;
    if (!scan_all_keys_) return;
    for (int key = 1; key < 255; ++key) keys_down_[key] = key_down(key);
    if (scan_fresh_) {
        keys_down_before_ = keys_down_;
        joystick_buttons_before_ = joystick_buttons_;
        scan_fresh_ = false;
    }
}

bool Input::is_key_pressed(int virtual_key) const {
    if (virtual_key <= 0 || virtual_key >= 256) return false;
    return keys_down_[virtual_key] && !keys_down_before_[virtual_key];
}

bool Input::is_key_held(int virtual_key) const {
    return virtual_key > 0 && virtual_key < 256 && keys_down_[virtual_key];
}

int Input::first_pressed_key() const {
    for (int key = 1; key < 256; ++key) {
        if (is_key_pressed(key)) return key;
    }
    return 0;
}

int Input::first_pressed_joystick_button() const {
    const DWORD pressed = joystick_buttons_ & ~joystick_buttons_before_;
    for (int bit = 0; bit < 32; ++bit) {
        if (pressed & (1u << bit)) return bit + 1;
    }
    return 0;
}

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
    mouse_dx_ = static_cast<float>(state.lX) / static_cast<float>(app->width_ - 1) * 2.0f * mouse_x_sensitivity_;
    mouse_dy_ = static_cast<float>(state.lY) / static_cast<float>(app->height_ - 1) * 2.0f * mouse_y_sensitivity_;
}

void Input::read_joystick() {
    joystick_buttons_before_ = joystick_buttons_;
    joystick_buttons_ = 0;
    if (!joystick_present_ || joyGetPosEx(JOYSTICKID1, &joystick_info_) != JOYERR_NOERROR) return;
    joystick_buttons_ = joystick_info_.dwButtons;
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
