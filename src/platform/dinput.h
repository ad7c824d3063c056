/*
 * Declares the mouse part of the DirectInput 8 interface the game calls. `DirectInput8Create`
 * hands back a root object whose `CreateDevice` makes a device; that device is given a data
 * format, cooperative level and properties, acquired, and `GetDeviceState` fills a `DIMOUSESTATE`.
 */
#pragma once

// Our stand-in for the DirectInput 8 system mouse in relative mode: motion
// since the previous read in pixels, the wheel and four buttons.

#include "platform/guid.h"
#include "platform/hresult.h"
#include "platform/win32.h"

constexpr DWORD DIRECTINPUT_VERSION = 0x0800;

extern const GUID IID_IDirectInput8A;
extern const GUID GUID_SysMouse;

struct DIMOUSESTATE {
    LONG lX;
    LONG lY;
    LONG lZ;
    BYTE rgbButtons[4];
};
// Three 4-byte axes and four button bytes make 16; the assert pins that layout so a caller's
// sizeof matches what the state is written as.
static_assert(sizeof(DIMOUSESTATE) == 16);

struct DIDATAFORMAT {
    DWORD dwSize;
    DWORD dwObjSize;
    DWORD dwFlags;
    DWORD dwDataSize;
    DWORD dwNumObjs;
    const void* rgodf;
};
extern const DIDATAFORMAT c_dfDIMouse;

struct DIPROPHEADER {
    DWORD dwSize;
    DWORD dwHeaderSize;
    DWORD dwObj;
    DWORD dwHow;
};

// A property travels as a pointer to `diph`, with its value following in the same struct.
struct DIPROPDWORD {
    DIPROPHEADER diph;
    DWORD dwData;
};

constexpr DWORD DIPH_DEVICE = 0;
constexpr DWORD DIPROPAXISMODE_ABS = 0;
constexpr DWORD DIPROPAXISMODE_REL = 1;
// DirectInput names its properties by small integers; we pass the number itself.
using DIPROPERTY_ID = std::uintptr_t;
constexpr DIPROPERTY_ID DIPROP_BUFFERSIZE = 1;
constexpr DIPROPERTY_ID DIPROP_AXISMODE = 2;

constexpr DWORD DISCL_EXCLUSIVE = 0x00000001;
constexpr DWORD DISCL_NONEXCLUSIVE = 0x00000002;
constexpr DWORD DISCL_FOREGROUND = 0x00000004;
constexpr DWORD DISCL_BACKGROUND = 0x00000008;
constexpr DWORD DISCL_NOWINKEY = 0x00000010;

// The destructor is protected, so a device ends through `Release`, never `delete`.
class IDirectInputDevice8A {
public:
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
    virtual HRESULT SetDataFormat(const DIDATAFORMAT* format) = 0;
    virtual HRESULT SetCooperativeLevel(HWND window, DWORD flags) = 0;
    virtual HRESULT SetProperty(DIPROPERTY_ID property, const DIPROPHEADER* header) = 0;
    virtual HRESULT Acquire() = 0;
    virtual HRESULT Unacquire() = 0;
    virtual HRESULT GetDeviceState(DWORD size, void* data) = 0;

protected:
    virtual ~IDirectInputDevice8A() = default;
};

class IDirectInput8A {
public:
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
    virtual HRESULT CreateDevice(REFGUID device, IDirectInputDevice8A** out, void* outer) = 0;

protected:
    virtual ~IDirectInput8A() = default;
};

using LPDIRECTINPUT8A = IDirectInput8A*;
using LPDIRECTINPUTDEVICE8A = IDirectInputDevice8A*;

// The root object comes back through `out` as `void**`, so the caller casts it to
// `IDirectInput8A*`.
HRESULT WINAPI DirectInput8Create(HINSTANCE instance, DWORD version, REFIID interface_id, void** out, void* outer);
