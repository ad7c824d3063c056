// Game pads on SDL's game-controller interface: its standard layout, its
// mapping data and the SDL_GAMECONTROLLERCONFIG variable for unusual pads.
// Pads are opened when SDL says one was plugged in and let go when it was
// pulled out (the message loop's event pump hands those events over); their
// buttons and sticks are read straight from SDL's state.

#include "platform/gamepad.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/autoplay.h"
#include "platform/sdl/host.h"

namespace {

// Our buttons are SDL's, in SDL's order, and then the triggers.
constexpr bool same(GAMEPAD_BUTTON ours, SDL_GameControllerButton sdl) { return static_cast<int>(ours) == sdl; }
static_assert(same(GAMEPAD_BUTTON_A, SDL_CONTROLLER_BUTTON_A));
static_assert(same(GAMEPAD_BUTTON_DPAD_RIGHT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT));
static_assert(same(GAMEPAD_BUTTON_TOUCHPAD, SDL_CONTROLLER_BUTTON_TOUCHPAD));
static_assert(same(GAMEPAD_BUTTON_LEFT_TRIGGER, SDL_CONTROLLER_BUTTON_MAX));

// A trigger counts as a held button from half way down.
constexpr Sint16 trigger_held = 16384;
// A stick pushed this far (or a button) makes its pad the one in use.
constexpr int stick_in_use = 16384;

struct OpenPad {
    SDL_GameController* controller;
    SDL_JoystickID id;
};

// In the order they were plugged in.
std::vector<OpenPad> pads;
SDL_JoystickID in_use = -1;
DWORD removals = 0;

OpenPad* find_pad(SDL_JoystickID id) {
    for (OpenPad& pad : pads) {
        if (pad.id == id) return &pad;
    }
    return nullptr;
}

// Under the harness only its own virtual pads count: a pad lying on the
// desk must not play along.
bool accepts(int device_index) {
    return !platform::autoplay::enabled() || SDL_JoystickIsVirtual(device_index);
}

void open_pad(int device_index) {
    if (!accepts(device_index)) return;
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device_index);
    if (id < 0 || find_pad(id)) return;
    SDL_GameController* controller = SDL_GameControllerOpen(device_index);
    if (!controller) {
        std::fprintf(stderr, "pinwheel: a game pad was plugged in but cannot be read (%s)\n", SDL_GetError());
        return;
    }
    pads.push_back(OpenPad{controller, id});
    // A pad just plugged in is the one the player means to use.
    in_use = id;
}

void close_pad(SDL_JoystickID id) {
    for (auto pad = pads.begin(); pad != pads.end(); ++pad) {
        if (pad->id != id) continue;
        SDL_GameControllerClose(pad->controller);
        pads.erase(pad);
        ++removals;
        if (in_use == id) in_use = pads.empty() ? -1 : pads.back().id;
        return;
    }
}

// The pad in use, or null. A pad SDL no longer has is let go here too, in
// case its event has not come yet.
OpenPad* current_pad() {
    OpenPad* pad = find_pad(in_use);
    if (pad && !SDL_GameControllerGetAttached(pad->controller)) {
        close_pad(pad->id);
        pad = find_pad(in_use);
    }
    return pad;
}

DWORD family_of(SDL_GameController* controller) {
    switch (SDL_GameControllerGetType(controller)) {
    case SDL_CONTROLLER_TYPE_PS3: return GAMEPAD_FAMILY_PS3;
    case SDL_CONTROLLER_TYPE_PS4: return GAMEPAD_FAMILY_PS4;
    case SDL_CONTROLLER_TYPE_PS5: return GAMEPAD_FAMILY_PS5;
    default: return GAMEPAD_FAMILY_STANDARD;
    }
}

}  // namespace

namespace platform::sdl {

bool ensure_pads() {
    static int state = 0;  // 0 untried, 1 running, -1 failed
    if (state == 0) {
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        // The harness's window may never have the focus of the virtual display.
        if (autoplay::enabled()) SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
            // Only means no pads and no joystick.
            std::fprintf(stderr, "pinwheel: game pads and joysticks cannot be read (%s)\n", SDL_GetError());
            state = -1;
        } else {
            state = 1;
        }
    }
    return state == 1;
}

