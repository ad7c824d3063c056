// Message boxes, sleeping, the millisecond timer, joystick 1 and the
// single-instance mutex.

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "platform/autoplay.h"
#include "platform/mmsystem.h"
#include "platform/process.h"
#include "platform/sdl/host.h"
#include "platform/sdl/scripted_input.h"

namespace {

// A kernel object handle: the lock file behind a named mutex.
struct KernelObject {
    int fd = -1;
};

// Named mutexes are lock files in the user's runtime folder. While the harness
// runs, the name also carries the folder the game was started in, so that
// harness runs in different folders do not see each other but two in one
// folder do (also when the installed game has moved into its data folder).
std::string lock_path(LPCSTR name) {
    std::string folder;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        folder = runtime;
    } else {
        folder = "/tmp";
    }
    std::string file = name ? name : "";
    for (char& c : file) {
        if (c == '/' || c == '\\') c = '_';
    }
    file += "-" + std::to_string(getuid());
    if (platform::autoplay::enabled()) {
        file += "-autoplay-" + std::to_string(std::hash<std::string>{}(platform::starting_folder()));
    }
    return folder + "/" + file + ".lock";
}

int open_lock(LPCSTR name) { return open(lock_path(name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600); }

SDL_Joystick* joystick = nullptr;
// The number of devices when joystick 1 was last looked for.
int devices_looked_at = -1;

DWORD axis_position(Sint16 value) { return static_cast<DWORD>(static_cast<int>(value) + 32768); }

// Joystick 1 is the first device that is no game pad (pads are read through
// gamepad.h); under the harness only its virtual joysticks count. Looked for
// again only when devices come or go, as telling a pad costs a look through
// the mapping data.
SDL_Joystick* open_first_joystick() {
    const int devices = SDL_NumJoysticks();
    if (devices == devices_looked_at) return nullptr;
    devices_looked_at = devices;
    for (int index = 0; index < devices; ++index) {
        if (SDL_IsGameController(index)) continue;
        if (platform::autoplay::enabled() && !SDL_JoystickIsVirtual(index)) continue;
        return SDL_JoystickOpen(index);
    }
    return nullptr;
}

}  // namespace

namespace platform {

bool can_show_dialogs() {
    if (autoplay::enabled()) return false;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (!(x11 && *x11) && !(wayland && *wayland)) return false;
    return sdl::ensure_video();
}

}  // namespace platform

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    // Always on standard error, so the text survives when nobody sees the box;
    // a box only when someone can click it, so it never blocks a test run.
    std::fprintf(stderr, "%s: %s\n", caption ? caption : "", text ? text : "");
    std::fflush(stderr);
    if (platform::can_show_dialogs()) {
        Uint32 flags = (type & MB_ICONERROR) ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
        SDL_Window* parent = owner && !owner->destroyed ? owner->sdl : nullptr;
        SDL_ShowSimpleMessageBox(flags, caption ? caption : "", text ? text : "", parent);
    }
    return IDOK;
}

void Sleep(DWORD milliseconds) {
    if (platform::autoplay::enabled()) {
        platform::scripted::advance_clock(milliseconds);
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
    if (!count) return FALSE;
    if (platform::autoplay::enabled()) {
        count->QuadPart = platform::autoplay::now_microseconds();
        return TRUE;
    }
    auto since_boot = std::chrono::steady_clock::now().time_since_epoch();
    count->QuadPart = std::chrono::duration_cast<std::chrono::microseconds>(since_boot).count();
    return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
    if (!frequency) return FALSE;
    frequency->QuadPart = 1000000;  // microseconds, on the real clock and on the harness's
    return TRUE;
}

DWORD WINAPI timeGetTime() {
    if (platform::autoplay::enabled()) return platform::autoplay::now();
    auto since_boot = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(since_boot).count());
}

MMRESULT WINAPI timeBeginPeriod(UINT) { return 0; }
MMRESULT WINAPI timeEndPeriod(UINT) { return 0; }

MMRESULT WINAPI joyGetPosEx(UINT id, JOYINFOEX* info) {
    if (!info || info->dwSize != sizeof(JOYINFOEX)) return JOYERR_PARMS;
    if (id != JOYSTICKID1) return JOYERR_PARMS;
    if (!platform::sdl::ensure_pads()) return JOYERR_UNPLUGGED;
    // The message loop's event pump keeps SDL's joystick state up to date.
    if (joystick && !SDL_JoystickGetAttached(joystick)) {
        SDL_JoystickClose(joystick);
        joystick = nullptr;
    }
    if (!joystick) joystick = open_first_joystick();
    if (!joystick) return JOYERR_UNPLUGGED;

    int axes = SDL_JoystickNumAxes(joystick);
    info->dwXpos = axes > 0 ? axis_position(SDL_JoystickGetAxis(joystick, 0)) : 32767;
    info->dwYpos = axes > 1 ? axis_position(SDL_JoystickGetAxis(joystick, 1)) : 32767;
    info->dwZpos = axes > 2 ? axis_position(SDL_JoystickGetAxis(joystick, 2)) : 32767;
    info->dwButtons = 0;
    info->dwButtonNumber = 0;
    int buttons = SDL_JoystickNumButtons(joystick);
    for (int i = 0; i < buttons && i < 32; ++i) {
        if (SDL_JoystickGetButton(joystick, i)) {
            info->dwButtons |= 1u << i;
            ++info->dwButtonNumber;
        }
    }
    return JOYERR_NOERROR;
}

HANDLE OpenMutexA(DWORD, BOOL, LPCSTR name) {
    int fd = open_lock(name);
    if (fd < 0) return nullptr;
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
        // Nobody holds it: no such mutex exists.
        flock(fd, LOCK_UN);
        close(fd);
        return nullptr;
    }
    return new KernelObject{fd};
}

HANDLE CreateMutexA(void*, BOOL, LPCSTR name) {
    int fd = open_lock(name);
    if (fd < 0) return nullptr;
    // Held for as long as the handle (and so the process) lives.
    flock(fd, LOCK_EX | LOCK_NB);
    return new KernelObject{fd};
}

BOOL ReleaseMutex(HANDLE mutex) { return mutex ? TRUE : FALSE; }

BOOL CloseHandle(HANDLE handle) {
    auto* object = static_cast<KernelObject*>(handle);
    if (!object) return FALSE;
    if (object->fd >= 0) close(object->fd);
    delete object;
    return TRUE;
}
