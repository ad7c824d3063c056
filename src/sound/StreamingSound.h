#pragma once

#include "sound/Sound.h"

namespace pinwheel {

// A long sound played through a 512 KiB ring buffer that always loops: while
// the play cursor is in one half, update() decodes the next part of the file
// into the other.
class StreamingSound : public Sound {
public:
    explicit StreamingSound(DirectSound* direct_sound) : Sound(direct_sound) {}
    ~StreamingSound() override = default;

    bool load(const char* file) override;
    bool play(bool loop) override;
    float get_current_time() const override;
    void update() override;

    // The largest ring buffer, and the decoded size from which a sound streams.
    static constexpr unsigned ring_buffer_bytes = 0x80000;

private:
    // Decodes into [offset, offset + bytes) of the ring buffer.
    void refill(unsigned offset, unsigned bytes);

    bool loop_ = false;
    bool refill_first_half_ = true;
    float time_offset_ = 0.0f;
};

}  // namespace pinwheel
