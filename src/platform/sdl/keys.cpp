// Virtual-key codes, the asynchronous key state and the cursor.

#include <vector>

#include "platform/autoplay.h"
#include "platform/sdl/host.h"
#include "platform/sdl/scripted_input.h"

namespace {

// A virtual-key code paired with one SDL key; a code may appear in several pairs, as VK_RETURN
// does for the main and the keypad Enter.
struct KeyPair {
    int virtual_key;
    SDL_Keycode key;
};

// Keys whose virtual-key code is not simply their upper-case character.
constexpr KeyPair special_keys[] = {
    {VK_BACK, SDLK_BACKSPACE}, {VK_TAB, SDLK_TAB},         {VK_RETURN, SDLK_RETURN},
    {VK_RETURN, SDLK_KP_ENTER}, {VK_PAUSE, SDLK_PAUSE},    {VK_CAPITAL, SDLK_CAPSLOCK},
    {VK_ESCAPE, SDLK_ESCAPE},  {VK_SPACE, SDLK_SPACE},     {VK_PRIOR, SDLK_PAGEUP},
    {VK_NEXT, SDLK_PAGEDOWN},  {VK_END, SDLK_END},         {VK_HOME, SDLK_HOME},
    {VK_LEFT, SDLK_LEFT},      {VK_UP, SDLK_UP},           {VK_RIGHT, SDLK_RIGHT},
    {VK_DOWN, SDLK_DOWN},      {VK_INSERT, SDLK_INSERT},   {VK_DELETE, SDLK_DELETE},
    {VK_NUMPAD0, SDLK_KP_0},   {VK_NUMPAD1, SDLK_KP_1},    {VK_NUMPAD2, SDLK_KP_2},
    {VK_NUMPAD3, SDLK_KP_3},   {VK_NUMPAD4, SDLK_KP_4},    {VK_NUMPAD5, SDLK_KP_5},
    {VK_NUMPAD6, SDLK_KP_6},   {VK_NUMPAD7, SDLK_KP_7},    {VK_NUMPAD8, SDLK_KP_8},
    {VK_NUMPAD9, SDLK_KP_9},   {VK_SEPARATOR, SDLK_KP_COMMA},
    {VK_MULTIPLY, SDLK_KP_MULTIPLY}, {VK_ADD, SDLK_KP_PLUS}, {VK_SUBTRACT, SDLK_KP_MINUS},
    {VK_DECIMAL, SDLK_KP_PERIOD}, {VK_DIVIDE, SDLK_KP_DIVIDE}, {VK_NUMLOCK, SDLK_NUMLOCKCLEAR},
    {VK_SCROLL, SDLK_SCROLLLOCK}, {VK_LSHIFT, SDLK_LSHIFT}, {VK_RSHIFT, SDLK_RSHIFT},
    {VK_LCONTROL, SDLK_LCTRL}, {VK_RCONTROL, SDLK_RCTRL},  {VK_LMENU, SDLK_LALT},
    {VK_RMENU, SDLK_RALT},     {VK_OEM_1, SDLK_SEMICOLON}, {VK_OEM_PLUS, SDLK_EQUALS},
    {VK_OEM_COMMA, SDLK_COMMA}, {VK_OEM_MINUS, SDLK_MINUS}, {VK_OEM_PERIOD, SDLK_PERIOD},
    {VK_OEM_2, SDLK_SLASH},    {VK_OEM_3, SDLK_BACKQUOTE}, {VK_OEM_4, SDLK_LEFTBRACKET},
    {VK_OEM_5, SDLK_BACKSLASH}, {VK_OEM_6, SDLK_RIGHTBRACKET}, {VK_OEM_7, SDLK_QUOTE},
};

// Indexed by distance from VK_F1, since both directions of the mapping rely on VK_F1 to VK_F24
// being consecutive codes: SDLK_F5 sits at 4, so it maps to VK_F1 + 4.
constexpr SDL_Keycode function_keys[24] = {
    SDLK_F1,  SDLK_F2,  SDLK_F3,  SDLK_F4,  SDLK_F5,  SDLK_F6,  SDLK_F7,  SDLK_F8,
    SDLK_F9,  SDLK_F10, SDLK_F11, SDLK_F12, SDLK_F13, SDLK_F14, SDLK_F15, SDLK_F16,
    SDLK_F17, SDLK_F18, SDLK_F19, SDLK_F20, SDLK_F21, SDLK_F22, SDLK_F23, SDLK_F24,
};

// Turns the key into the physical key that makes it under the current layout and reads SDL's
// keyboard state at that slot; a key with no scancode, or one past the state array, counts as up.
bool is_sdl_key_down(SDL_Keycode key) {
    SDL_Scancode scancode = SDL_GetScancodeFromKey(key);
    if (scancode == SDL_SCANCODE_UNKNOWN) return false;
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    return scancode < count && state[scancode];
}

// Set by SetCursor; a null shape hides the pointer whatever the display counter says.
HCURSOR cursor_shape = LoadCursorA(nullptr, IDC_ARROW);
int cursor_counter = 0;  // the ShowCursor display counter: shown while >= 0

}  // namespace

