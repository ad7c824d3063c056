/*
 * Streams one DirectSound buffer through an OpenAL source using a ring of chunk buffers. service()
 * moves heard chunks from queued_ back to free_ and refills them from next_fill_. Cursor changes,
 * loop changes and rewrites of queued bytes all go through flush() followed by start_from(). The
 * play cursor is recovered by walking the queued chunks with the source's sample offset.
 */
#include "platform/dsound/openal_voice.h"

#include <AL/alext.h>

#include <algorithm>
#include <cstdint>

namespace platform::dsound {

namespace {

// DirectSound's coordinates are left-handed, OpenAL's right-handed: z flips.
void set_vector(ALuint source, ALenum parameter, const Vector& v) { alSource3f(source, parameter, v.x, v.y, -v.z); }

ALenum al_format(const WAVEFORMATEX& format) {
    bool stereo = format.nChannels == 2;
    // Two channels mean stereo and any other count means mono; 8 bits picks the 8-bit formats and
    // any other depth the 16-bit ones.
    if (format.wBitsPerSample == 8) return stereo ? AL_FORMAT_STEREO8 : AL_FORMAT_MONO8;
    return stereo ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
}

// Whether [a, a + a_bytes) and [b, b + b_bytes) meet on a ring of `size` bytes.
bool ranges_meet(DWORD a, DWORD a_bytes, DWORD b, DWORD b_bytes, DWORD size) {
    auto meets_linear = [](std::uint64_t a0, std::uint64_t a1, std::uint64_t b0, std::uint64_t b1) {
        return a0 < b1 && b0 < a1;
    };
    // Unroll each range over two laps of the ring.
    for (std::uint64_t lap_a : {std::uint64_t{0}, std::uint64_t{size}}) {
        for (std::uint64_t lap_b : {std::uint64_t{0}, std::uint64_t{size}}) {
            if (meets_linear(a + lap_a, a + lap_a + a_bytes, b + lap_b, b + lap_b + b_bytes)) return true;
        }
    }
    return false;
}

}  // namespace

OpenAlVoice::OpenAlVoice(OpenAlVoices& voices, const PcmBlock& block, ALuint source, const ALuint (&buffers)[chunks],
                         bool can_spatialize)
    : voices_(voices), block_(block), source_(source), can_spatialize_(can_spatialize) {
    free_.assign(std::begin(buffers), std::end(buffers));
    // A chunk is 25 ms but at least 256 frames. At 22050 Hz that is 551 frames, or 2204 bytes with
    // 4-byte frames; at 8000 Hz it is 200 frames, raised to 256.
    DWORD frames = std::max<DWORD>(256, block.format.nSamplesPerSec / 40);
    chunk_bytes_ = frames * block.format.nBlockAlign;
    set_spatial(Spatial{}, DS3D_DEFAULTROLLOFFFACTOR);
    std::lock_guard lock(voices_.mutex);
    // Registered last, so the pump never services a voice that is still being built.
    voices_.voices.insert(this);
}

OpenAlVoice::~OpenAlVoice() {
    std::lock_guard lock(voices_.mutex);
    voices_.voices.erase(this);
    // flush returns every queued buffer to free_, so the delete below covers all chunk buffers.
    flush();
    alDeleteSources(1, &source_);
    alDeleteBuffers(static_cast<ALsizei>(free_.size()), free_.data());
}

void OpenAlVoice::play(bool looping) {
    std::lock_guard lock(voices_.mutex);
    if (playing_) {
        // Changing the loop flag while playing requeues from the current cursor, because the
        // queued chunks and input_ended_ were set under the old flag.
        if (looping == looping_) return;
        DWORD cursor = current_cursor();
        flush();
        looping_ = looping;
        start_from(cursor);
        return;
    }
    looping_ = looping;
    playing_ = true;
    start_from(stopped_cursor_);
}

void OpenAlVoice::stop() {
    std::lock_guard lock(voices_.mutex);
    if (!playing_) return;
    stopped_cursor_ = current_cursor();
    flush();
    playing_ = false;
}

bool OpenAlVoice::is_playing() {
    std::lock_guard lock(voices_.mutex);
    // Servicing first lets a non-looping buffer that ran out report stopped without waiting for
    // the pump.
    service();
    return playing_;
}

bool OpenAlVoice::is_looping() {
    std::lock_guard lock(voices_.mutex);
    return looping_;
}

DWORD OpenAlVoice::play_cursor() {
    std::lock_guard lock(voices_.mutex);
    return current_cursor();
}

DWORD OpenAlVoice::write_cursor() {
    std::lock_guard lock(voices_.mutex);
    service();
    if (!playing_) return stopped_cursor_;
    return next_fill_ % block_.size();
}

void OpenAlVoice::set_cursor(DWORD position) {
    std::lock_guard lock(voices_.mutex);
    if (!playing_) {
        stopped_cursor_ = position;
        return;
    }
    flush();
    start_from(position);
}

void OpenAlVoice::data_changed(DWORD offset, DWORD bytes) {
    std::lock_guard lock(voices_.mutex);
    if (!playing_ || queued_.empty()) return;
    DWORD cursor = current_cursor();
    // ahead is the queued span from cursor to next_fill_: with size 1000, cursor 900 and
    // next_fill_ 200 it is 300. A result of 0 means the whole ring is queued.
    DWORD ahead = static_cast<DWORD>((next_fill_ + block_.size() - cursor) % block_.size());
    if (ahead == 0) ahead = block_.size();
    if (!ranges_meet(cursor, ahead, offset, bytes, block_.size())) return;
    // Already queued bytes were rewritten: queue them afresh from here.
    flush();
    start_from(cursor);
}

void OpenAlVoice::set_gain(float gain) {
    std::lock_guard lock(voices_.mutex);
    alSourcef(source_, AL_GAIN, gain);
}

void OpenAlVoice::set_frequency(DWORD samples_per_second) {
    std::lock_guard lock(voices_.mutex);
    // Pitch is the requested rate over the block's own rate: 44100 on a 22050 Hz block plays at
    // 2.0.
    alSourcef(source_, AL_PITCH,
              static_cast<float>(samples_per_second) / static_cast<float>(block_.format.nSamplesPerSec));
}

void OpenAlVoice::set_spatial(const Spatial& spatial, float rolloff_factor) {
    std::lock_guard lock(voices_.mutex);
    // A non-3D buffer, or one in DS3DMODE_DISABLE, sits at the listener with rolloff 0 and is not
    // attenuated. Only DS3DMODE_NORMAL is placed in world space; any other mode is relative to the
    // listener.
    bool positioned = spatial.enabled && spatial.mode != DS3DMODE_DISABLE;
    if (can_spatialize_) alSourcei(source_, AL_SOURCE_SPATIALIZE_SOFT, spatial.enabled ? AL_TRUE : AL_AUTO_SOFT);
    alSourcei(source_, AL_SOURCE_RELATIVE, spatial.enabled && spatial.mode == DS3DMODE_NORMAL ? AL_FALSE : AL_TRUE);
    set_vector(source_, AL_POSITION, positioned ? spatial.position : Vector{});
    set_vector(source_, AL_VELOCITY, positioned ? spatial.velocity : Vector{});
    alSourcef(source_, AL_REFERENCE_DISTANCE, spatial.min_distance);
    alSourcef(source_, AL_MAX_DISTANCE, spatial.max_distance);
    alSourcef(source_, AL_ROLLOFF_FACTOR, positioned ? rolloff_factor : 0.0f);
}

void OpenAlVoice::service() {
    if (!playing_) return;
    ALint state = AL_STOPPED;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    ALint processed = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
    for (; processed > 0 && !queued_.empty(); --processed) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source_, 1, &buffer);
        free_.push_back(buffer);
        queued_.pop_front();
    }
    while (!free_.empty() && !input_ended_) queue_next_chunk();
    if (state == AL_PLAYING) return;
    // A source that stopped with chunks still queued is restarted, whether it was just started or
    // starved between pump rounds.
    if (!queued_.empty()) {
        alSourcePlay(source_);
    } else if (input_ended_) {
        // A non-looping buffer played to its end: it stops and its cursor
        // returns to the start.
        playing_ = false;
        stopped_cursor_ = 0;
    }
}

