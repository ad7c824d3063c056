/*
 * Maps HRESULT values from COM, Direct3D, D3DX, DirectSound and DirectInput to a symbolic name and
 * a short description, keeping one static table that both public functions search.
 * DXGetErrorString falls back to a hexadecimal spelling for values not in the table, written into
 * a per-thread buffer. DXGetErrorDescription falls back to a fixed text instead. Lookups scan the
 * table in order, so the first entry with a matching value decides the answer.
 */
#include "platform/dxerr.h"

#include <cstdio>

#include "platform/hresult.h"

namespace {

// One row of the table; name and description point to string literals, so the pointers handed to
// callers stay valid for the whole run.
struct ErrorText {
    // Compared by value; several symbols can share one value.
    HRESULT code;
    // The symbol's own spelling, produced by the macro below.
    const char* name;
    const char* description;
};

// The # operator turns the code argument into its own spelling, so each row's name always matches
// the symbol whose value it holds: ERROR_TEXT(E_FAIL, ...) yields {E_FAIL, "E_FAIL", ...}.
#define ERROR_TEXT(code, description) {code, #code, description}

// Where several interfaces share one value (E_FAIL is also DSERR_GENERIC and
// DIERR_GENERIC), the generic name is listed.
constexpr ErrorText error_texts[] = {
    ERROR_TEXT(S_OK, "The function completed successfully"),
    ERROR_TEXT(S_FALSE, "Call successful, but returned FALSE"),
    ERROR_TEXT(E_NOTIMPL, "The function called is not supported at this time"),
    ERROR_TEXT(E_NOINTERFACE, "The requested COM interface is not available"),
    ERROR_TEXT(E_POINTER, "An invalid pointer was passed"),
    ERROR_TEXT(E_FAIL, "An undetermined error occurred"),
    ERROR_TEXT(E_ACCESSDENIED, "Access is denied"),
    ERROR_TEXT(E_OUTOFMEMORY, "Ran out of memory"),
    ERROR_TEXT(E_INVALIDARG, "An invalid parameter was passed to the returning function"),
    ERROR_TEXT(CLASS_E_NOAGGREGATION, "This object does not support aggregation"),
    ERROR_TEXT(REGDB_E_CLASSNOTREG, "The device or component is not registered"),
    ERROR_TEXT(D3DOK_NOAUTOGEN, "Mipmaps are not generated automatically for this format"),
    ERROR_TEXT(D3DERR_WRONGTEXTUREFORMAT, "The pixel format of the texture surface is not valid"),
    ERROR_TEXT(D3DERR_UNSUPPORTEDCOLOROPERATION, "The device does not support a specified texture-blending operation for color values"),
    ERROR_TEXT(D3DERR_UNSUPPORTEDCOLORARG, "The device does not support a specified texture-blending argument for color values"),
    ERROR_TEXT(D3DERR_UNSUPPORTEDALPHAOPERATION, "The device does not support a specified texture-blending operation for the alpha channel"),
    ERROR_TEXT(D3DERR_UNSUPPORTEDALPHAARG, "The device does not support a specified texture-blending argument for the alpha channel"),
    ERROR_TEXT(D3DERR_TOOMANYOPERATIONS, "The application is requesting more texture-filtering operations than the device supports"),
    ERROR_TEXT(D3DERR_CONFLICTINGTEXTUREFILTER, "The current texture filters cannot be used together"),
    ERROR_TEXT(D3DERR_UNSUPPORTEDFACTORVALUE, "The device does not support the specified texture factor value"),
    ERROR_TEXT(D3DERR_CONFLICTINGRENDERSTATE, "The currently set render states cannot be used together"),
    ERROR_TEXT(D3DERR_UNSUPPORTEDTEXTUREFILTER, "The device does not support the specified texture filter"),
    ERROR_TEXT(D3DERR_CONFLICTINGTEXTUREPALETTE, "The current textures cannot be used simultaneously"),
    ERROR_TEXT(D3DERR_DRIVERINTERNALERROR, "Internal driver error"),
    ERROR_TEXT(D3DERR_NOTFOUND, "The requested item was not found"),
    ERROR_TEXT(D3DERR_MOREDATA, "There is more data available than the specified buffer size can hold"),
    ERROR_TEXT(D3DERR_DEVICELOST, "The device has been lost but cannot be reset at this time"),
    ERROR_TEXT(D3DERR_DEVICENOTRESET, "The device has been lost but can be reset at this time"),
    ERROR_TEXT(D3DERR_NOTAVAILABLE, "This device does not support the queried technique"),
    ERROR_TEXT(D3DERR_OUTOFVIDEOMEMORY, "Direct3D does not have enough display memory to perform the operation"),
    ERROR_TEXT(D3DERR_INVALIDDEVICE, "The requested device type is not valid"),
    ERROR_TEXT(D3DERR_INVALIDCALL, "Invalid call"),
    ERROR_TEXT(D3DERR_DRIVERINVALIDCALL, "The driver reported an invalid call"),
    ERROR_TEXT(D3DERR_WASSTILLDRAWING, "The device was still drawing"),
    ERROR_TEXT(D3DERR_DEVICEREMOVED, "The hardware adapter has been removed"),
    ERROR_TEXT(D3DXERR_CANNOTMODIFYINDEXBUFFER, "The index buffer cannot be modified"),
    ERROR_TEXT(D3DXERR_INVALIDMESH, "The mesh is invalid"),
    ERROR_TEXT(D3DXERR_CANNOTATTRSORT, "Attribute sort is not supported as an optimization technique"),
    ERROR_TEXT(D3DXERR_SKINNINGNOTSUPPORTED, "Skinning is not supported"),
    ERROR_TEXT(D3DXERR_TOOMANYINFLUENCES, "Too many influences specified"),
    ERROR_TEXT(D3DXERR_INVALIDDATA, "The data is invalid"),
    ERROR_TEXT(D3DXERR_LOADEDMESHASNODATA, "The mesh has no data"),
    ERROR_TEXT(D3DXERR_DUPLICATENAMEDFRAGMENT, "A fragment with that name already exists"),
    ERROR_TEXT(D3DXERR_CANNOTREMOVELASTITEM, "The last item cannot be deleted"),
    ERROR_TEXT(DSERR_ALLOCATED, "The request failed because resources, such as a priority level, were already in use by another caller"),
    ERROR_TEXT(DSERR_CONTROLUNAVAIL, "The buffer control (volume, pan, and so on) requested by the caller is not available"),
    ERROR_TEXT(DSERR_INVALIDCALL, "This function is not valid for the current state of this object"),
    ERROR_TEXT(DSERR_PRIOLEVELNEEDED, "A cooperative level of DSSCL_PRIORITY or higher is required"),
    ERROR_TEXT(DSERR_BADFORMAT, "The specified wave format is not supported"),
    ERROR_TEXT(DSERR_NODRIVER, "No sound driver is available for use"),
    ERROR_TEXT(DSERR_ALREADYINITIALIZED, "The object is already initialized"),
    ERROR_TEXT(DSERR_BUFFERLOST, "The buffer memory has been lost and must be restored"),
    ERROR_TEXT(DSERR_OTHERAPPHASPRIO, "Another application has a higher priority level"),
    ERROR_TEXT(DSERR_UNINITIALIZED, "The Initialize method has not been called or has not been called successfully"),
    ERROR_TEXT(DSERR_BUFFERTOOSMALL, "The buffer size is not great enough to enable effects processing"),
    ERROR_TEXT(DSERR_DS8_REQUIRED, "A DirectSound object of class CLSID_DirectSound8 or later is required"),
    ERROR_TEXT(DSERR_SENDLOOP, "A circular loop of send effects was detected"),
    ERROR_TEXT(DSERR_BADSENDBUFFERGUID, "The GUID specified in an audiopath file does not match a valid mix-in buffer"),
    ERROR_TEXT(DSERR_FXUNAVAILABLE, "The effects requested could not be found on the system"),
    ERROR_TEXT(DSERR_OBJECTNOTFOUND, "The requested object was not found"),
    ERROR_TEXT(DIERR_OLDDIRECTINPUTVERSION, "The application requires a newer version of DirectInput"),
    ERROR_TEXT(DIERR_BETADIRECTINPUTVERSION, "The application was written for an unsupported prerelease version of DirectInput"),
    ERROR_TEXT(DIERR_BADDRIVERVER, "The object could not be created due to an incompatible driver version"),
    ERROR_TEXT(DIERR_NOTFOUND, "The requested object does not exist"),
    ERROR_TEXT(DIERR_NOTINITIALIZED, "This object has not been initialized"),
    ERROR_TEXT(DIERR_ALREADYINITIALIZED, "This object is already initialized"),
    ERROR_TEXT(DIERR_INPUTLOST, "Access to the input device has been lost and must be re-acquired"),
    ERROR_TEXT(DIERR_ACQUIRED, "The operation cannot be performed while the device is acquired"),
    ERROR_TEXT(DIERR_NOTACQUIRED, "The operation cannot be performed unless the device is acquired"),
};

#undef ERROR_TEXT

// Scans every row in order and returns the first one with the same value, or null when none
// matches.
const ErrorText* find(HRESULT hr) {
    for (const ErrorText& entry : error_texts) {
        // Earlier rows win, so moving a row can change which name a shared value reports.
        if (entry.code == hr) return &entry;
    }
    // Null tells both callers to use their fallback text.
    return nullptr;
}

}  // namespace

const char* WINAPI DXGetErrorString(HRESULT hr) {
    // Known codes return the literal from the table, which needs no buffer.
    if (const ErrorText* entry = find(hr)) return entry->name;
    // thread_local gives each thread its own buffer, so two threads formatting unknown codes don't
    // overwrite each other's text; within one thread the next unknown code reuses it, so callers
    // must copy the text before asking again.
    static thread_local char unknown[32];
    // The cast lets %08X print the full 32-bit pattern: 0x1234 reads "0x00001234", and a failure
    // code, whose top bit is set, prints as eight digits without a minus sign. Eleven characters
    // with the terminator fit easily in 32.
    std::snprintf(unknown, sizeof unknown, "0x%08X", static_cast<unsigned>(hr));
    return unknown;
}

// Same lookup as DXGetErrorString, returning the description field instead of the name.
const char* WINAPI DXGetErrorDescription(HRESULT hr) {
    if (const ErrorText* entry = find(hr)) return entry->description;
    // A literal, so unlike the name fallback it is the same pointer for every unknown code and
    // every thread.
    return "Unknown error";
}
