#pragma once

#include <array>
#include <bitset>
#include <cstdint>

#include "platform/gamepad.h"
#include "platform/mmsystem.h"

class DirectInput;
namespace game {
class Config;
}

// The eleven logical buttons and the mouse values, polled once a frame from
// the keyboard, the mouse, joystick 1 and the game pad in use. Each button is
// a history word: bit 0 = down now, bit 1 = down last frame. The pad's right
// stick turns the view as the mouse does, through the same motion values.
class Input {
public:
    Input();

    void set_direct_input(DirectInput* direct_input) { direct_input_ = direct_input; }
    void load_config(game::Config* config);
    // Polls every device for one frame (only while the game is active).
    void update();
    // Shifts the histories without polling: every button reads as released,
    // and the mouse stands still.
    void age();

    // Takes the wheel notches gathered since the last reader.
    int take_mouse_wheel();
    // Where the pointer stands in the client area at this very moment, read
    // apart from the step's polling (which clicks and hovering go by), for a
    // picture drawn between two steps.
    POINT pointer_now() const;

    // Whether the pad's shoulder buttons select items as the wheel does (while
    // a stage is played); elsewhere they only turn L and R.
    void set_pad_shoulders_turn_wheel(bool turn) { pad_shoulders_turn_wheel_ = turn; }
    // Runs the pad's motors, when the settings allow it and the pad has them.
    void rumble(WORD heavy, WORD light, DWORD milliseconds) const;
    // Whether a pad was pulled out this frame.
    bool pad_pulled_out() const { return pad_pulled_out_; }
    // Whether the pad in use holds a button (GAMEPAD_BUTTON_…, the triggers too).
    bool is_pad_button_held(int button) const { return ((pad_buttons_ >> button) & 1u) != 0; }
    // Whether L (or R) is held by the pad's button bound to it: a screen whose
    // pad shoulders turn the wheel leaves those out of L and R.
    bool pad_holds_l() const { return (pad_buttons_ & pad_mask_l_) != 0; }
    bool pad_holds_r() const { return (pad_buttons_ & pad_mask_r_) != 0; }
    // The printing of the pad in use (the standard one when there is none).
    DWORD pad_family() const;

    // Every virtual key and joystick button, for a screen that waits for any
    // key (the options screen rebinding one) or reads a key no button names.
    // Read only while a scene asks for it; the frame it is switched on counts
    // what is held as held, not as pressed.
    void set_scan_all_keys(bool scan);
    bool is_key_pressed(int virtual_key) const;
    bool is_key_held(int virtual_key) const;
    // The lowest virtual-key code that went down this frame, or 0.
    int first_pressed_key() const;
    // The lowest 1-based joystick button that went down this frame, or 0.
    int first_pressed_joystick_button() const;
    // The lowest pad button (GAMEPAD_BUTTON_…) that went down this frame, or -1.
    int first_pressed_pad_button() const;

    static bool is_held(std::uint32_t history) { return (history & 1u) != 0; }
    static bool is_pressed(std::uint32_t history) { return (history & 3u) == 1u; }
    static bool is_released(std::uint32_t history) { return (history & 3u) == 2u; }
    // The mask for a 1-based joystick button number from the settings.
    static std::uint32_t joystick_mask(int button_number);

