// SIGTERM and SIGINT turned into the window's close message.

#include "platform/close_signals.h"

#include <signal.h>

#include <csignal>

#include "platform/sdl/host.h"

namespace {

volatile std::sig_atomic_t close_asked = 0;

extern "C" void on_close_signal(int) { close_asked = 1; }

}  // namespace

namespace platform {

void close_window_on_signals() {
    struct sigaction action {};
    action.sa_handler = on_close_signal;
    sigemptyset(&action.sa_mask);
    // The handler answers once; the next signal of its kind has its default effect.
    action.sa_flags = SA_RESETHAND;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

}  // namespace platform

namespace platform::sdl {

void post_asked_close() {
    if (!close_asked) return;
    // A signal before the window exists waits for it.
    if (HWND window = main_window()) {
        close_asked = 0;
        post(window, WM_CLOSE, 0, 0);
    }
}

}  // namespace platform::sdl
