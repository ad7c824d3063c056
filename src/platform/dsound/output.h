#pragma once

// Internal to the DirectSound stand-in: where buffers are heard. A buffer's
// bytes and format live in the buffer object; its Voice on the output moves
// the play cursor through them. Two outputs exist: OpenAL Soft, and a silent
// one whose cursors move with the clock (the virtual one under the autoplay
// harness, so music-timed scenes are deterministic there).

#include <functional>
#include <memory>
#include <vector>

#include "platform/dsound.h"

namespace platform::dsound {

struct Vector {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// The PCM block of one secondary buffer. The vector never changes size after
// creation, so outputs may keep pointers into it.
struct PcmBlock {
    std::vector<BYTE> bytes;
    WAVEFORMATEX format{};
    DWORD size() const { return static_cast<DWORD>(bytes.size()); }
};

// A buffer's 3-D settings as DirectSound keeps them (left-handed coordinates).
struct Spatial {
    bool enabled = false;  // false for a buffer made without 3-D control
    DWORD mode = DS3DMODE_NORMAL;
    Vector position;
    Vector velocity;
    float min_distance = DS3D_DEFAULTMINDISTANCE;
    float max_distance = DS3D_DEFAULTMAXDISTANCE;
};

struct Listener {
    Vector position;
    Vector velocity;
    Vector front{0.0f, 0.0f, 1.0f};
    Vector top{0.0f, 1.0f, 0.0f};
    float doppler_factor = DS3D_DEFAULTDOPPLERFACTOR;
    float rolloff_factor = DS3D_DEFAULTROLLOFFFACTOR;
};

// One buffer on the output. Cursors are byte offsets into the block.
class Voice {
public:
    virtual ~Voice() = default;
    // Starts from the current cursor, or only changes the looping flag when
    // already playing.
    virtual void play(bool looping) = 0;
    // Stops; the cursor stays where playback was.
    virtual void stop() = 0;
    virtual bool is_playing() = 0;
    virtual bool is_looping() = 0;
    virtual DWORD play_cursor() = 0;
    // Where the game may safely write: past everything already handed to the mixer.
    virtual DWORD write_cursor() = 0;
    virtual void set_cursor(DWORD position) = 0;
    // Bytes [offset, offset + bytes) were rewritten (they may wrap past the end).
    virtual void data_changed(DWORD offset, DWORD bytes) = 0;
    virtual void set_gain(float gain) = 0;
    virtual void set_frequency(DWORD samples_per_second) = 0;
    virtual void set_spatial(const Spatial& spatial, float rolloff_factor) = 0;
};

class Output {
public:
    virtual ~Output() = default;
    virtual std::unique_ptr<Voice> create_voice(const PcmBlock& block) = 0;
    virtual void set_master_gain(float gain) = 0;
    virtual void set_listener(const Listener& listener) = 0;
    // The settings `apply` makes take effect together.
    virtual void batch(const std::function<void()>& apply) = 0;
    // The mixing rate, reported in the device capabilities.
    virtual DWORD mix_rate() const = 0;
};

// The default OpenAL Soft output, or null when none can be opened.
std::unique_ptr<Output> open_openal_output();
std::unique_ptr<Output> make_silent_output();

// DirectSound volume (hundredths of a decibel, -10000 to 0) as an amplitude factor.
float gain_from_volume(LONG volume);

// Moves a cursor over `bytes` bytes of a block of `size` bytes: a looping
// buffer wraps; a non-looping one stops at the end and its cursor returns to
// the start. Shared by the outputs so both end a buffer the same way.
struct CursorStep {
    DWORD cursor;
    bool still_playing;
};
CursorStep advance_cursor(DWORD cursor, DWORD size, DWORD bytes, bool looping);

}  // namespace platform::dsound
