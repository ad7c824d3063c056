#pragma once

// Our stand-in's own interface for game pads, in the style of the Windows
// input calls. The Windows joystick functions offer no pad of the standard
// layout, so this small set of calls does: four face buttons (A below, B
// right, X left, Y above), a d-pad, two sticks that also click, two shoulder
// buttons, two triggers, Back, Guide and Start, as the pad's mapping data
// place them. Pads may be plugged in and pulled out at any time; the calls
// answer for the pad that last gave input (after it is pulled out, the pad
// plugged in last). A joystick without such a mapping is no pad: the
// joystick functions of mmsystem.h read it.

#include "platform/win32.h"

constexpr DWORD ERROR_SUCCESS = 0;
constexpr DWORD ERROR_NOT_SUPPORTED = 50;
constexpr DWORD ERROR_INVALID_PARAMETER = 87;
constexpr DWORD ERROR_DEVICE_NOT_CONNECTED = 1167;

// The buttons of the standard layout, as bit numbers of GAMEPAD_STATE::dwButtons.
enum GAMEPAD_BUTTON : DWORD {
    GAMEPAD_BUTTON_A,
    GAMEPAD_BUTTON_B,
    GAMEPAD_BUTTON_X,
    GAMEPAD_BUTTON_Y,
    GAMEPAD_BUTTON_BACK,
    GAMEPAD_BUTTON_GUIDE,
    GAMEPAD_BUTTON_START,
    GAMEPAD_BUTTON_LEFT_STICK,
    GAMEPAD_BUTTON_RIGHT_STICK,
    GAMEPAD_BUTTON_LEFT_SHOULDER,
    GAMEPAD_BUTTON_RIGHT_SHOULDER,
    GAMEPAD_BUTTON_DPAD_UP,
    GAMEPAD_BUTTON_DPAD_DOWN,
    GAMEPAD_BUTTON_DPAD_LEFT,
    GAMEPAD_BUTTON_DPAD_RIGHT,
    GAMEPAD_BUTTON_MISC,
    GAMEPAD_BUTTON_PADDLE_1,
    GAMEPAD_BUTTON_PADDLE_2,
    GAMEPAD_BUTTON_PADDLE_3,
    GAMEPAD_BUTTON_PADDLE_4,
    GAMEPAD_BUTTON_TOUCHPAD,
    // The triggers count as held from half way down.
    GAMEPAD_BUTTON_LEFT_TRIGGER,
    GAMEPAD_BUTTON_RIGHT_TRIGGER,
    GAMEPAD_BUTTON_COUNT
};

// Which printing the face buttons carry.
enum GAMEPAD_FAMILY : DWORD {
    GAMEPAD_FAMILY_STANDARD,  // A, B, X, Y
    GAMEPAD_FAMILY_PS3,       // cross, circle, square, triangle; Select and Start
    GAMEPAD_FAMILY_PS4,       // the same; Share and Options
    GAMEPAD_FAMILY_PS5,       // the same; Create and Options
};

struct GAMEPAD_STATE {
    DWORD dwButtons;      // bit GAMEPAD_BUTTON_… set while held
    SHORT sLeftX;         // the sticks: -32768 … 32767, right and down positive
    SHORT sLeftY;
    SHORT sRightX;
    SHORT sRightY;
    SHORT sLeftTrigger;   // 0 … 32767
    SHORT sRightTrigger;
};

constexpr DWORD GAMEPAD_CAPS_RUMBLE = 0x00000001;

struct GAMEPAD_INFO {
    DWORD dwFamily;       // GAMEPAD_FAMILY_…
    DWORD dwCaps;         // GAMEPAD_CAPS_…
    CHAR szName[128];     // the pad's own name
};

// The pad in use. ERROR_DEVICE_NOT_CONNECTED when no pad is plugged in.
DWORD WINAPI GamepadGetState(GAMEPAD_STATE* state);
DWORD WINAPI GamepadGetInfo(GAMEPAD_INFO* info);
// Runs the pad's motors (0 … 65535 for the heavy and the light one) for a
// while. ERROR_NOT_SUPPORTED when the pad has none.
DWORD WINAPI GamepadSetRumble(WORD heavy, WORD light, DWORD milliseconds);
// How many pads have been pulled out since the game started.
DWORD WINAPI GamepadGetRemovalCount();
// The mapping data's name of a button ("a", "leftshoulder", "lefttrigger"), or null.
LPCSTR WINAPI GamepadGetButtonName(DWORD button);
