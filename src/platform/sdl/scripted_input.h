#pragma once

// Internal to the platform layer: the input the autoplay harness scripts, read
// in place of the devices while the harness runs.

#include "platform/win32.h"

namespace platform::scripted {

bool is_key_down(int virtual_key);
POINT cursor_client();
// Relative motion and wheel notches scripted since the last take.
void take_mouse_motion(int& dx, int& dy, int& wheel);
// Sleeping moves the virtual clock instead of waiting.
void advance_clock(DWORD milliseconds);
// Called by the message loop's idle poll; runs the harness before each frame.
void on_idle();
// Called when that poll found no message: the game's frame comes next.
void on_queue_empty();

}  // namespace platform::scripted
