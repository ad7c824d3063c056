/*
 * Merges the keyboard, mouse, joystick 1 and the pad into per-frame button histories and mouse
 * values. update shifts every history once, then each reader only ORs bit 0 in, so a logical
 * button is down when any source holds it. Order matters: read_pad adds the stick's look onto the
 * motion read_mouse_motion has just set. scan_keys runs last so its first-frame sync can overwrite
 * the joystick and pad before-masks those readers saved.
 */
#include "input/Input.h"

#include "input/Bindings.h"
#include "input/DirectInput.h"
#include "input/PadLook.h"
#include "settings/Config.h"
#include "settings/SettingDefaults.h"
#include "window/App.h"

namespace {

bool key_down(int virtual_key) { return (GetAsyncKeyState(virtual_key) & 0x8000) != 0; }

// Only ever sets bit 0. Clearing comes from shift_histories, which leaves bit 0 at zero before the
// readers run.
void set_if(std::uint32_t& history, bool down) {
    if (down) history |= 1u;
}

// The left and right mouse buttons are the pointer's on the front-end
// screens, whatever they are bound to.
bool is_pointer_button(int virtual_key) { return virtual_key == VK_LBUTTON || virtual_key == VK_RBUTTON; }

}  // namespace

Input::Input() {
    joystick_info_.dwSize = sizeof(JOYINFOEX);
    joystick_info_.dwFlags = JOY_RETURNX | JOY_RETURNY | JOY_RETURNBUTTONS;
    joystick_present_ = joyGetPosEx(JOYSTICKID1, &joystick_info_) == JOYERR_NOERROR;
    // Only a pad pulled out from now on is news.
    pad_removals_ = GamepadGetRemovalCount();
}

// Examples: button 1 gives bit 0 and 32 gives bit 31; 0 gives (-1)&31 = 31, and 33 wraps to bit 0.
std::uint32_t Input::joystick_mask(int button_number) {
    // Button 0 wraps to the highest bit rather than failing.
    return 1u << static_cast<unsigned>((button_number - 1) & 31);
}

// config must not be null. Each table entry writes its field through its member pointer, and a pad
// button becomes the mask 1 << button.
void Input::load_config(game::Config* config) {
    for (const KeyBinding& binding : key_bindings) {
        this->*binding.code = read_key_code(*config, binding);
    }
    for (const JoystickBinding& binding : joystick_bindings) {
        this->*binding.mask = joystick_mask(config->get<int>(binding.config_key, binding.default_button));
    }
    for (const PadBinding& binding : pad_bindings) this->*binding.mask = 1u << read_pad_button(*config, binding);
    mouse_x_sensitivity_ = read_setting(*config, settings::mouse_x_sensitivity);
    mouse_y_sensitivity_ = read_setting(*config, settings::mouse_y_sensitivity);
    pad_look_sensitivity_ = read_setting(*config, settings::pad_look_sensitivity);
    pad_invert_y_ = read_setting(*config, settings::pad_invert_y) != 0;
    pad_rumble_ = read_setting(*config, settings::pad_rumble) != 0;
}

void Input::update() {
    shift_histories();
    read_keys();
    read_cursor();
    read_mouse_motion();
    read_joystick();
    read_pad();
    scan_keys();
}

// Mirrors the shifts and before-copies of a poll with every current state cleared. Whatever was
// held at the last poll reads as released once, and then as up.
void Input::age() {
    shift_histories();
    keys_down_before_ = keys_down_;
    keys_down_.reset();
    joystick_buttons_before_ = joystick_buttons_;
    joystick_buttons_ = 0;
    pad_buttons_before_ = pad_buttons_;
    pad_buttons_ = 0;
    // A turn in progress stops with the focus, as the mouse that drove it does.
    mouse_dx_ = 0.0f;
    mouse_dy_ = 0.0f;
}

// Turning scanning on marks the next scan fresh. Turning it off clears both key sets, so no stale
// key reads as held or pressed later.
void Input::set_scan_all_keys(bool scan) {
    if (scan && !scan_all_keys_) scan_fresh_ = true;
    scan_all_keys_ = scan;
    if (!scan) {
        keys_down_.reset();
        keys_down_before_.reset();
    }
}

