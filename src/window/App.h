#pragma once

#include <string>

#include "platform/win32.h"

// What the window drives: a frame whenever its message loop is idle, and the
// function keys and wheel turns the window hears. The game implements it.
class WindowClient {
public:
    virtual ~WindowClient() = default;
    // Runs one frame if one is due; false when none was.
    virtual bool update() = 0;
    virtual void on_function_key(int n) = 0;
    virtual void on_mouse_wheel(int delta) = 0;
};

// The one game window: single-instance guard, window class and window, size and
// full-screen style, cursor confinement, and the message loop that drives the game.
class App {
public:
    static App* get_instance();
    virtual ~App();

    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // False when another copy runs (then is_another_copy_running() says so)
    // or the window cannot be made. The window stays hidden, so that the game
    // can build its devices in it first.
    bool create_window(HINSTANCE instance);
    bool is_another_copy_running() const { return another_copy_running_; }
    void show_window(int show_command);
    // Who the window drives from now on (not owned).
    void set_client(WindowClient* client) { client_ = client; }
    void set_size(int width, int height);
    void set_full_screen(bool full_screen);
    // Puts the pointer over a point of the client area.
    void move_cursor(int client_x, int client_y);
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
    WindowClient* client_ = nullptr;

private:
    bool another_copy_running_ = false;

    App() = default;
    void apply_clip_cursor();
};
