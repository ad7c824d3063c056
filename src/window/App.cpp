/*
 * Runs the single Win32 game window through one static App. create_window refuses to start a
 * second copy, using a named mutex, then registers the class and creates a window whose client
 * area is width_ by height_. run_message_loop dispatches messages and, when none wait, asks the
 * client for a frame. The static window_procedure reaches the object through get_instance. It
 * forwards activation, function keys and wheel turns, hides the cursor while it is over the
 * window, and reapplies cursor clipping after a move or resize.
 */
#include "window/App.h"

App* App::get_instance() {
    // A function-local static is built on first call and destroyed at exit; its destructor closes
    // the mutex and releases any cursor clipping.
    static App instance;
    return &instance;
}

App::~App() {
    if (mutex_) CloseHandle(mutex_);
    ClipCursor(nullptr);
}

bool App::create_window(HINSTANCE instance) {
    instance_ = instance;

    // The mutex is named after the title, so finding it already open means another copy holds it.
    // The handle opened only to check is closed at once, and no window is made.
    if (HANDLE existing = OpenMutexA(MUTEX_ALL_ACCESS, FALSE, title_.c_str())) {
        CloseHandle(existing);
        another_copy_running_ = true;
        return false;
    }
    // Held for the object's life and closed in the destructor, which lets a later copy start.
    mutex_ = CreateMutexA(nullptr, FALSE, title_.c_str());

    WNDCLASSEXA window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.style = CS_HREDRAW | CS_VREDRAW;
    window_class.lpfnWndProc = window_procedure;
    window_class.hInstance = instance_;
    window_class.hIcon = LoadIconA(instance_, MAKEINTRESOURCEA(100));
    window_class.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    window_class.hbrBackground = reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    window_class.lpszClassName = class_name_.c_str();
    if (!RegisterClassExA(&window_class)) return false;

    // AdjustWindowRect grows the rectangle by the frame of style_, so the outer window leaves a
    // client area of exactly width_ by height_.
    RECT rect{0, 0, width_, height_};
    AdjustWindowRect(&rect, style_, FALSE);
    window_ = CreateWindowExA(0, class_name_.c_str(), title_.c_str(), style_, CW_USEDEFAULT, CW_USEDEFAULT,
                              rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr, instance_, nullptr);
    return window_ != nullptr;
}

void App::show_window(int show_command) {
    ShowWindow(window_, show_command);
    UpdateWindow(window_);
}

void App::set_size(int width, int height) {
    width_ = width;
    height_ = height;
    int screen_width = GetSystemMetrics(SM_CXSCREEN);
    int screen_height = GetSystemMetrics(SM_CYSCREEN);
    RECT rect{0, 0, width_, height_};
    AdjustWindowRect(&rect, style_, FALSE);
    int outer_width = rect.right - rect.left;
    int outer_height = rect.bottom - rect.top;
    // Centres the outer rectangle on the primary screen: on a 1920-wide screen a 646-wide window
    // gets x = (1920 - 646) / 2 = 637.
    SetWindowPos(window_, HWND_NOTOPMOST, (screen_width - outer_width) / 2, (screen_height - outer_height) / 2,
                 outer_width, outer_height, SWP_SHOWWINDOW);
    // The posted WM_EXITSIZEMOVE makes window_procedure reapply clipping to the new client
    // rectangle.
    PostMessageA(window_, WM_EXITSIZEMOVE, 0, 0);
}

void App::set_full_screen(bool full_screen) {
    if (full_screen) {
        // Only the switch from windowed mode saves the rectangle and hides the cursor. Repeated
        // calls do not overwrite the saved rectangle, and the ShowCursor display counter stays
        // balanced.
        if (!full_screen_) {
            GetWindowRect(window_, &window_rect_);
            ShowCursor(FALSE);
        }
        SetWindowLongA(window_, GWL_STYLE, static_cast<LONG>(WS_POPUP));
    } else {
        SetWindowLongA(window_, GWL_STYLE, static_cast<LONG>(style_));
        // The saved rectangle and the cursor are restored only when actually leaving full screen.
        if (full_screen_) {
            SetWindowPos(window_, HWND_NOTOPMOST, window_rect_.left, window_rect_.top,
                         window_rect_.right - window_rect_.left, window_rect_.bottom - window_rect_.top,
                         SWP_SHOWWINDOW);
            ShowCursor(TRUE);
        }
    }
    full_screen_ = full_screen;
}

