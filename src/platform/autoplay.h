#pragma once

// The seam the autoplay harness drives the real game through. Once enabled,
// time is virtual (it moves only when the game sleeps, so every frame is
// exactly 15 ms apart and nothing really waits), input comes from the script
// instead of the devices, message boxes go to standard error, and the
// single-instance lock is kept per working folder so several harness runs can
// share a machine.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32.h"

namespace platform::autoplay {

constexpr DWORD frame_interval_ms = 15;
constexpr DWORD virtual_clock_start_ms = 1000;

class Driver {
public:
    virtual ~Driver() = default;
    // Called once before every frame the game runs, while the message loop is
    // idle; messages posted here are handled before that frame.
    virtual void before_frame() = 0;
};

void enable(Driver* driver);
bool enabled();

// Virtual clock in milliseconds, and finer, in microseconds.
DWORD now();
std::int64_t now_microseconds();

// The display the harness stands in for: 0 (the default) is one whose driver
// offers no swap control, so vertical sync is never offered and presenting
// never waits; a refresh rate in Hz is a display whose every vertical blank
// comes at a whole multiple of its interval on the virtual clock, up to which a
// present that waits for it moves the clock.
void set_display_refresh_rate(int hertz);
int display_refresh_rate();
// Moves the virtual clock to the next vertical blank of the display stood in for.
void wait_for_vertical_blank();
// While on, the time the game really spends working also passes on the
// virtual clock (sleeps still take none), so that what follows how long
// frames take — the Auto render scale — sees the machine's real pace.
void set_real_work_time(bool on);

// Scripted input. Keys and mouse buttons by virtual-key code (1 left, 2 right, 4 middle).
void set_key(int virtual_key, bool down);
void move_mouse(int dx, int dy);
void set_cursor(int client_x, int client_y);
// The pointer glides evenly from where it is to client pixel (x, y) over the
// next `microseconds` of the virtual clock, as a hand moves a mouse between
// the game's readings of it; set_cursor (the game's own moves too) stops it.
void glide_cursor(int client_x, int client_y, std::int64_t microseconds);
void post_wheel(int notches);
// Another application takes the focus (false) or gives it back (true).
void set_focus(bool focused);
void close_window();

// Virtual game pads and joysticks (SDL's virtual joysticks), plugged in and
// pulled out by the harness and the tests as a player would. They are
// numbered from 1 in the order they were plugged in; a pad has the standard
// layout (with the mapping data SDL makes for it), a PlayStation pad the same
// under that family's name, and a joystick no mapping at all. Calls that
// cannot be done return why ("" when done).
enum class VirtualPadKind { standard, playstation, joystick };
std::string attach_pad(VirtualPadKind kind, bool rumble, int& number);
std::string detach_pad(int number);
// A pad's button by the mapping data's name ("a", "dpup", "lefttrigger"), a
// joystick's by its number from 1.
std::string set_pad_button(int number, const std::string& button, bool down);
// A pad's axis by the mapping data's name ("leftx", "righttrigger"), a
// joystick's as x, y or z; -32768 to 32767.
std::string set_pad_axis(int number, const std::string& axis, int value);
// How often the game has run the pad's motors.
int pad_rumbles(int number);
// The most recently plugged-in virtual pad still plugged in, or 0.
int last_pad();

}  // namespace platform::autoplay

namespace platform {

// The picture last presented, top row first, 8-bit RGBA.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// The graphics layer registers how to read the presented back buffer.
using BackBufferReader = bool (*)(Picture& out);
void set_back_buffer_reader(BackBufferReader reader);
bool read_back_buffer(Picture& out);
// Whether each presented picture is kept to be read: a back buffer drawn
// straight into the window is gone once shown, so the graphics layer copies
// it first while this is on (the harness, when its script takes shots, and
// tests that read pictures). Off by default: the copy costs a frame time.
void keep_presented_pictures(bool keep);
bool presented_pictures_kept();

// Whether someone could click a dialog: a display exists and no harness runs.
bool can_show_dialogs();

}  // namespace platform
