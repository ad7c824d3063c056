/*
 * Wraps the DirectInput mouse. The constructor creates the interface and the system mouse, then
 * sets the standard mouse format, non-exclusive foreground access and relative axes. Each update
 * re-acquires the device and copies its state, and the destructor releases the mouse before the
 * interface.
 */
#include "input/DirectInput.h"

#include "base/Exception.h"

namespace {

// Turns any failing HRESULT into a common::exception that carries the HRESULT and the number
// passed.
void check(HRESULT hr, int line) {
    if (FAILED(hr)) throw common::exception<long>("DirectInput", line, hr);
}

}  // namespace

DirectInput::DirectInput(HINSTANCE instance, HWND window) {
    void* object = nullptr;
    check(DirectInput8Create(instance, DIRECTINPUT_VERSION, IID_IDirectInput8A, &object, nullptr), 14);
    direct_input_ = static_cast<IDirectInput8A*>(object);
    check(direct_input_->CreateDevice(GUID_SysMouse, &mouse_, nullptr), 17);
    check(mouse_->SetDataFormat(&c_dfDIMouse), 18);
    check(mouse_->SetCooperativeLevel(window, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND), 19);

    DIPROPDWORD axis_mode{};
    axis_mode.diph.dwSize = sizeof axis_mode;
    axis_mode.diph.dwHeaderSize = sizeof axis_mode.diph;
    axis_mode.diph.dwObj = 0;
    axis_mode.diph.dwHow = DIPH_DEVICE;
    axis_mode.dwData = DIPROPAXISMODE_REL;
    check(mouse_->SetProperty(DIPROP_AXISMODE, &axis_mode.diph), 26);

    mouse_->Acquire();
}

DirectInput::~DirectInput() {
    if (mouse_) {
        mouse_->Unacquire();
        mouse_->Release();
    }
    if (direct_input_) direct_input_->Release();
}

void DirectInput::update() {
    mouse_->Acquire();
    mouse_->GetDeviceState(sizeof mouse_state_, &mouse_state_);
}
