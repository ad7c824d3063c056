#pragma once

// Internal to the DirectSound stand-in: one buffer on the OpenAL Soft output.
// The buffer's bytes reach an OpenAL source as short chunks copied at its
// cursor; the output's pump thread calls service() so that a few chunks are
// always queued ahead. A buffer thus plays, wraps and stops the way
// DirectSound's does, and the game may rewrite the parts not yet queued
// while it plays (the streaming ring buffer relies on that). The play cursor
// is the start of the chunk being heard plus the source's offset in it.

#include <AL/al.h>

#include <deque>
#include <mutex>
#include <set>
#include <vector>

#include "platform/dsound/output.h"

namespace platform::dsound {

class OpenAlVoice;

// The voices of one output and the lock that every OpenAL call of theirs and
// of the pump thread takes.
struct OpenAlVoices {
    std::recursive_mutex mutex;
    std::set<OpenAlVoice*> voices;
};

class OpenAlVoice final : public Voice {
public:
    // Eight chunks of 25 ms: a fifth of a second queued ahead, so a busy
    // machine does not starve a source between two pump rounds.
    static constexpr int chunks = 8;

    // Takes over the source and the chunk buffers; registers with `voices`.
    OpenAlVoice(OpenAlVoices& voices, const PcmBlock& block, ALuint source, const ALuint (&buffers)[chunks],
                bool can_spatialize);
    ~OpenAlVoice() override;

    void play(bool looping) override;
    void stop() override;
    bool is_playing() override;
    bool is_looping() override;
    DWORD play_cursor() override;
    DWORD write_cursor() override;
    void set_cursor(DWORD position) override;
    void data_changed(DWORD offset, DWORD bytes) override;
    void set_gain(float gain) override;
    void set_frequency(DWORD samples_per_second) override;
    void set_spatial(const Spatial& spatial, float rolloff_factor) override;

    // Keeps the source fed: takes back the chunks heard, queues new ones and
    // restarts a source that ran dry. Called with the lock held.
    void service();

private:
    struct Chunk {
        ALuint buffer;
        DWORD offset;
        DWORD bytes;
    };

    void queue_next_chunk();
    void start_from(DWORD cursor);
    // Stops the source and takes back every chunk.
    void flush();
    DWORD current_cursor();

    OpenAlVoices& voices_;
    const PcmBlock& block_;
    ALuint source_;
    bool can_spatialize_;
    DWORD chunk_bytes_ = 0;
    std::vector<ALuint> free_;
    std::deque<Chunk> queued_;
    DWORD next_fill_ = 0;  // where the next chunk starts
    bool input_ended_ = false;
    bool playing_ = false;
    bool looping_ = false;
    DWORD stopped_cursor_ = 0;
};

}  // namespace platform::dsound
