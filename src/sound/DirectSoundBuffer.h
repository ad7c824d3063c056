#pragma once

#include "platform/dsound.h"

namespace pinwheel {

// One secondary DirectSound buffer, with its 3-D interface once enabled.
class DirectSoundBuffer {
public:
    // Takes over the reference; throws when the buffer's capabilities cannot be read.
    explicit DirectSoundBuffer(IDirectSoundBuffer8* buffer);
    ~DirectSoundBuffer();

    DirectSoundBuffer(const DirectSoundBuffer&) = delete;
    DirectSoundBuffer& operator=(const DirectSoundBuffer&) = delete;

    // Rewinds and plays; the results are not examined.
    void play(bool loop);
    void enable_3d(bool on);

    void set_speed(float speed);
    float get_speed() const { return speed_; }
    unsigned get_buffer_bytes() const { return caps_.dwBufferBytes; }

    IDirectSoundBuffer8* get_buffer() const { return buffer_; }
    IDirectSound3DBuffer* get_buffer_3d() const { return buffer_3d_; }

private:
    IDirectSoundBuffer8* buffer_;
    IDirectSound3DBuffer* buffer_3d_ = nullptr;
    DSBCAPS caps_{};
    float speed_ = 1.0f;
};

}  // namespace pinwheel