namespace platform::sdl {

// Letters and digits map by offset, since SDL's keycodes for them are the lower-case characters
// and Windows uses upper case: SDLK_c gives 'A' + 2, that is 'C'. Modifiers keep their sided codes
// (VK_LSHIFT, not VK_SHIFT), and 0 means no virtual-key code.
int virtual_key_from_sdl(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return 'A' + static_cast<int>(key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9) return '0' + static_cast<int>(key - SDLK_0);
    for (int i = 0; i < 24; ++i) {
        if (function_keys[i] == key) return VK_F1 + i;
    }
    for (const KeyPair& pair : special_keys) {
        if (pair.key == key) return pair.virtual_key;
    }
    return 0;
}

namespace {

// Calls `each` with every SDL key that answers for a virtual-key code until
// it returns true; whether one did. Allocates nothing: keys are polled every frame.
template <typename Each>
bool any_sdl_key_of_virtual_key(int vk, Each each) {
    if (vk >= 'A' && vk <= 'Z') return each(SDLK_a + (vk - 'A'));
    if (vk >= '0' && vk <= '9') return each(SDLK_0 + (vk - '0'));
    if (vk >= VK_F1 && vk <= VK_F24) return each(function_keys[vk - VK_F1]);
    // VK_SHIFT, VK_CONTROL and VK_MENU answer for both sides; with || the right side is tried only
    // when the left one did not satisfy `each`.
    if (vk == VK_SHIFT) return each(SDLK_LSHIFT) || each(SDLK_RSHIFT);
    if (vk == VK_CONTROL) return each(SDLK_LCTRL) || each(SDLK_RCTRL);
    if (vk == VK_MENU) return each(SDLK_LALT) || each(SDLK_RALT);
    // Every matching pair is tried, so VK_RETURN reaches both Enter keys.
    for (const KeyPair& pair : special_keys) {
        if (pair.virtual_key == vk && each(pair.key)) return true;
    }
    return false;
}

}  // namespace

// The lambda always returns false, so the walk never stops early and every answering key is
// collected: VK_SHIFT gives LSHIFT and RSHIFT, and an unknown code gives an empty vector.
std::vector<SDL_Keycode> sdl_keys_of_virtual_key(int vk) {
    std::vector<SDL_Keycode> keys;
    any_sdl_key_of_virtual_key(vk, [&](SDL_Keycode key) {
        keys.push_back(key);
        return false;
    });
    return keys;
}

Uint32 sdl_button_mask_of_virtual_key(int vk) {
    switch (vk) {
        case VK_LBUTTON: return SDL_BUTTON_LMASK;
        case VK_RBUTTON: return SDL_BUTTON_RMASK;
        case VK_MBUTTON: return SDL_BUTTON_MMASK;
        case VK_XBUTTON1: return SDL_BUTTON_X1MASK;
        case VK_XBUTTON2: return SDL_BUTTON_X2MASK;
        default: return 0;
    }
}

bool is_real_key_down(int vk) {
    // Mouse buttons are read from SDL's mouse state before the video check; keyboard keys need
    // SDL's video part, and before it starts every key counts as up.
    if (Uint32 mask = sdl_button_mask_of_virtual_key(vk)) return (SDL_GetMouseState(nullptr, nullptr) & mask) != 0;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
    return any_sdl_key_of_virtual_key(vk, [](SDL_Keycode key) { return is_sdl_key_down(key); });
}

// Does nothing until SDL's video part has started, so a counter or shape change made earlier waits
// for a later call.
void apply_cursor_visibility() {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    bool visible = cursor_counter >= 0 && cursor_shape != nullptr;
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace platform::sdl

// Under the harness the script's keys stand in for the real ones. Only the high bit, down now, is
// ever set; the low bit is always 0.
SHORT GetAsyncKeyState(int virtual_key) {
    bool down = platform::autoplay::enabled() ? platform::scripted::is_key_down(virtual_key)
                                              : platform::sdl::is_real_key_down(virtual_key);
    return down ? static_cast<SHORT>(0x8000) : static_cast<SHORT>(0);
}

// Swaps in the new shape and reapplies visibility, so SetCursor(nullptr) hides the pointer and a
// later non-null shape shows it again while the counter allows.
HCURSOR SetCursor(HCURSOR cursor) {
    HCURSOR previous = cursor_shape;
    cursor_shape = cursor;
    platform::sdl::apply_cursor_visibility();
    return previous;
}

// Each call moves the counter by one and returns the new value: from 0, ShowCursor(FALSE) gives -1
// and hides the pointer, and one ShowCursor(TRUE) gives 0 and shows it again.
int ShowCursor(BOOL show) {
    cursor_counter += show ? 1 : -1;
    platform::sdl::apply_cursor_visibility();
    return cursor_counter;
}

// Only whether a rectangle is given counts: non-null grabs the mouse to the game window, null lets
// it go. Before the window exists, or under the harness, nothing changes and TRUE is returned.
BOOL ClipCursor(const RECT* rect) {
    HWND window = platform::sdl::main_window();
    if (!window || platform::autoplay::enabled()) return TRUE;
    // While confined, the mouse turns the view: relative mode keeps motion
    // coming even when the pointer would have reached the window edge.
    bool confine = rect != nullptr;
    SDL_SetWindowGrab(window->sdl, confine ? SDL_TRUE : SDL_FALSE);
    SDL_SetRelativeMouseMode(confine ? SDL_TRUE : SDL_FALSE);
    return TRUE;
}

// Under the harness the scripted pointer, kept in client coordinates, is turned into screen ones;
// otherwise SDL's desktop-wide pointer position, or FALSE before the video part starts.
BOOL GetCursorPos(POINT* point) {
    if (!point) return FALSE;
    if (platform::autoplay::enabled()) {
        *point = platform::scripted::cursor_client();
        if (HWND window = platform::sdl::main_window()) ClientToScreen(window, point);
        return TRUE;
    }
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return FALSE;
    int x = 0, y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    *point = POINT{x, y};
    return TRUE;
}

// Takes screen coordinates, the reverse of GetCursorPos: under the harness they become client
// coordinates for the script's pointer; without SDL's video part nothing moves, yet TRUE is
// returned.
BOOL SetCursorPos(int x, int y) {
    if (platform::autoplay::enabled()) {
        // The scripted pointer moves as the real one would, until the script sets it again.
        POINT point{x, y};
        if (HWND window = platform::sdl::main_window()) ScreenToClient(window, &point);
        platform::autoplay::set_cursor(point.x, point.y);
        return TRUE;
    }
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return TRUE;
    return SDL_WarpMouseGlobal(x, y) == 0 ? TRUE : FALSE;
}

// TME_CANCEL wins over TME_LEAVE when both are set. A leave request is left pending on the window
// in track_leave; under the harness it is never reported from here.
BOOL TrackMouseEvent(TRACKMOUSEEVENT* track) {
    if (!track || !track->hwndTrack || track->hwndTrack->destroyed) return FALSE;
    HWND window = track->hwndTrack;
    if (track->dwFlags & TME_CANCEL) {
        window->track_leave = false;
        return TRUE;
    }
    if (track->dwFlags & TME_LEAVE) {
        window->track_leave = true;
        // A pointer already outside is reported at once, as Windows does.
        if (!platform::autoplay::enabled() && SDL_GetMouseFocus() != window->sdl) {
            window->track_leave = false;
            PostMessageA(window, WM_MOUSELEAVE, 0, 0);
        }
    }
    return TRUE;
}
