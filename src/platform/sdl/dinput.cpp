// The DirectInput 8 system mouse: relative motion since the previous read.

#include "platform/dinput.h"

#include <cstring>

#include "platform/autoplay.h"
#include "platform/ref_counted.h"
#include "platform/sdl/host.h"
#include "platform/sdl/scripted_input.h"

// The interface and device identifiers that DirectInput8Create and CreateDevice compare the
// caller's GUIDs against with ==.
const GUID IID_IDirectInput8A = {0xBF798030, 0x483A, 0x4DA2, {0xAA, 0x99, 0x5D, 0x64, 0xED, 0x36, 0x97, 0x00}};
const GUID GUID_SysMouse = {0x6F1D2B60, 0xD5A0, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
// SetDataFormat checks only dwDataSize, which here equals sizeof(DIMOUSESTATE).
const DIDATAFORMAT c_dfDIMouse = {24, 16, 2, sizeof(DIMOUSESTATE), 7, nullptr};

namespace {

// The device CreateDevice hands out. SetDataFormat must come before Acquire, and Acquire before
// GetDeviceState. Each successful read takes and resets the motion gathered by the scripted input
// or by the SDL host, so it reports only the motion since the previous read.
class Mouse final : public platform::RefCounted<IDirectInputDevice8A> {
public:
    HRESULT SetDataFormat(const DIDATAFORMAT* format) override {
        if (!format || format->dwDataSize != sizeof(DIMOUSESTATE)) return DIERR_INVALIDPARAM;
        format_set_ = true;
        return DI_OK;
    }
    HRESULT SetCooperativeLevel(HWND window, DWORD flags) override {
        if (!window) return DIERR_INVALIDPARAM;
        // Exactly one of the two sharing flags must be given: both or neither gives
        // DIERR_INVALIDPARAM.
        bool exclusive = (flags & DISCL_EXCLUSIVE) != 0, shared = (flags & DISCL_NONEXCLUSIVE) != 0;
        if (exclusive == shared) return DIERR_INVALIDPARAM;
        window_ = window;
        foreground_only_ = (flags & DISCL_FOREGROUND) != 0;
        return DI_OK;
    }
    HRESULT SetProperty(DIPROPERTY_ID property, const DIPROPHEADER* header) override {
        if (!header) return DIERR_INVALIDPARAM;
        if (property == DIPROP_AXISMODE) {
            // Only relative motion is offered.
            auto* value = reinterpret_cast<const DIPROPDWORD*>(header);
            return value->dwData == DIPROPAXISMODE_REL ? DI_OK : DIERR_UNSUPPORTED;
        }
        // Every other property is accepted and ignored.
        return DI_OK;
    }
    HRESULT Acquire() override {
        if (!format_set_) return DIERR_INVALIDPARAM;
        // A foreground acquisition that has lost its window is dropped here, so the branch below
        // acquires afresh, discards old motion and reads the loss count again.
        if (lost_foreground()) acquired_ = false;
        // A foreground device is only had while its window is in front.
        if (foreground_only_ && !window_->foreground) return DIERR_OTHERAPPHASPRIO;
        if (!acquired_) {
            acquired_ = true;
            // The loss count at acquisition lets lost_foreground catch a loss between two reads:
            // with 2 at acquire, a window that leaves and comes back has 3, and the next read
            // fails.
            focus_losses_at_acquire_ = window_ ? window_->focus_losses : 0;
            // Motion from before the acquisition (also all motion while the
            // window was in the background) is not reported.
            discard_motion();
        }
        return DI_OK;
    }
    HRESULT Unacquire() override {
        if (!acquired_) return DI_NOTATTACHED;
        acquired_ = false;
        return DI_OK;
    }
    HRESULT GetDeviceState(DWORD size, void* data) override {
        if (!data || size != sizeof(DIMOUSESTATE)) return DIERR_INVALIDPARAM;
        if (!acquired_) return DIERR_NOTACQUIRED;
        // After DIERR_INPUTLOST the game must call Acquire again, which discards the motion
        // gathered in the meantime.
        if (lost_foreground()) {
            acquired_ = false;
            return DIERR_INPUTLOST;
        }
        DIMOUSESTATE state{};
        int dx = 0, dy = 0, wheel = 0;
        // Motion comes from exactly one source, chosen by whether the harness drives the game.
        if (platform::autoplay::enabled()) {
            platform::scripted::take_mouse_motion(dx, dy, wheel);
        } else {
            platform::sdl::MouseMotion motion = platform::sdl::take_mouse_motion();
            dx = motion.dx;
            dy = motion.dy;
            wheel = motion.wheel;
        }
        state.lX = dx;
        state.lY = dy;
        // Notches become wheel units: two notches up give 2 × WHEEL_DELTA, one down gives
        // -WHEEL_DELTA.
        state.lZ = wheel * WHEEL_DELTA;
        const int buttons[4] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON, 0};
        // Only left, right and middle are read, from the high bit of GetAsyncKeyState; the fourth
        // button byte stays 0.
        for (int i = 0; i < 3; ++i) {
            state.rgbButtons[i] = (GetAsyncKeyState(buttons[i]) & 0x8000) ? 0x80 : 0;
        }
        std::memcpy(data, &state, sizeof state);
        return DI_OK;
    }

private:
    // Drains only the source in use, the same one GetDeviceState reads.
    static void discard_motion() {
        int dx = 0, dy = 0, wheel = 0;
        if (platform::autoplay::enabled()) {
            platform::scripted::take_mouse_motion(dx, dy, wheel);
        } else {
            platform::sdl::take_mouse_motion();
        }
    }

    // A foreground device is lost when its window leaves the front, even if
    // it is back by the time anybody asks.
    bool lost_foreground() const {
        if (!foreground_only_ || !acquired_ || !window_) return false;
        return !window_->foreground || window_->focus_losses != focus_losses_at_acquire_;
    }

    bool format_set_ = false;
    bool acquired_ = false;
    HWND window_ = nullptr;
    bool foreground_only_ = false;
    unsigned focus_losses_at_acquire_ = 0;
};

class DirectInputObject final : public platform::RefCounted<IDirectInput8A> {
public:
    // Only the system mouse exists. Each call creates a new Mouse holding one reference, which the
    // caller owns.
    HRESULT CreateDevice(REFGUID device, IDirectInputDevice8A** out, void* outer) override {
        if (!out) return DIERR_INVALIDPARAM;
        *out = nullptr;
        if (outer) return DIERR_NOINTERFACE;
        if (!(device == GUID_SysMouse)) return DIERR_DEVICENOTREG;
        *out = new Mouse;
        return DI_OK;
    }

};

}  // namespace

// The version must equal DIRECTINPUT_VERSION exactly; older and newer versions get different
// errors. *out is cleared first, so a caller sees null on every failure.
HRESULT WINAPI DirectInput8Create(HINSTANCE, DWORD version, REFIID interface_id, void** out, void* outer) {
    if (!out) return DIERR_INVALIDPARAM;
    *out = nullptr;
    if (version < DIRECTINPUT_VERSION) return DIERR_OLDDIRECTINPUTVERSION;
    if (version > DIRECTINPUT_VERSION) return DIERR_BETADIRECTINPUTVERSION;
    if (!(interface_id == IID_IDirectInput8A)) return DIERR_NOINTERFACE;
    if (outer) return DIERR_NOINTERFACE;
    *out = static_cast<IDirectInput8A*>(new DirectInputObject);
    return DI_OK;
}
