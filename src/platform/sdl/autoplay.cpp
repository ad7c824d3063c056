// The harness's side of the platform: the virtual clock, the scripted input
// and the call before each frame.

#include "platform/autoplay.h"

#include <array>
#include <chrono>
#include <cmath>

#include "platform/sdl/host.h"
#include "platform/sdl/scripted_input.h"

namespace {

platform::autoplay::Driver* driver = nullptr;
// The virtual clock runs in microseconds so that a 144 Hz display's blanks
// fall where they would; the millisecond clock is read from it.
std::int64_t virtual_now_us = std::int64_t{platform::autoplay::virtual_clock_start_ms} * 1000;
int display_hertz = 0;
bool real_work_time = false;
std::int64_t last_real_us = 0;

std::int64_t real_microseconds() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// With real work time on, the real time since the last reading joins the virtual clock.
void take_real_work_time() {
    if (!real_work_time) return;
    const std::int64_t now = real_microseconds();
    virtual_now_us += now - last_real_us;
    last_real_us = now;
}
DWORD last_frame_call = 0;
bool called_before = false;
// The driver was called and the game has not yet found the queue empty (and
// so run the frame): a second frame due at once waits for that, so that the
// keys the first call posted reach the frame they were meant for.
bool frame_awaited = false;

std::array<bool, 256> keys{};
POINT cursor{0, 0};
// A glide of the pointer: from where, to where, and when it starts and ends.
struct CursorGlide {
    bool on = false;
    POINT from{0, 0};
    POINT to{0, 0};
    std::int64_t start_us = 0;
    std::int64_t end_us = 0;
} glide;
int motion_x = 0;
int motion_y = 0;
int wheel = 0;

platform::BackBufferReader back_buffer_reader = nullptr;
bool presented_pictures_are_kept = false;

}  // namespace

namespace platform::autoplay {

void enable(Driver* new_driver) { driver = new_driver; }
bool enabled() { return driver != nullptr; }
DWORD now() {
    take_real_work_time();
    return static_cast<DWORD>(virtual_now_us / 1000);
}
std::int64_t now_microseconds() {
    take_real_work_time();
    return virtual_now_us;
}

void set_real_work_time(bool on) {
    take_real_work_time();
    real_work_time = on;
    last_real_us = real_microseconds();
}

void set_display_refresh_rate(int hertz) { display_hertz = hertz > 0 ? hertz : 0; }
int display_refresh_rate() { return display_hertz; }

void wait_for_vertical_blank() {
    if (display_hertz <= 0) return;
    // Blank k comes at k / hertz seconds; the next one strictly after now.
    const std::int64_t blank = virtual_now_us * display_hertz / 1000000 + 1;
    virtual_now_us = (blank * 1000000 + display_hertz - 1) / display_hertz;
}

void set_key(int virtual_key, bool down) {
    if (virtual_key <= 0 || virtual_key >= 256 || keys[virtual_key] == down) return;
    keys[virtual_key] = down;
    bool mouse_button = virtual_key == VK_LBUTTON || virtual_key == VK_RBUTTON || virtual_key == VK_MBUTTON;
    if (HWND window = sdl::main_window(); window && !mouse_button) {
        sdl::post(window, down ? WM_KEYDOWN : WM_KEYUP, static_cast<WPARAM>(virtual_key), 1);
    }
}

void move_mouse(int dx, int dy) {
    motion_x += dx;
    motion_y += dy;
}

void set_cursor(int client_x, int client_y) {
    glide.on = false;
    cursor = POINT{client_x, client_y};
}

void glide_cursor(int client_x, int client_y, std::int64_t microseconds) {
    const POINT from = scripted::cursor_client();
    const std::int64_t now = now_microseconds();
    glide = CursorGlide{microseconds > 0, from, POINT{client_x, client_y}, now, now + microseconds};
    if (!glide.on) cursor = glide.to;
}

void post_wheel(int notches) {
    HWND window = sdl::main_window();
    wheel += notches;
    int count = notches < 0 ? -notches : notches;
    for (int i = 0; window && i < count; ++i) {
        int delta = notches > 0 ? WHEEL_DELTA : -WHEEL_DELTA;
        sdl::post(window, WM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<WORD>(delta)) << 16, 0);
    }
}

void set_focus(bool focused) {
    if (HWND window = sdl::main_window(); window && window->foreground != focused) sdl::set_foreground(window, focused);
}

void close_window() {
    if (HWND window = sdl::main_window()) sdl::post(window, WM_CLOSE, 0, 0);
}

}  // namespace platform::autoplay

namespace platform::scripted {

bool is_key_down(int virtual_key) { return virtual_key > 0 && virtual_key < 256 && keys[virtual_key]; }

POINT cursor_client() {
    if (glide.on) {
        const std::int64_t now = autoplay::now_microseconds();
        if (now >= glide.end_us) {
            cursor = glide.to;
            glide.on = false;
        } else {
            const double done = static_cast<double>(now - glide.start_us) / static_cast<double>(glide.end_us - glide.start_us);
            cursor = POINT{glide.from.x + static_cast<LONG>(std::lround((glide.to.x - glide.from.x) * done)),
                           glide.from.y + static_cast<LONG>(std::lround((glide.to.y - glide.from.y) * done))};
        }
    }
    return cursor;
}

void take_mouse_motion(int& dx, int& dy, int& notches) {
    dx = motion_x;
    dy = motion_y;
    notches = wheel;
    motion_x = motion_y = wheel = 0;
}

void advance_clock(DWORD milliseconds) { virtual_now_us += std::int64_t{milliseconds} * 1000; }

// The message loop polls here whenever it looks for messages. A frame runs
// every 15 virtual milliseconds, right after the poll that finds the queue
// empty, so the driver is called once per frame interval, before the frame.
void on_idle() {
    if (!driver || frame_awaited) return;
    const DWORD virtual_now = autoplay::now();
    if (called_before && virtual_now - last_frame_call < autoplay::frame_interval_ms) return;
    // Frames keep their 15 ms grid also when presenting moves the clock in
    // other steps (a display's vertical blanks, after which two frames may be
    // due at once): the harness is called once before each of them. A clock
    // far ahead (a long sleep) starts the grid anew.
    // With real work time the clock moves by the game's own work, never two
    // frames' worth between two of them: each call then starts the grid anew.
    if (called_before && !real_work_time && virtual_now - last_frame_call <= 5 * autoplay::frame_interval_ms) {
        last_frame_call += autoplay::frame_interval_ms;
    } else {
        last_frame_call = virtual_now;
    }
    called_before = true;
    frame_awaited = true;
    driver->before_frame();
}

void on_queue_empty() { frame_awaited = false; }

}  // namespace platform::scripted

namespace platform {

void set_back_buffer_reader(BackBufferReader reader) { back_buffer_reader = reader; }

bool read_back_buffer(Picture& out) { return back_buffer_reader && back_buffer_reader(out); }

void keep_presented_pictures(bool keep) { presented_pictures_are_kept = keep; }

bool presented_pictures_kept() { return presented_pictures_are_kept; }

}  // namespace platform