// Keys 1 to 254 are read, and 255 stays false. On the fresh frame every before-set takes the
// current state, so anything already held reads as held, not pressed.
void Input::scan_keys() {
    keys_down_before_ = keys_down_;
    if (!scan_all_keys_) return;
    for (int key = 1; key < 255; ++key) keys_down_[key] = key_down(key);
    if (scan_fresh_) {
        keys_down_before_ = keys_down_;
        joystick_buttons_before_ = joystick_buttons_;
        pad_buttons_before_ = pad_buttons_;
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
    // Only bits that rose since the last poll count. Bit n is button n + 1, matching
    // joystick_mask.
    const DWORD pressed = joystick_buttons_ & ~joystick_buttons_before_;
    for (int bit = 0; bit < 32; ++bit) {
        if (pressed & (1u << bit)) return bit + 1;
    }
    return 0;
}

int Input::first_pressed_pad_button() const {
    const DWORD pressed = pad_buttons_ & ~pad_buttons_before_;
    for (int bit = 0; bit < static_cast<int>(GAMEPAD_BUTTON_COUNT); ++bit) {
        if (pressed & (1u << bit)) return bit;
    }
    return -1;
}

void Input::rumble(WORD heavy, WORD light, DWORD milliseconds) const {
    // pad_present_ comes from the last read_pad, so a pad found missing there gets no call.
    if (pad_rumble_ && pad_present_) GamepadSetRumble(heavy, light, milliseconds);
}

DWORD Input::pad_family() const {
    GAMEPAD_INFO info{};
    return GamepadGetInfo(&info) == ERROR_SUCCESS ? info.dwFamily : GAMEPAD_FAMILY_STANDARD;
}

int Input::take_mouse_wheel() {
    // Zeroes the count so each notch reaches only one reader. The shoulder steps from read_pad
    // gather here too.
    int notches = mouse_wheel_;
    mouse_wheel_ = 0;
    return notches;
}

void Input::shift_histories() {
    // Moves each current bit into the last-frame bit and leaves bit 0 clear for this frame's
    // readers.
    for (std::uint32_t* history : {&left_, &right_, &up_, &down_, &a_, &b_, &x_, &y_, &l_, &r_, &escape_, &start_,
                                   &cancel_, &mouse_left_, &mouse_right_, &a_not_mouse_, &b_not_mouse_}) {
        *history <<= 1;
    }
}

void Input::read_keys() {
    set_if(escape_, key_down(VK_ESCAPE));
    set_if(left_, key_down(key_left_));
    set_if(right_, key_down(key_right_));
    set_if(up_, key_down(key_up_));
    set_if(down_, key_down(key_down_));
    const bool a_down = key_down(key_a_);
    const bool b_down = key_down(key_b_);
    set_if(a_, a_down);
    set_if(b_, b_down);
    // A bound A or B counts toward the focus words only when it is not a pointer button, which
    // acts at the pointer instead.
    set_if(a_not_mouse_, a_down && !is_pointer_button(key_a_));
    set_if(b_not_mouse_, b_down && !is_pointer_button(key_b_));
    set_if(mouse_left_, key_down(VK_LBUTTON));
    set_if(mouse_right_, key_down(VK_RBUTTON));
    set_if(x_, key_down(key_x_));
    set_if(y_, key_down(key_y_));
    set_if(l_, key_down(key_l_));
    set_if(r_, key_down(key_r_));
}

POINT Input::pointer_now() const {
    POINT point{};
    GetCursorPos(&point);
    ScreenToClient(App::get_instance()->window_, &point);
    return point;
}

void Input::read_cursor() {
    const POINT point = pointer_now();
    mouse_client_x_ = point.x;
    mouse_client_y_ = point.y;
}

void Input::read_mouse_motion() {
    if (!direct_input_) {
        mouse_dx_ = 0.0f;
        mouse_dy_ = 0.0f;
        return;
    }
    const App* app = App::get_instance();
    const DIMOUSESTATE& state = direct_input_->get_mouse_state();
    // A move of the window's width minus one is a motion of 2. For example, at width 1281 an lX of
    // 64 gives 64 / 1280 × 2 = 0.1, a 9-degree turn at sensitivity 1.
    mouse_dx_ = static_cast<float>(state.lX) / static_cast<float>(app->width_ - 1) * 2.0f * mouse_x_sensitivity_;
    mouse_dy_ = static_cast<float>(state.lY) / static_cast<float>(app->height_ - 1) * 2.0f * mouse_y_sensitivity_;
}

void Input::read_joystick() {
    // The before-mask is saved here, not only in scan_keys, so joystick edges work without key
    // scanning. An absent joystick leaves the mask at 0.
    joystick_buttons_before_ = joystick_buttons_;
    joystick_buttons_ = 0;
    // A joystick plugged in later is taken too, as a pad is.
    joystick_present_ = joyGetPosEx(JOYSTICKID1, &joystick_info_) == JOYERR_NOERROR;
    if (!joystick_present_) return;
    joystick_buttons_ = joystick_info_.dwButtons;
    set_if(left_, joystick_info_.dwXpos < axis_low);
    set_if(right_, joystick_info_.dwXpos >= axis_high);
    set_if(up_, joystick_info_.dwYpos < axis_low);
    set_if(down_, joystick_info_.dwYpos >= axis_high);
    set_bound_buttons(joystick_info_.dwButtons, {joystick_mask_a_, joystick_mask_b_, joystick_mask_x_, joystick_mask_y_,
                                                 joystick_mask_l_, joystick_mask_r_});
}

void Input::set_bound_buttons(DWORD held, const BoundMasks& masks) {
    std::uint32_t* const buttons[] = {&a_, &b_, &x_, &y_, &l_, &r_};
    for (int i = 0; i < 6; ++i) set_if(*buttons[i], (held & masks[i]) != 0);
    // A device's bound buttons always count toward the focus words, since they are never pointer
    // buttons.
    set_if(a_not_mouse_, (held & masks[0]) != 0);
    set_if(b_not_mouse_, (held & masks[1]) != 0);
}

void Input::read_pad() {
    // While no pad answers, pad_buttons_ stays 0 and nothing else is set. A button held when the
    // pad returns then reads as pressed.
    pad_buttons_before_ = pad_buttons_;
    pad_buttons_ = 0;
    const DWORD removals = GamepadGetRemovalCount();
    // True only for the frame in which the removal count changed since the last poll.
    pad_pulled_out_ = removals != pad_removals_;
    pad_removals_ = removals;
    pad_present_ = GamepadGetState(&pad_state_) == ERROR_SUCCESS;
    if (!pad_present_) return;
    const DWORD held = pad_state_.dwButtons;
    pad_buttons_ = held;
    auto is_held_on_pad = [held](GAMEPAD_BUTTON button) { return (held & (1u << button)) != 0; };

    // The left stick and the d-pad walk and side-step.
    set_if(left_, pad_state_.sLeftX <= -pad_stick_half || is_held_on_pad(GAMEPAD_BUTTON_DPAD_LEFT));
    set_if(right_, pad_state_.sLeftX >= pad_stick_half || is_held_on_pad(GAMEPAD_BUTTON_DPAD_RIGHT));
    set_if(up_, pad_state_.sLeftY <= -pad_stick_half || is_held_on_pad(GAMEPAD_BUTTON_DPAD_UP));
    set_if(down_, pad_state_.sLeftY >= pad_stick_half || is_held_on_pad(GAMEPAD_BUTTON_DPAD_DOWN));
    set_bound_buttons(held, {pad_mask_a_, pad_mask_b_, pad_mask_x_, pad_mask_y_, pad_mask_l_, pad_mask_r_});
    set_if(escape_, is_held_on_pad(GAMEPAD_BUTTON_BACK));
    set_if(start_, is_held_on_pad(GAMEPAD_BUTTON_START));
    set_if(cancel_, is_held_on_pad(GAMEPAD_BUTTON_B));

    // The right stick looks around as the mouse does.
    const pinwheel::PadLook look = pinwheel::pad_look(pad_state_.sRightX, pad_state_.sRightY, pad_look_sensitivity_,
                                                      pad_invert_y_);
    // Dividing by degrees_per_motion turns the stick's degrees into the mouse's motion units. A
    // full right deflection at sensitivity 1 gives 3 / 90 ≈ 0.033.
    mouse_dx_ += look.turn_degrees / degrees_per_motion;
    mouse_dy_ += look.pitch_degrees / degrees_per_motion;

    // The shoulders select the next and the previous item, as the wheel does.
    if (pad_shoulders_turn_wheel_) {
        // Only a shoulder going down this frame steps the wheel, once, however long it is held.
        const DWORD pressed = held & ~pad_buttons_before_;
        if (pressed & pad_mask_r_) ++mouse_wheel_;
        if (pressed & pad_mask_l_) --mouse_wheel_;
    }
}
