/*
 * Owns the DirectSound device, its primary buffer and the 3-D listener taken from that buffer, and
 * makes secondary buffers from the device. The constructor builds them in order, each step needing
 * the one before. Any failure runs release() before the exception goes on. release() drops the
 * references, listener first and device last, and clears the pointers, so a later destructor call
 * releases nothing twice.
 */
#include "sound/DirectSound.h"

#include "base/Exception.h"
#include "sound/DirectSoundBuffer.h"

namespace pinwheel {

namespace {

// Turns a failed HRESULT into an exception carrying the given number and the result code.
void check(HRESULT result, int line) {
    if (FAILED(result)) throw common::exception<long>("DirectSound", line, result);
}

}  // namespace

DirectSound::DirectSound(HWND window) {
    // Whatever was set up before a failing step is released again.
    try {
        check(DirectSoundCreate8(nullptr, &device_, nullptr), 15);
        check(device_->SetCooperativeLevel(window, DSSCL_PRIORITY), 16);
        caps_.dwSize = 96;
        check(device_->GetCaps(&caps_), 19);

        DSBUFFERDESC description{};
        description.dwSize = 36;
        description.dwFlags = DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRL3D | DSBCAPS_CTRLVOLUME;
        description.dwBufferBytes = 0;
        description.lpwfxFormat = nullptr;
        check(device_->CreateSoundBuffer(&description, &primary_buffer_, nullptr), 25);

        check(primary_buffer_->QueryInterface(IID_IDirectSound3DListener, reinterpret_cast<void**>(&listener_)), 29);
        // Deferred, so the Doppler and rolloff factors take effect only at the listener's next
        // CommitDeferredSettings.
        check(listener_->SetDopplerFactor(2.0f, DS3D_DEFERRED), 30);
        check(listener_->SetRolloffFactor(1.0f, DS3D_DEFERRED), 31);
    } catch (...) {
        release();
        throw;
    }
}

DirectSound::~DirectSound() { release(); }

void DirectSound::release() {
    if (listener_) listener_->Release();
    if (primary_buffer_) primary_buffer_->Release();
    if (device_) device_->Release();
    listener_ = nullptr;
    primary_buffer_ = nullptr;
    device_ = nullptr;
}

DirectSoundBuffer* DirectSound::create_buffer(const DSBUFFERDESC& description) {
    IDirectSoundBuffer* buffer = nullptr;
    check(device_->CreateSoundBuffer(&description, &buffer, nullptr), 58);
    IDirectSoundBuffer8* buffer_8 = nullptr;
    HRESULT result = buffer->QueryInterface(IID_IDirectSoundBuffer8, reinterpret_cast<void**>(&buffer_8));
    // The plain interface's reference is dropped whether or not the query worked; on success the
    // wrapper holds only the IDirectSoundBuffer8 reference.
    buffer->Release();
    check(result, 64);
    return new DirectSoundBuffer(buffer_8);
}

}  // namespace pinwheel
