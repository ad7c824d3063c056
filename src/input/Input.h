#pragma once

#include <bitset>
#include <cstdint>

#include "platform/mmsystem.h"

class DirectInput;
namespace game {
class Config;
}

// The eleven logical buttons and the mouse values, polled once a frame.
// Each button is a history word: bit 0 = down now, bit 1 = down last frame.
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
    std::uint32_t escape_ = 0;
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

    // Joystick axis thresholds: below the first is left/up, at or above the second right/down.
    static constexpr DWORD axis_low = 0x3FFF;
    static constexpr DWORD axis_high = 0xBFFD;

private:
    bool scan_all_keys_ = false;
    bool scan_fresh_ = false;
    std::bitset<256> keys_down_;
    std::bitset<256> keys_down_before_;
    DWORD joystick_buttons_ = 0;
    DWORD joystick_buttons_before_ = 0;

    void shift_histories();
    void scan_keys();
    void read_keys();
    void read_cursor();
    void read_mouse_motion();
    void read_joystick();
};