    DirectInput* direct_input_ = nullptr;
    std::uint32_t left_ = 0;
    std::uint32_t right_ = 0;
    std::uint32_t up_ = 0;
    std::uint32_t down_ = 0;
    std::uint32_t a_ = 0;
    std::uint32_t b_ = 0;
    std::uint32_t x_ = 0;
    std::uint32_t y_ = 0;
    std::uint32_t l_ = 0;
    std::uint32_t r_ = 0;
    std::uint32_t escape_ = 0;  // the Escape key or the pad's Back
    // What the front-end screens read besides the logical buttons: the pad's
    // Start (the options screen) and B (back); the mouse's own left and right
    // buttons, which act at the pointer whatever they are bound to; and A and
    // B from every other source, which act on the focused element.
    std::uint32_t start_ = 0;
    std::uint32_t cancel_ = 0;
    std::uint32_t mouse_left_ = 0;
    std::uint32_t mouse_right_ = 0;
    std::uint32_t a_not_mouse_ = 0;
    std::uint32_t b_not_mouse_ = 0;
    // The last front-end screen was left with a key or a pad rather than the
    // pointer: the next one shows its focus from the start.
    bool left_by_buttons_ = false;
    JOYINFOEX joystick_info_{};
    bool joystick_present_ = false;
    float mouse_x_sensitivity_ = 1.0f;
    float mouse_y_sensitivity_ = 1.0f;
    float mouse_dx_ = 0.0f;
    float mouse_dy_ = 0.0f;
    std::int32_t mouse_wheel_ = 0;
    std::int32_t mouse_client_x_ = 0;
    std::int32_t mouse_client_y_ = 0;
    std::int32_t key_left_ = 'A';
    std::int32_t key_right_ = 'D';
    std::int32_t key_up_ = 'W';
    std::int32_t key_down_ = 'S';
    std::int32_t key_a_ = 1;
    std::int32_t key_b_ = 2;
    std::int32_t key_x_ = '1';
    std::int32_t key_y_ = '2';
    std::int32_t key_l_ = 'Q';
    std::int32_t key_r_ = 'E';
    std::uint32_t joystick_mask_a_ = 1u << 0;
    std::uint32_t joystick_mask_b_ = 1u << 2;
    std::uint32_t joystick_mask_x_ = 1u << 1;
    std::uint32_t joystick_mask_y_ = 1u << 3;
    std::uint32_t joystick_mask_l_ = 1u << 4;
    std::uint32_t joystick_mask_r_ = 1u << 5;
    GAMEPAD_STATE pad_state_{};
    bool pad_present_ = false;
    // Pad buttons (bits of GAMEPAD_STATE::dwButtons) for a, b, x, y, l, r.
    std::uint32_t pad_mask_a_ = 1u << GAMEPAD_BUTTON_A;
    std::uint32_t pad_mask_b_ = 1u << GAMEPAD_BUTTON_X;
    std::uint32_t pad_mask_x_ = 1u << GAMEPAD_BUTTON_B;
    std::uint32_t pad_mask_y_ = 1u << GAMEPAD_BUTTON_Y;
    std::uint32_t pad_mask_l_ = 1u << GAMEPAD_BUTTON_LEFT_SHOULDER;
    std::uint32_t pad_mask_r_ = 1u << GAMEPAD_BUTTON_RIGHT_SHOULDER;
    float pad_look_sensitivity_ = 1.0f;
    bool pad_invert_y_ = false;
    bool pad_rumble_ = true;

    // Joystick axis thresholds: below the first is left/up, at or above the second right/down.
    static constexpr DWORD axis_low = 0x3FFF;
    static constexpr DWORD axis_high = 0xBFFD;
    // A motion value of 1 turns the view 90 degrees (in the game play).
    static constexpr float degrees_per_motion = 90.0f;
    // The pad's left stick walks from half way out.
    static constexpr int pad_stick_half = 16384;

private:
    bool scan_all_keys_ = false;
    bool scan_fresh_ = false;
    std::bitset<256> keys_down_;
    std::bitset<256> keys_down_before_;
    DWORD joystick_buttons_ = 0;
    DWORD joystick_buttons_before_ = 0;
    DWORD pad_buttons_ = 0;
    DWORD pad_buttons_before_ = 0;
    DWORD pad_removals_ = 0;
    bool pad_pulled_out_ = false;
    bool pad_shoulders_turn_wheel_ = false;

    void shift_histories();
    void scan_keys();
    void read_keys();
    void read_cursor();
    void read_mouse_motion();
    void read_joystick();
    void read_pad();
    // Sets a, b, x, y, l, r (and a and b for the focus) from a device's held buttons and the binding masks.
    using BoundMasks = std::array<std::uint32_t, 6>;
    void set_bound_buttons(DWORD held, const BoundMasks& masks);
};
