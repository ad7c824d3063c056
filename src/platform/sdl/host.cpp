/*
 * Keeps a Windows-style message queue and the list of windows, and turns SDL events into window
 * messages. pump_events drains SDL: pad events go to handle_pad_event, quit and window events
 * become close, focus, leave and resize messages, and only while the harness is off are keys, text
 * and mouse events translated. post appends and pop takes from the front, so messages come out in
 * the order they were posted, whatever their source. Real mouse motion and wheel notches are
 * summed in real_motion until take_mouse_motion empties it for the DirectInput mouse.
 */
#include "platform/sdl/host.h"

#include <cstdio>
#include <deque>
#include <vector>

#include "platform/autoplay.h"

namespace platform::sdl {
namespace {

// One queue shared by every window; messages from signals, scripted input and SDL interleave in
// posting order.
std::deque<MSG> queue;
// Windows in registration order; destroyed ones stay in the list and are skipped.
std::vector<HWND> windows;
MouseMotion real_motion;

// Key messages carry the repeat count in the low word and a "was down" flag in bit 30.
LPARAM key_lparam(const SDL_KeyboardEvent& key) {
    // The low word is a repeat count of 1, and bits 16 to 23 hold the scancode's low byte.
    LPARAM l = 1 | (static_cast<LPARAM>(key.keysym.scancode & 0xFF) << 16);
    if (key.repeat) l |= static_cast<LPARAM>(1) << 30;
    // A release sets both bits 30 and 31, the previous-state and transition bits.
    if (key.state == SDL_RELEASED) l |= static_cast<LPARAM>(3) << 30;
    return l;
}

void translate_window_event(HWND window, const SDL_WindowEvent& event, bool scripted) {
    switch (event.event) {
        case SDL_WINDOWEVENT_CLOSE:
            post(window, WM_CLOSE, 0, 0);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            // Under the harness, focus changes only through set_focus, so SDL's focus events are
            // ignored.
            if (!scripted) set_foreground(window, true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            if (!scripted) set_foreground(window, false);
            break;
        case SDL_WINDOWEVENT_ENTER:
            window->mouse_inside = true;
            break;
        case SDL_WINDOWEVENT_LEAVE:
            window->mouse_inside = false;
            // WM_MOUSELEAVE is posted once per request: track_leave is cleared until it is set
            // again.
            if (window->track_leave && !scripted) {
                window->track_leave = false;
                post(window, WM_MOUSELEAVE, 0, 0);
            }
            break;
        case SDL_WINDOWEVENT_MOVED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // A finished move or resize, as Windows reports it after the user lets go.
            post(window, WM_EXITSIZEMOVE, 0, 0);
            break;
        default:
            break;
    }
}

void translate_input_event(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            HWND window = window_from_id(event.key.windowID);
            int vk = virtual_key_from_sdl(event.key.keysym.sym);
            if (!window || vk == 0) break;
            // With Alt held, the key becomes a WM_SYS… message.
            bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
            UINT message = event.type == SDL_KEYDOWN ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN)
                                                     : (alt ? WM_SYSKEYUP : WM_KEYUP);
            post(window, message, static_cast<WPARAM>(vk), key_lparam(event.key));
            break;
        }
        case SDL_TEXTINPUT: {
            HWND window = window_from_id(event.text.windowID);
            if (!window) break;
            // Each byte is posted separately, so a multi-byte UTF-8 character gives one WM_CHAR
            // per byte.
            for (const char* c = event.text.text; *c; ++c) {
                post(window, WM_CHAR, static_cast<unsigned char>(*c), 1);
            }
            break;
        }
        case SDL_MOUSEMOTION: {
            // Motion is summed even when no window matches, so DirectInput still sees it.
            real_motion.dx += event.motion.xrel;
            real_motion.dy += event.motion.yrel;
            HWND window = window_from_id(event.motion.windowID);
            if (window) post(window, WM_MOUSEMOVE, 0, MAKELPARAM(event.motion.x, event.motion.y));
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            HWND window = window_from_id(event.button.windowID);
            if (!window) break;
            bool down = event.type == SDL_MOUSEBUTTONDOWN;
            UINT message = 0;
            if (event.button.button == SDL_BUTTON_LEFT) message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
            if (event.button.button == SDL_BUTTON_RIGHT) message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
            if (event.button.button == SDL_BUTTON_MIDDLE) message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
            if (message) post(window, message, 0, MAKELPARAM(event.button.x, event.button.y));
            break;
        }
        case SDL_MOUSEWHEEL: {
            HWND window = window_from_id(event.wheel.windowID);
            int notches = event.wheel.y;
            // Negated for flipped wheels, so positive notches always mean the same direction.
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
            real_motion.wheel += notches;
            // One message a notch, as a wheel with detents sends them.
            for (int i = 0; window && i < (notches < 0 ? -notches : notches); ++i) {
                int delta = notches > 0 ? WHEEL_DELTA : -WHEEL_DELTA;
                post(window, WM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<WORD>(delta)) << 16, 0);
            }
            break;
        }
        default:
            break;
    }
}

}  // namespace

