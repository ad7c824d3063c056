#pragma once

#include <string>

#include "platform/win32.h"

// The one game window: single-instance guard, window class and window, size and
// full-screen style, cursor confinement, and the message loop that drives the game.
class App {
public:
    static App* get_instance();
    virtual ~App();

    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // False when another copy runs or the window cannot be made.
    bool create_window(HINSTANCE instance, int show_command);
    void set_size(int width, int height);
    void set_full_screen(bool full_screen);
    void set_clip_cursor(bool clip);
    void update_clip_cursor();
    void set_active(bool active);
    void close();
    int run_message_loop();

    static LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM w, LPARAM l);

    HINSTANCE get_instance_handle() const { return instance_; }
    HWND get_window() const { return window_; }
    int get_width() const { return width_; }
    int get_height() const { return height_; }
    bool is_active() const { return active_; }
    bool is_full_screen() const { return full_screen_; }
    bool is_clip_cursor() const { return clip_cursor_; }

    HINSTANCE instance_ = nullptr;
    HWND window_ = nullptr;
    HANDLE mutex_ = nullptr;
    int width_ = 640;
    int height_ = 480;
    bool active_ = false;
    bool full_screen_ = false;
    RECT window_rect_{0, 0, 0, 0};
    bool mouse_in_window_ = false;
    bool clip_cursor_ = false;
    std::string class_name_ = "pinwheel";
    std::string title_ = "pinwheel";
    DWORD style_ = 0x90C80000;  // WS_POPUPWINDOW | WS_VISIBLE | WS_DLGFRAME

private:
    App() = default;
    void apply_clip_cursor();
};
