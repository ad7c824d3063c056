// The message queue: peeking, dispatching, posting and the default procedure.

#include "platform/autoplay.h"
#include "platform/sdl/host.h"
#include "platform/sdl/scripted_input.h"

// The window and range filters are ignored. The harness runs before SDL events are pumped and
// hears when the queue is empty; without PM_REMOVE the message is posted again so a later peek
// still finds it.
BOOL PeekMessageA(MSG* message, HWND, UINT, UINT, UINT remove) {
    if (!message) return FALSE;
    if (platform::autoplay::enabled()) platform::scripted::on_idle();
    platform::sdl::pump_events();
    MSG next{};
    if (!platform::sdl::pop(next)) {
        if (platform::autoplay::enabled()) platform::scripted::on_queue_empty();
        return FALSE;
    }
    if (!(remove & PM_REMOVE)) platform::sdl::post(next.hwnd, next.message, next.wParam, next.lParam);
    *message = next;
    return TRUE;
}

// Posts nothing; reports TRUE only for WM_KEYDOWN.
BOOL TranslateMessage(const MSG* message) {
    // Characters arrive from SDL's text input as WM_CHAR already.
    return message && message->message == WM_KEYDOWN ? TRUE : FALSE;
}

LRESULT DispatchMessageA(const MSG* message) {
    // Thread messages such as WM_QUIT carry no window and are not dispatched.
    if (!message || !message->hwnd || message->hwnd->destroyed || !message->hwnd->procedure) return 0;
    return message->hwnd->procedure(message->hwnd, message->message, message->wParam, message->lParam);
}

BOOL PostMessageA(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (window && window->destroyed) return FALSE;
    platform::sdl::post(window, message, w, l);
    return TRUE;
}

LRESULT SendMessageA(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (!window || window->destroyed || !window->procedure) return 0;
    return window->procedure(window, message, w, l);
}

// Through intptr_t a negative exit code is sign-extended into WPARAM, so casting it back gives the
// same number: -1 stays -1.
void PostQuitMessage(int exit_code) {
    platform::sdl::post(nullptr, WM_QUIT, static_cast<WPARAM>(static_cast<std::intptr_t>(exit_code)), 0);
}

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM w, LPARAM) {
    switch (message) {
        case WM_CLOSE:
            DestroyWindow(window);
            return 0;
        case WM_SYSKEYDOWN:
            // VK_F1 + 3 is VK_F4: Alt+F4 posts WM_CLOSE, which the case above turns into
            // DestroyWindow.
            if (w == static_cast<WPARAM>(VK_F1 + 3)) PostMessageA(window, WM_CLOSE, 0, 0);  // Alt+F4
            return 0;
        default:
            return 0;
    }
}
