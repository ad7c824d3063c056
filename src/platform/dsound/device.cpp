// The DirectSound device: creates buffers on the chosen output.

#include <cstdio>
#include <memory>

#include "platform/autoplay.h"
#include "platform/dsound/device_core.h"
#include "platform/dsound/primary_buffer.h"
#include "platform/dsound/secondary_buffer.h"
#include "platform/ref_counted.h"

// Our own identifiers; only this program compares them.
const GUID IID_IDirectSoundBuffer = {0x5057A000, 0x0001, 0x4C00, {0x70, 0x69, 0x6E, 0x77, 0x68, 0x65, 0x65, 0x6C}};
const GUID IID_IDirectSoundBuffer8 = {0x5057A000, 0x0002, 0x4C00, {0x70, 0x69, 0x6E, 0x77, 0x68, 0x65, 0x65, 0x6C}};
const GUID IID_IDirectSound3DBuffer = {0x5057A000, 0x0003, 0x4C00, {0x70, 0x69, 0x6E, 0x77, 0x68, 0x65, 0x65, 0x6C}};
const GUID IID_IDirectSound3DListener = {0x5057A000, 0x0004, 0x4C00, {0x70, 0x69, 0x6E, 0x77, 0x68, 0x65, 0x65, 0x6C}};
const GUID DS3DALG_DEFAULT = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};

namespace platform::dsound {

namespace {

// The device object that DirectSoundCreate8 hands out; it answers no QueryInterface request, and
// every buffer it creates holds the same DeviceCore.
class Device final : public RefCounted<IDirectSound8> {
public:
    // The core is shared rather than owned, so buffers that still hold it keep the output alive
    // after the device itself is released.
    explicit Device(std::unique_ptr<Output> output) : core_(std::make_shared<DeviceCore>(std::move(output))) {}

    HRESULT QueryInterface(REFIID, void** out) override {
        if (out) *out = nullptr;
        return E_NOINTERFACE;
    }
    // Checks run in order: output pointer, aggregation, then description. *out is cleared first,
    // so every later failure leaves it null. A primary-buffer request must carry no size and no
    // format, because the primary buffer describes the output's mix.
    HRESULT CreateSoundBuffer(const DSBUFFERDESC* description, IDirectSoundBuffer** out, void* outer) override {
        if (!out) return DSERR_INVALIDPARAM;
        *out = nullptr;
        if (outer) return DSERR_NOAGGREGATION;
        if (!description || description->dwSize < smallest_description_size) return DSERR_INVALIDPARAM;
        if (description->dwFlags & DSBCAPS_PRIMARYBUFFER) {
            if (description->dwBufferBytes != 0 || description->lpwfxFormat) return DSERR_INVALIDPARAM;
            *out = new PrimaryBuffer(core_, description->dwFlags);
            return DS_OK;
        }
        // A secondary description is checked by SecondaryBuffer::check_description, and its
        // failure code is returned unchanged; a null from create is reported as out of memory.
        if (HRESULT result = SecondaryBuffer::check_description(*description); FAILED(result)) return result;
        SecondaryBuffer* buffer = SecondaryBuffer::create(core_, *description);
        if (!buffer) return DSERR_OUTOFMEMORY;
        *out = static_cast<IDirectSoundBuffer8*>(buffer);
        return DS_OK;
    }

    HRESULT GetCaps(DSCAPS* caps) override {
        // dwSize must match exactly. The structure is then zeroed, so every field not set below
        // reads as zero.
        if (!caps || caps->dwSize != sizeof(DSCAPS)) return DSERR_INVALIDPARAM;
        *caps = DSCAPS{};
        caps->dwSize = sizeof(DSCAPS);
        caps->dwFlags = DSCAPS_PRIMARYMONO | DSCAPS_PRIMARYSTEREO | DSCAPS_PRIMARY8BIT | DSCAPS_PRIMARY16BIT |
                        DSCAPS_CONTINUOUSRATE | DSCAPS_SECONDARYMONO | DSCAPS_SECONDARYSTEREO |
                        DSCAPS_SECONDARY8BIT | DSCAPS_SECONDARY16BIT;
        caps->dwMinSecondarySampleRate = DSBFREQUENCY_MIN;
        caps->dwMaxSecondarySampleRate = DSBFREQUENCY_MAX;
        caps->dwPrimaryBuffers = 1;
        return DS_OK;
    }

    HRESULT SetCooperativeLevel(HWND window, DWORD level) override {
        // Only checks that a window is given and that the level lies in the DSSCL_NORMAL to
        // DSSCL_WRITEPRIMARY range; the level is not kept.
        if (!window || level < DSSCL_NORMAL || level > DSSCL_WRITEPRIMARY) return DSERR_INVALIDPARAM;
        return DS_OK;
    }

private:
    std::shared_ptr<DeviceCore> core_;
};

// Picks the output in this order: silent under the autoplay harness, else OpenAL Soft, else silent
// with a warning.
std::unique_ptr<Output> open_output() {
    // Under the harness nothing is heard and time is virtual.
    if (autoplay::enabled()) return make_silent_output();
    if (auto output = open_openal_output()) return output;
    // Static, so the warning is printed once per process even when several devices fall back.
    static bool told = false;
    if (!told) {
        told = true;
        std::fprintf(stderr, "pinwheel: no sound output could be opened; the game plays silently\n");
    }
    return make_silent_output();
}

}  // namespace

}  // namespace platform::dsound

// Only a null device GUID or default_device is accepted; any other gives DSERR_NODRIVER. Each
// successful call opens a fresh output.
HRESULT WINAPI DirectSoundCreate8(LPCGUID device, LPDIRECTSOUND8* out, void* outer) {
    if (!out) return DSERR_INVALIDPARAM;
    *out = nullptr;
    if (outer) return DSERR_NOAGGREGATION;
    static const GUID default_device{};
    if (device && !(*device == default_device)) return DSERR_NODRIVER;
    *out = new platform::dsound::Device(platform::dsound::open_output());
    return DS_OK;
}
