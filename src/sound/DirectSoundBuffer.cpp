/*
 * Wraps one secondary buffer and owns its IDirectSoundBuffer8 reference. After enable_3d(true) it
 * also owns a 3-D interface reference, and the destructor releases both.
 */
#include "sound/DirectSoundBuffer.h"

#include "base/Exception.h"

namespace pinwheel {

DirectSoundBuffer::DirectSoundBuffer(IDirectSoundBuffer8* buffer) : buffer_(buffer) {
    caps_.dwSize = 20;
    HRESULT result = buffer_->GetCaps(&caps_);
    // On failure the constructor releases the reference it took over, so the caller must not
    // release it again.
    if (FAILED(result)) {
        buffer_->Release();
        throw common::exception<long>("DirectSoundBuffer", 12, result);
    }
}

DirectSoundBuffer::~DirectSoundBuffer() {
    if (buffer_3d_) buffer_3d_->Release();
    buffer_->Release();
}

void DirectSoundBuffer::play(bool loop) {
    buffer_->SetCurrentPosition(0);
    buffer_->Play(0, 0, loop ? DSBPLAY_LOOPING : 0);
}

void DirectSoundBuffer::enable_3d(bool on) {
    // Passing false never removes the 3-D interface, and a second enable keeps the first one.
    if (!on || buffer_3d_) return;
    HRESULT result = buffer_->QueryInterface(IID_IDirectSound3DBuffer, reinterpret_cast<void**>(&buffer_3d_));
    if (FAILED(result)) {
        buffer_3d_ = nullptr;
        throw common::exception<long>("DirectSoundBuffer", 29, result);
    }
}

// The rate is the file's own times the factor, so 2.0 plays an octave up.
void DirectSoundBuffer::set_speed(float speed) {
    speed_ = speed;
    // Resetting to the original rate first makes GetFrequency report the file's own rate rather
    // than a previous speed's. For example, 22050 Hz at speed 1.5 gives 33075.
    buffer_->SetFrequency(DSBFREQUENCY_ORIGINAL);
    DWORD original = 0;
    buffer_->GetFrequency(&original);
    double frequency = static_cast<double>(original) * speed;
    // Out-of-range values are refused by SetFrequency; keep the conversion defined.
    if (!(frequency >= 0.0)) frequency = 0.0;
    if (frequency > 4.0e9) frequency = 4.0e9;
    buffer_->SetFrequency(static_cast<DWORD>(frequency));
}

}  // namespace pinwheel