bool handle_pad_event(const SDL_Event& event) {
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
        open_pad(event.cdevice.which);
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        close_pad(event.cdevice.which);
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
        if (find_pad(event.cbutton.which)) in_use = event.cbutton.which;
        return true;
    case SDL_CONTROLLERAXISMOTION:
        if (std::abs(static_cast<int>(event.caxis.value)) >= stick_in_use && find_pad(event.caxis.which)) {
            in_use = event.caxis.which;
        }
        return true;
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERDEVICEREMAPPED:
    case SDL_CONTROLLERTOUCHPADDOWN:
    case SDL_CONTROLLERTOUCHPADMOTION:
    case SDL_CONTROLLERTOUCHPADUP:
    case SDL_CONTROLLERSENSORUPDATE:
        return true;
    default:
        return false;
    }
}

}  // namespace platform::sdl

DWORD WINAPI GamepadGetState(GAMEPAD_STATE* state) {
    if (!state) return ERROR_INVALID_PARAMETER;
    *state = GAMEPAD_STATE{};
    if (!platform::sdl::ensure_pads()) return ERROR_DEVICE_NOT_CONNECTED;
    const OpenPad* pad = current_pad();
    if (!pad) return ERROR_DEVICE_NOT_CONNECTED;
    SDL_GameController* controller = pad->controller;
    for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button) {
        if (SDL_GameControllerGetButton(controller, static_cast<SDL_GameControllerButton>(button))) {
            state->dwButtons |= 1u << button;
        }
    }
    state->sLeftX = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTX);
    state->sLeftY = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTY);
    state->sRightX = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_RIGHTX);
    state->sRightY = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_RIGHTY);
    state->sLeftTrigger = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_TRIGGERLEFT);
    state->sRightTrigger = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
    if (state->sLeftTrigger >= trigger_held) state->dwButtons |= 1u << GAMEPAD_BUTTON_LEFT_TRIGGER;
    if (state->sRightTrigger >= trigger_held) state->dwButtons |= 1u << GAMEPAD_BUTTON_RIGHT_TRIGGER;
    return ERROR_SUCCESS;
}

DWORD WINAPI GamepadGetInfo(GAMEPAD_INFO* info) {
    if (!info) return ERROR_INVALID_PARAMETER;
    *info = GAMEPAD_INFO{};
    if (!platform::sdl::ensure_pads()) return ERROR_DEVICE_NOT_CONNECTED;
    const OpenPad* pad = current_pad();
    if (!pad) return ERROR_DEVICE_NOT_CONNECTED;
    info->dwFamily = family_of(pad->controller);
    if (SDL_GameControllerHasRumble(pad->controller)) info->dwCaps |= GAMEPAD_CAPS_RUMBLE;
    const char* name = SDL_GameControllerName(pad->controller);
    std::snprintf(info->szName, sizeof info->szName, "%s", name ? name : "");
    return ERROR_SUCCESS;
}

DWORD WINAPI GamepadSetRumble(WORD heavy, WORD light, DWORD milliseconds) {
    if (!platform::sdl::ensure_pads()) return ERROR_DEVICE_NOT_CONNECTED;
    const OpenPad* pad = current_pad();
    if (!pad) return ERROR_DEVICE_NOT_CONNECTED;
    if (!SDL_GameControllerHasRumble(pad->controller)) return ERROR_NOT_SUPPORTED;
    return SDL_GameControllerRumble(pad->controller, heavy, light, milliseconds) == 0 ? ERROR_SUCCESS
                                                                                      : ERROR_NOT_SUPPORTED;
}

DWORD WINAPI GamepadGetRemovalCount() { return removals; }

LPCSTR WINAPI GamepadGetButtonName(DWORD button) {
    if (button < SDL_CONTROLLER_BUTTON_MAX) {
        return SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(button));
    }
    if (button == GAMEPAD_BUTTON_LEFT_TRIGGER) return SDL_GameControllerGetStringForAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT);
    if (button == GAMEPAD_BUTTON_RIGHT_TRIGGER) {
        return SDL_GameControllerGetStringForAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
    }
    return nullptr;
}
