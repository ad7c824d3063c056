#pragma once

#include "platform/dinput.h"

// The DirectInput mouse in relative mode; read once per frame while the game is active.
class DirectInput {
public:
    DirectInput(HINSTANCE instance, HWND window);
    ~DirectInput();

    DirectInput(const DirectInput&) = delete;
    DirectInput& operator=(const DirectInput&) = delete;

    // Re-acquires the mouse and reads its state; on failure the last state stays.
    void update();
    const DIMOUSESTATE& get_mouse_state() const { return mouse_state_; }

    IDirectInput8A* direct_input_ = nullptr;
    IDirectInputDevice8A* mouse_ = nullptr;
    DIMOUSESTATE mouse_state_{};
};