void OpenAlVoice::queue_next_chunk() {
    DWORD size = block_.size();
    // The last chunk stops at the block's end: with size 10000, chunk 2204 and next_fill_ 8816 it
    // holds 1184 bytes.
    DWORD bytes = std::min(chunk_bytes_, size - next_fill_);
    ALuint buffer = free_.back();
    free_.pop_back();
    alBufferData(buffer, al_format(block_.format), block_.bytes.data() + next_fill_, static_cast<ALsizei>(bytes),
                 static_cast<ALsizei>(block_.format.nSamplesPerSec));
    alSourceQueueBuffers(source_, 1, &buffer);
    queued_.push_back(Chunk{buffer, next_fill_, bytes});
    next_fill_ += bytes;
    if (next_fill_ >= size) {
        next_fill_ = 0;
        if (!looping_) input_ended_ = true;
    }
}

void OpenAlVoice::start_from(DWORD cursor) {
    next_fill_ = cursor;
    input_ended_ = false;
    service();
}

void OpenAlVoice::flush() {
    alSourceStop(source_);
    // Detaching the buffer from the stopped source unqueues every chunk, so all of them can be
    // reused.
    alSourcei(source_, AL_BUFFER, 0);
    for (const Chunk& chunk : queued_) free_.push_back(chunk.buffer);
    queued_.clear();
}

DWORD OpenAlVoice::current_cursor() {
    service();
    if (!playing_) return stopped_cursor_;
    if (queued_.empty()) return next_fill_;
    // The offset counts from the first chunk still queued.
    ALint frames = 0;
    alGetSourcei(source_, AL_SAMPLE_OFFSET, &frames);
    // Example: chunks at 8816 (1184 bytes) and 0 (2204 bytes), offset 400 frames × 4 = 1600. That
    // is 416 past the first chunk, so the cursor is 416.
    DWORD offset = static_cast<DWORD>(std::max(frames, 0)) * block_.format.nBlockAlign;
    for (const Chunk& chunk : queued_) {
        if (offset < chunk.bytes) return chunk.offset + offset;
        offset -= chunk.bytes;
    }
    // An offset beyond all queued bytes means the end of the last chunk, wrapped so that the
    // block's end reads as 0.
    const Chunk& last = queued_.back();
    return (last.offset + last.bytes) % block_.size();
}

}  // namespace platform::dsound
