// Window classes, windows, their styles, positions and rectangles.

#include <map>
#include <string>

#include "platform/autoplay.h"
#include "platform/sdl/host.h"

namespace {

// A registered class as CreateWindowExA needs it: the procedure is copied into each window made
// from it, and the class style is kept alongside.
struct WindowClass {
    WNDPROC procedure = nullptr;
    UINT style = 0;
};

// Registered classes by name. RegisterClassExA refuses a name already here, and UnregisterClassA
// removes one without touching existing windows, because each window holds its own copy of the
// procedure.
std::map<std::string, WindowClass> window_classes;

// Only the frame styles decide whether the window manager draws a border; a
// bare WS_POPUP window is borderless, as a full-screen window wants.
bool has_frame(DWORD style) { return (style & (WS_CAPTION | WS_DLGFRAME | WS_BORDER | WS_THICKFRAME)) != 0; }

// A handle counts as a live window only while it is non-null, unmarked by DestroyWindow and
// holding an SDL window. The calls below check this first and fail quietly otherwise.
bool valid(HWND window) { return window && !window->destroyed && window->sdl; }

// Rounds toward negative infinity for a positive divisor, where plain / rounds toward zero: (-1,
// 2) gives -((1 + 2 - 1) / 2) = -1, not 0. Callers pass only divisors that maps() has found
// positive.
long long floor_division(long long a, long long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Positive sizes make every divisor in the two conversions nonzero. Until set_shown_picture
// succeeds, points pass through unchanged.
bool maps(const platform::sdl::ShownPicture& picture) {
    return picture.width > 0 && picture.height > 0 && picture.shown_width > 0 && picture.shown_height > 0;
}

}  // namespace

namespace platform::sdl {

// Subtracts the shown origin, then scales by picture size over shown size, rounding down. A
// picture 640 wide shown 1280 wide at x 0 turns window x 3 into pixel 1 (from 1.5), and window x
// -1 into pixel -1.
POINT window_to_client(const ShownPicture& picture, POINT point) {
    if (!maps(picture)) return point;
    return POINT{static_cast<LONG>(floor_division(static_cast<long long>(point.x - picture.x) * picture.width,
                                                  picture.shown_width)),
                 static_cast<LONG>(floor_division(static_cast<long long>(point.y - picture.y) * picture.height,
                                                  picture.shown_height))};
}

// A picture 640 wide shown 960 wide at x 100 turns pixel 1 into 100 + ceil(960 / 640) = 102, which
// maps back to floor(2 * 640 / 960) = 1. Rounding down to 101 would map back to pixel 0.
POINT client_to_window(const ShownPicture& picture, POINT point) {
    if (!maps(picture)) return point;
    // Rounded up, so that the window's pixel maps back to the same point.
    return POINT{static_cast<LONG>(picture.x - floor_division(-static_cast<long long>(point.x) * picture.shown_width,
                                                              picture.width)),
                 static_cast<LONG>(picture.y - floor_division(-static_cast<long long>(point.y) * picture.shown_height,
                                                              picture.height))};
}

// x, y and the shown size arrive in drawable pixels and are stored in window coordinates: with a
// window 800 wide and a drawable 1600 wide, x 200 is stored as 100.
void set_shown_picture(HWND window, int width, int height, int x, int y, int shown_width, int shown_height) {
    if (!valid(window)) return;
    // The drawable may have more pixels than the window has coordinates (a
    // display scaled for high density); the pointer moves in the latter.
    int window_width = 0, window_height = 0, drawable_width = 0, drawable_height = 0;
    SDL_GetWindowSize(window->sdl, &window_width, &window_height);
    SDL_GL_GetDrawableSize(window->sdl, &drawable_width, &drawable_height);
    // A zero size would make the scaling divide by zero; the previous shown picture then stays.
    if (window_width <= 0 || window_height <= 0 || drawable_width <= 0 || drawable_height <= 0) return;
    // The 64-bit product cannot overflow int before the division, which truncates.
    auto horizontal = [&](int value) { return static_cast<int>(static_cast<long long>(value) * window_width / drawable_width); };
    auto vertical = [&](int value) { return static_cast<int>(static_cast<long long>(value) * window_height / drawable_height); };
    window->shown_picture =
        ShownPicture{width, height, horizontal(x), vertical(y), horizontal(shown_width), vertical(shown_height)};
}

}  // namespace platform::sdl

// Returns the number of classes after the insertion, which is at least 1. A return of 0 means a
// null argument, no name, no procedure or a name already registered.
ATOM RegisterClassExA(const WNDCLASSEXA* window_class) {
    if (!window_class || !window_class->lpszClassName || !window_class->lpfnWndProc) return 0;
    std::string name = window_class->lpszClassName;
    if (window_classes.count(name)) return 0;
    window_classes[name] = WindowClass{window_class->lpfnWndProc, window_class->style};
    return static_cast<ATOM>(window_classes.size());
}

// FALSE for a null name or one not registered.
BOOL UnregisterClassA(LPCSTR class_name, HINSTANCE) {
    return class_name && window_classes.erase(class_name) ? TRUE : FALSE;
}

// The extended style, parent, menu, instance and creation parameter are ignored.
HWND CreateWindowExA(DWORD, LPCSTR class_name, LPCSTR title, DWORD style, int x, int y, int width, int height,
                     HWND, HMENU, HINSTANCE, LPVOID) {
    if (!class_name) return nullptr;
    auto found = window_classes.find(class_name);
    if (found == window_classes.end()) return nullptr;
    if (!platform::sdl::ensure_video()) return nullptr;

    int sdl_x = x == CW_USEDEFAULT ? static_cast<int>(SDL_WINDOWPOS_CENTERED) : x;
    int sdl_y = x == CW_USEDEFAULT ? static_cast<int>(SDL_WINDOWPOS_CENTERED) : y;
    // CW_USEDEFAULT is INT_MIN, so the <= 0 test already covers it; either way the size falls back
    // to 640 by 480.
    if (width == CW_USEDEFAULT || width <= 0) width = 640;
    if (height == CW_USEDEFAULT || height <= 0) height = 480;
    // Created hidden so that WM_CREATE runs first; the window is shown at the end, and only if the
    // style has WS_VISIBLE.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    if (!has_frame(style)) flags |= SDL_WINDOW_BORDERLESS;
    // SDL reads these attributes when it makes the window and its context, so they must come
    // before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The device draws the back buffer straight into the window where it can:
    // the window then holds the depth and stencil bits of its depth buffer.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_Window* sdl = SDL_CreateWindow(title ? title : "", sdl_x, sdl_y, width, height, flags);
    if (!sdl) {
        std::fprintf(stderr, "pinwheel: cannot create a window (%s)\n", SDL_GetError());
        return nullptr;
    }

    HWND window = new HWND__;
    window->sdl = sdl;
    window->procedure = found->second.procedure;
    window->style = style;
    platform::sdl::register_window(window);

    // A return of -1 from WM_CREATE cancels creation: the window gets WM_DESTROY, is marked
    // destroyed and hidden, and the caller receives null.
    if (window->procedure(window, WM_CREATE, 0, 0) == -1) {
        DestroyWindow(window);
        return nullptr;
    }
    if (style & WS_VISIBLE) ShowWindow(window, SW_SHOW);
    return window;
}

BOOL DestroyWindow(HWND window) {
    // A second call returns FALSE and sends no second WM_DESTROY.
    if (!window || window->destroyed) return FALSE;
    // WM_DESTROY goes out before the flag is set, so the procedure can still make valid()-checked
    // calls on this window.
    window->procedure(window, WM_DESTROY, 0, 0);
    window->destroyed = true;
    // The SDL window stays (hidden) until the process ends: the graphics
    // device may still release its objects through the window's GL context.
    if (window->sdl) {
        // Releases any input grab, so a hidden window no longer holds the pointer.
        SDL_SetWindowGrab(window->sdl, SDL_FALSE);
        SDL_HideWindow(window->sdl);
    }
    return TRUE;
}

BOOL IsWindow(HWND window) { return valid(window) ? TRUE : FALSE; }

// Returns whether the window was visible before the call, not whether the call succeeded.
BOOL ShowWindow(HWND window, int show_command) {
    if (!valid(window)) return FALSE;
    bool was_visible = (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_SHOWN) != 0;
    if (show_command == SW_HIDE) {
        SDL_HideWindow(window->sdl);
    } else {
        SDL_ShowWindow(window->sdl);
        // The harness's game is always the active application.
        if (!was_visible && platform::autoplay::enabled()) platform::sdl::set_foreground(window, true);
    }
    return was_visible ? TRUE : FALSE;
}

// Paints nothing; it only reports whether the handle is live.
BOOL UpdateWindow(HWND window) { return valid(window) ? TRUE : FALSE; }

// The insert-after handle is ignored. If both SWP_SHOWWINDOW and SWP_HIDEWINDOW are given, the
// window ends hidden.
BOOL SetWindowPos(HWND window, HWND, int x, int y, int cx, int cy, UINT flags) {
    if (!valid(window)) return FALSE;
    // Our windows have no non-client area of their own: outer size is client size.
    if (!(flags & SWP_NOSIZE) && cx > 0 && cy > 0) SDL_SetWindowSize(window->sdl, cx, cy);
    // Without SWP_NOMOVE the window moves, even to (0, 0).
    if (!(flags & SWP_NOMOVE)) SDL_SetWindowPosition(window->sdl, x, y);
    if (flags & SWP_SHOWWINDOW) ShowWindow(window, SW_SHOW);
    if (flags & SWP_HIDEWINDOW) ShowWindow(window, SW_HIDE);
    return TRUE;
}

// The border follows the new frame bits at once, but a change of WS_VISIBLE neither shows nor
// hides the window. Any index other than GWL_STYLE changes nothing.
LONG SetWindowLongA(HWND window, int index, LONG value) {
    if (!valid(window) || index != GWL_STYLE) return 0;
    LONG previous = static_cast<LONG>(window->style);
    window->style = static_cast<DWORD>(value);
    SDL_SetWindowBordered(window->sdl, has_frame(window->style) ? SDL_TRUE : SDL_FALSE);
    return previous;
}

LONG GetWindowLongA(HWND window, int index) {
    if (!valid(window) || index != GWL_STYLE) return 0;
    return static_cast<LONG>(window->style);
}

// A window at (10, 20) of 800 by 600 gives (10, 20, 810, 620).
BOOL GetWindowRect(HWND window, RECT* rect) {
    if (!valid(window) || !rect) return FALSE;
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(window->sdl, &x, &y);
    SDL_GetWindowSize(window->sdl, &w, &h);
    *rect = RECT{x, y, x + w, y + h};
    return TRUE;
}

// The size is in window coordinates, not in drawable pixels or the shown picture's pixels.
BOOL GetClientRect(HWND window, RECT* rect) {
    if (!valid(window) || !rect) return FALSE;
    int w = 0, h = 0;
    SDL_GetWindowSize(window->sdl, &w, &h);
    *rect = RECT{0, 0, w, h};
    return TRUE;
}

// Scales first and offsets second, because the picture's placement is relative to the window's
// origin; ScreenToClient undoes the two steps in reverse order.
BOOL ClientToScreen(HWND window, POINT* point) {
    if (!valid(window) || !point) return FALSE;
    *point = platform::sdl::client_to_window(window->shown_picture, *point);
    int x = 0, y = 0;
    SDL_GetWindowPosition(window->sdl, &x, &y);
    point->x += x;
    point->y += y;
    return TRUE;
}

BOOL ScreenToClient(HWND window, POINT* point) {
    if (!valid(window) || !point) return FALSE;
    int x = 0, y = 0;
    SDL_GetWindowPosition(window->sdl, &x, &y);
    point->x -= x;
    point->y -= y;
    *point = platform::sdl::window_to_client(window->shown_picture, *point);
    return TRUE;
}

// Leaves the rectangle unchanged; only a null pointer fails.
BOOL AdjustWindowRect(RECT* rect, DWORD, BOOL) {
    // The window manager draws the frame outside the SDL window, so the outer
    // rectangle we manage is the client rectangle itself.
    return rect ? TRUE : FALSE;
}

BOOL OffsetRect(RECT* rect, int dx, int dy) {
    if (!rect) return FALSE;
    rect->left += dx;
    rect->right += dx;
    rect->top += dy;
    rect->bottom += dy;
    return TRUE;
}

// Uses display 0 when there is no main window or SDL cannot tell its display. Unknown indices and
// any failure give 0.
int GetSystemMetrics(int index) {
    if (!platform::sdl::ensure_video()) return 0;
    int display = 0;
    if (HWND window = platform::sdl::main_window()) display = SDL_GetWindowDisplayIndex(window->sdl);
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(display < 0 ? 0 : display, &mode) != 0) return 0;
    if (index == SM_CXSCREEN) return mode.w;
    if (index == SM_CYSCREEN) return mode.h;
    return 0;
}

// Loads nothing: the handle is the name pointer itself, so the same name always gives the same
// handle.
HICON LoadIconA(HINSTANCE, LPCSTR name) { return reinterpret_cast<HICON>(const_cast<char*>(name)); }

HCURSOR LoadCursorA(HINSTANCE, LPCSTR name) { return reinterpret_cast<HCURSOR>(const_cast<char*>(name)); }

HGDIOBJ GetStockObject(int object) {
    // Adding one makes stock object 0 a non-null handle; BLACK_BRUSH gives 5.
    return reinterpret_cast<HGDIOBJ>(static_cast<std::uintptr_t>(object + 1));
}
