// The OpenAL Soft output. Each DirectSound buffer is one OpenAL source fed
// with short chunks copied from the buffer's bytes at its cursor; a pump
// thread keeps a few chunks queued ahead, so a buffer plays, wraps and stops
// the way DirectSound's does, and the game may rewrite the parts not yet
// queued while it plays (the streaming ring buffer relies on that). The play
// cursor is the start of the chunk being heard plus the source's offset in it.

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>
#include <thread>

#include "platform/dsound/output.h"

namespace platform::dsound {

namespace {

// Eight chunks of 25 ms: a fifth of a second queued ahead, so a busy
// machine does not starve a source between two pump rounds.
constexpr int chunks_per_voice = 8;
constexpr auto pump_interval = std::chrono::milliseconds(5);

// DirectSound's coordinates are left-handed, OpenAL's right-handed: z flips.
void set_vector(ALuint source, ALenum parameter, const Vector& v) { alSource3f(source, parameter, v.x, v.y, -v.z); }

ALenum al_format(const WAVEFORMATEX& format) {
    bool stereo = format.nChannels == 2;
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

class OpenAlVoice;

class OpenAlOutput final : public Output {
public:
    OpenAlOutput(ALCdevice* device, ALCcontext* context);
    ~OpenAlOutput() override;

    std::unique_ptr<Voice> create_voice(const PcmBlock& block) override;
    void set_master_gain(float gain) override {
        std::lock_guard lock(mutex_);
        alListenerf(AL_GAIN, gain);
    }
    void set_listener(const Listener& listener) override;
    void batch(const std::function<void()>& apply) override;
    DWORD mix_rate() const override { return mix_rate_; }

    std::recursive_mutex mutex_;
    std::set<OpenAlVoice*> voices_;

private:
    void pump();

    ALCdevice* device_;
    ALCcontext* context_;
    DWORD mix_rate_ = 44100;
    LPALDEFERUPDATESSOFT defer_updates_ = nullptr;
    LPALPROCESSUPDATESSOFT process_updates_ = nullptr;
    std::condition_variable_any wake_;
    bool quit_ = false;
    std::thread pump_thread_;
};

class OpenAlVoice final : public Voice {
public:
    OpenAlVoice(OpenAlOutput& output, const PcmBlock& block, ALuint source, const ALuint (&buffers)[chunks_per_voice],
                bool can_spatialize)
        : output_(output), block_(block), source_(source), can_spatialize_(can_spatialize) {
        free_.assign(std::begin(buffers), std::end(buffers));
        DWORD frames = std::max<DWORD>(256, block.format.nSamplesPerSec / 40);
        chunk_bytes_ = frames * block.format.nBlockAlign;
        set_spatial(Spatial{}, DS3D_DEFAULTROLLOFFFACTOR);
    }

    ~OpenAlVoice() override {
        std::lock_guard lock(output_.mutex_);
        output_.voices_.erase(this);
        flush();
        alDeleteSources(1, &source_);
        alDeleteBuffers(static_cast<ALsizei>(free_.size()), free_.data());
    }

    void play(bool looping) override {
        std::lock_guard lock(output_.mutex_);
        if (playing_) {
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

    void stop() override {
        std::lock_guard lock(output_.mutex_);
        if (!playing_) return;
        stopped_cursor_ = current_cursor();
        flush();
        playing_ = false;
    }

    bool is_playing() override {
        std::lock_guard lock(output_.mutex_);
        service();
        return playing_;
    }

    bool is_looping() override {
        std::lock_guard lock(output_.mutex_);
        return looping_;
    }

    DWORD play_cursor() override {
        std::lock_guard lock(output_.mutex_);
        return current_cursor();
    }

    DWORD write_cursor() override {
        std::lock_guard lock(output_.mutex_);
        service();
        if (!playing_) return stopped_cursor_;
        return next_fill_ % block_.size();
    }

    void set_cursor(DWORD position) override {
        std::lock_guard lock(output_.mutex_);
        if (!playing_) {
            stopped_cursor_ = position;
            return;
        }
        flush();
        start_from(position);
    }

    void data_changed(DWORD offset, DWORD bytes) override {
        std::lock_guard lock(output_.mutex_);
        if (!playing_ || queued_.empty()) return;
        DWORD cursor = current_cursor();
        DWORD ahead = static_cast<DWORD>((next_fill_ + block_.size() - cursor) % block_.size());
        if (ahead == 0) ahead = block_.size();
        if (!ranges_meet(cursor, ahead, offset, bytes, block_.size())) return;
        // Already queued bytes were rewritten: queue them afresh from here.
        flush();
        start_from(cursor);
    }

    void set_gain(float gain) override {
        std::lock_guard lock(output_.mutex_);
        alSourcef(source_, AL_GAIN, gain);
    }

    void set_frequency(DWORD samples_per_second) override {
        std::lock_guard lock(output_.mutex_);
        alSourcef(source_, AL_PITCH,
                  static_cast<float>(samples_per_second) / static_cast<float>(block_.format.nSamplesPerSec));
    }

    void set_spatial(const Spatial& spatial, float rolloff_factor) override {
        std::lock_guard lock(output_.mutex_);
        bool positioned = spatial.enabled && spatial.mode != DS3DMODE_DISABLE;
        if (can_spatialize_) alSourcei(source_, AL_SOURCE_SPATIALIZE_SOFT, spatial.enabled ? AL_TRUE : AL_AUTO_SOFT);
        alSourcei(source_, AL_SOURCE_RELATIVE, spatial.enabled && spatial.mode == DS3DMODE_NORMAL ? AL_FALSE : AL_TRUE);
        set_vector(source_, AL_POSITION, positioned ? spatial.position : Vector{});
        set_vector(source_, AL_VELOCITY, positioned ? spatial.velocity : Vector{});
        alSourcef(source_, AL_REFERENCE_DISTANCE, spatial.min_distance);
        alSourcef(source_, AL_MAX_DISTANCE, spatial.max_distance);
        alSourcef(source_, AL_ROLLOFF_FACTOR, positioned ? rolloff_factor : 0.0f);
    }

    // Keeps the source fed: takes back the chunks heard, queues new ones and
    // restarts a source that ran dry. Called with the output's lock held.
    void service() {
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
        if (!queued_.empty()) {
            alSourcePlay(source_);
        } else if (input_ended_) {
            // A non-looping buffer played to its end: it stops and its cursor
            // returns to the start.
            playing_ = false;
            stopped_cursor_ = 0;
        }
    }

private:
    struct Chunk {
        ALuint buffer;
        DWORD offset;
        DWORD bytes;
    };

    void queue_next_chunk() {
        DWORD size = block_.size();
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

    void start_from(DWORD cursor) {
        next_fill_ = cursor;
        input_ended_ = false;
        service();
    }

    // Stops the source and takes back every chunk.
    void flush() {
        alSourceStop(source_);
        alSourcei(source_, AL_BUFFER, 0);
        for (const Chunk& chunk : queued_) free_.push_back(chunk.buffer);
        queued_.clear();
    }

    DWORD current_cursor() {
        service();
        if (!playing_) return stopped_cursor_;
        if (queued_.empty()) return next_fill_;
        // The offset counts from the first chunk still queued.
        ALint frames = 0;
        alGetSourcei(source_, AL_SAMPLE_OFFSET, &frames);
        DWORD offset = static_cast<DWORD>(std::max(frames, 0)) * block_.format.nBlockAlign;
        for (const Chunk& chunk : queued_) {
            if (offset < chunk.bytes) return chunk.offset + offset;
            offset -= chunk.bytes;
        }
        const Chunk& last = queued_.back();
        return (last.offset + last.bytes) % block_.size();
    }

    OpenAlOutput& output_;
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

OpenAlOutput::OpenAlOutput(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {
    ALCint frequency = 0;
    alcGetIntegerv(device_, ALC_FREQUENCY, 1, &frequency);
    if (frequency > 0) mix_rate_ = static_cast<DWORD>(frequency);
    // DirectSound's distance rule: full volume inside the minimum distance,
    // 6 dB down per doubling beyond it, no further fall past the maximum.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    if (alIsExtensionPresent("AL_SOFT_deferred_updates")) {
        defer_updates_ = reinterpret_cast<LPALDEFERUPDATESSOFT>(alGetProcAddress("alDeferUpdatesSOFT"));
        process_updates_ = reinterpret_cast<LPALPROCESSUPDATESSOFT>(alGetProcAddress("alProcessUpdatesSOFT"));
    }
    set_listener(Listener{});
    pump_thread_ = std::thread([this] { pump(); });
}

OpenAlOutput::~OpenAlOutput() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    pump_thread_.join();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

std::unique_ptr<Voice> OpenAlOutput::create_voice(const PcmBlock& block) {
    std::lock_guard lock(mutex_);
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return nullptr;
    ALuint buffers[chunks_per_voice] = {};
    alGenBuffers(chunks_per_voice, buffers);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteSources(1, &source);
        return nullptr;
    }
    bool can_spatialize = alIsExtensionPresent("AL_SOFT_source_spatialize");
    auto voice = std::make_unique<OpenAlVoice>(*this, block, source, buffers, can_spatialize);
    voices_.insert(voice.get());
    return voice;
}

void OpenAlOutput::set_listener(const Listener& listener) {
    std::lock_guard lock(mutex_);
    alListener3f(AL_POSITION, listener.position.x, listener.position.y, -listener.position.z);
    alListener3f(AL_VELOCITY, listener.velocity.x, listener.velocity.y, -listener.velocity.z);
    ALfloat orientation[6] = {listener.front.x, listener.front.y, -listener.front.z,
                              listener.top.x,   listener.top.y,   -listener.top.z};
    alListenerfv(AL_ORIENTATION, orientation);
    alDopplerFactor(listener.doppler_factor);
}

void OpenAlOutput::batch(const std::function<void()>& apply) {
    std::lock_guard lock(mutex_);
    if (defer_updates_) defer_updates_();
    apply();
    if (process_updates_) process_updates_();
}

void OpenAlOutput::pump() {
    std::unique_lock lock(mutex_);
    while (!quit_) {
        for (OpenAlVoice* voice : voices_) voice->service();
        wake_.wait_for(lock, pump_interval, [this] { return quit_; });
    }
}

}  // namespace

std::unique_ptr<Output> open_openal_output() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) return nullptr;
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    return std::make_unique<OpenAlOutput>(device, context);
}

}  // namespace platform::dsound
