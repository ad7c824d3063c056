#pragma once

// Internal to the platform layer: the SDL side of our Win32 stand-in. The
// window records, the message queue, the translation of SDL events into
// window messages and the real mouse motion that DirectInput reads.

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/win32.h"

// The record behind a window handle.
namespace platform::sdl {

// Where the device shows its back buffer in the window, in the window's own
// coordinates. A full-screen window covers a display of any size and shows
// the picture scaled into it; the game's client coordinates stay the back
// buffer's, as after Direct3D's change of the display mode.
struct ShownPicture {
    int width = 0, height = 0;   // the back buffer; 0: the window shows it as it is
    int x = 0, y = 0;            // the picture's place and size in the window
    int shown_width = 0, shown_height = 0;
};

// A point in the window to the back buffer's coordinates, and back: the
// pixel that shows it. A point of the back buffer comes back to itself
// where the picture is shown at its size or larger.
POINT window_to_client(const ShownPicture& picture, POINT point);
POINT client_to_window(const ShownPicture& picture, POINT point);

}  // namespace platform::sdl

struct HWND__ {
    SDL_Window* sdl = nullptr;
    platform::sdl::ShownPicture shown_picture;
    WNDPROC procedure = nullptr;
    DWORD style = 0;
    bool destroyed = false;
    bool track_leave = false;   // a TME_LEAVE request is pending
    bool mouse_inside = false;
    bool foreground = false;    // the active application's window
    unsigned focus_losses = 0;  // how often it went to the background
};

namespace platform::sdl {

// Starts SDL's video, event and joystick parts once. False (with a message on
// standard error) when there is no display to open a window on.
bool ensure_video();
// Starts SDL's game-controller part (and with it the joystick and event
// parts) once; false when it cannot be had, which only means no pads.
bool ensure_pads();
// Takes a pad's event from the event pump (plugged in, pulled out, used);
// false for any other event.
bool handle_pad_event(const SDL_Event& event);

// The one game window (null before it is created). The graphics layer draws into it.
HWND main_window();
SDL_Window* sdl_window(HWND window);
HWND window_from_id(Uint32 window_id);
// The device tells where it shows its picture, in the drawable's pixels.
void set_shown_picture(HWND window, int width, int height, int x, int y, int shown_width, int shown_height);
void register_window(HWND window);

// Records that the window came to the foreground or left it, and tells the
// window (WM_ACTIVATEAPP). Foreground devices such as the mouse follow it.
void set_foreground(HWND window, bool foreground);

// The message queue.
void post(HWND window, UINT message, WPARAM w, LPARAM l);
bool pop(MSG& out);
// Moves waiting SDL events into the queue as window messages.
void pump_events();
// Posts WM_CLOSE to the game window once a close signal has come.
void post_asked_close();

// Relative motion and wheel notches of the real mouse since the last take.
struct MouseMotion {
    int dx = 0;
    int dy = 0;
    int wheel = 0;
};
MouseMotion take_mouse_motion();

// Virtual-key codes to and from SDL keys. The code a key's messages carry is
// also the code that polls it, so every key a binding can name is read.
int virtual_key_from_sdl(SDL_Keycode key);
// The SDL keys that answer for a virtual-key code (none when SDL has no such key).
std::vector<SDL_Keycode> sdl_keys_of_virtual_key(int virtual_key);
// The SDL mouse-button mask of a mouse button's virtual-key code, 0 for other codes.
Uint32 sdl_button_mask_of_virtual_key(int virtual_key);
bool is_real_key_down(int virtual_key);

// Cursor shape and display counter applied to SDL.
void apply_cursor_visibility();

}  // namespace platform::sdl