// The outcome is remembered, so a failure is not retried. Pads are started alongside, but their
// failure does not fail video.
bool ensure_video() {
    static int state = 0;  // 0 untried, 1 running, -1 failed
    if (state == 0) {
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            std::fprintf(stderr, "pinwheel: no display to open a window on (%s)\n", SDL_GetError());
            state = -1;
        } else {
            // A missing joystick subsystem only means no pads and no joystick.
            ensure_pads();
            state = 1;
        }
    }
    return state == 1;
}

HWND main_window() {
    for (HWND window : windows) {
        // The first window that is not destroyed, in registration order.
        if (!window->destroyed) return window;
    }
    return nullptr;
}

SDL_Window* sdl_window(HWND window) { return window ? window->sdl : nullptr; }

HWND window_from_id(Uint32 window_id) {
    for (HWND window : windows) {
        if (window->sdl && !window->destroyed && SDL_GetWindowID(window->sdl) == window_id) return window;
    }
    return nullptr;
}

void register_window(HWND window) { windows.push_back(window); }

void set_foreground(HWND window, bool foreground) {
    if (!window || window->destroyed) return;
    // Only a change from front to back counts as a loss. WM_ACTIVATEAPP is still posted on every
    // call.
    if (window->foreground && !foreground) ++window->focus_losses;
    window->foreground = foreground;
    post(window, WM_ACTIVATEAPP, foreground ? TRUE : FALSE, 0);
}

void post(HWND window, UINT message, WPARAM w, LPARAM l) {
    MSG msg{};
    msg.hwnd = window;
    msg.message = message;
    msg.wParam = w;
    msg.lParam = l;
    queue.push_back(msg);
}

bool pop(MSG& out) {
    if (queue.empty()) return false;
    out = queue.front();
    queue.pop_front();
    return true;
}

void pump_events() {
    // This comes first, so a signal's WM_CLOSE enters the queue before the events of this pump.
    post_asked_close();
    // Pads are read without a window too (as the input tests do).
    if (!SDL_WasInit(SDL_INIT_VIDEO) && !SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
    const bool scripted = autoplay::enabled();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // Every event goes to the pad handler first, which consumes the controller events.
        if (handle_pad_event(event)) {
            // The harness's pads are virtual pads: their events come as a real pad's do.
        } else if (event.type == SDL_QUIT) {
            if (HWND window = main_window()) post(window, WM_CLOSE, 0, 0);
        } else if (event.type == SDL_WINDOWEVENT) {
            if (HWND window = window_from_id(event.window.windowID)) {
                translate_window_event(window, event.window, scripted);
            }
        } else if (!scripted) {
            translate_input_event(event);
        }
    }
}

MouseMotion take_mouse_motion() {
    // Reset after each read, so each call reports only the motion since the previous call.
    MouseMotion taken = real_motion;
    real_motion = MouseMotion{};
    return taken;
}

}  // namespace platform::sdl