void App::move_cursor(int client_x, int client_y) {
    POINT point{client_x, client_y};
    ClientToScreen(window_, &point);
    SetCursorPos(point.x, point.y);
}

void App::set_clip_cursor(bool clip) {
    clip_cursor_ = clip;
    apply_clip_cursor();
}

void App::update_clip_cursor() { apply_clip_cursor(); }

void App::apply_clip_cursor() {
    if (!clip_cursor_) {
        ClipCursor(nullptr);
        return;
    }
    // GetClientRect gives client coordinates with the origin at 0,0. Shifting by the origin's
    // screen position gives the screen rectangle ClipCursor expects.
    RECT rect{};
    GetClientRect(window_, &rect);
    POINT origin{rect.left, rect.top};
    ClientToScreen(window_, &origin);
    OffsetRect(&rect, origin.x, origin.y);
    ClipCursor(&rect);
}

void App::set_active(bool active) {
    active_ = active;
    // Only becoming active reapplies clipping; losing activation changes only the flag.
    if (active_) update_clip_cursor();
}

void App::close() { PostMessageA(window_, WM_CLOSE, 0, 0); }

int App::run_message_loop() {
    MSG message{};
    for (;;) {
        // PeekMessage does not block. With no message waiting, the client runs a frame, and
        // Sleep(1) keeps the loop from spinning when there is no client or no frame was due.
        // WM_QUIT's wParam is the code given to PostQuitMessage.
        if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) return static_cast<int>(message.wParam);
            TranslateMessage(&message);
            DispatchMessageA(&message);
        } else if (!client_ || !client_->update()) {
            Sleep(1);
        }
    }
}

LRESULT CALLBACK App::window_procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    App* app = get_instance();
    switch (message) {
        case WM_CREATE:
            SetCursor(nullptr);
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        case WM_ACTIVATEAPP:
            // The low word of wParam is non-zero when the application is being activated.
            app->set_active(LOWORD(w) != 0);
            return 0;
        case WM_KEYDOWN:
            // VK_F1 to VK_F24 are consecutive codes, so F1 reaches the client as 1 and F24 as 24.
            if (app->client_ && w >= static_cast<WPARAM>(VK_F1) && w <= static_cast<WPARAM>(VK_F24)) {
                app->client_->on_function_key(static_cast<int>(w) - VK_F1 + 1);
            }
            return 0;
        case WM_CHAR:
            return 0;
        case WM_MOUSEMOVE:
            // TrackMouseEvent asks for one WM_MOUSELEAVE, after which tracking stops. The flag
            // re-arms it on the next entry and pairs each hide with the show in WM_MOUSELEAVE.
            if (!app->mouse_in_window_) {
                app->mouse_in_window_ = true;
                ShowCursor(FALSE);
                TRACKMOUSEEVENT track{};
                track.cbSize = sizeof track;
                track.dwFlags = TME_LEAVE;
                track.hwndTrack = window;
                track.dwHoverTime = 0;
                TrackMouseEvent(&track);
            }
            return 0;
        case WM_MOUSELEAVE:
            app->mouse_in_window_ = false;
            ShowCursor(TRUE);
            return 0;
        case WM_MOUSEWHEEL:
            // The delta is signed, in multiples of WHEEL_DELTA (120) per notch, positive when the
            // wheel turns away from the user.
            if (app->client_) app->client_->on_mouse_wheel(GET_WHEEL_DELTA_WPARAM(w));
            return 0;
        case WM_EXITSIZEMOVE:
            app->update_clip_cursor();
            return 0;
        default:
            return DefWindowProcA(window, message, w, l);
    }
}
