#pragma once

#include "platform/dsound.h"

namespace pinwheel {

class DirectSoundBuffer;

// The DirectSound device with its primary buffer (master volume) and 3-D listener.
class DirectSound {
public:
    // Sets up the device on the default output; throws when a step fails.
    explicit DirectSound(HWND window);
    ~DirectSound();

    DirectSound(const DirectSound&) = delete;
    DirectSound& operator=(const DirectSound&) = delete;

    // A new buffer wrapper, owned by the caller; throws when creation fails.
    DirectSoundBuffer* create_buffer(const DSBUFFERDESC& description);

    IDirectSoundBuffer* get_primary_buffer() const { return primary_buffer_; }
    IDirectSound3DListener* get_listener() const { return listener_; }

private:
    void release();

    IDirectSound8* device_ = nullptr;
    IDirectSoundBuffer* primary_buffer_ = nullptr;
    IDirectSound3DListener* listener_ = nullptr;
    DSCAPS caps_{};
};

}  // namespace pinwheel
