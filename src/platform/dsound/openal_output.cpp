// The OpenAL Soft output: the default device, its listener, and a pump
// thread that keeps every voice's source fed (see openal_voice.h).

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <chrono>
#include <condition_variable>
#include <thread>

#include "platform/dsound/openal_voice.h"

namespace platform::dsound {

namespace {

constexpr auto pump_interval = std::chrono::milliseconds(5);

// Owns the OpenAL device and context. Every OpenAL call here, and the pump's servicing, runs under
// voices_.mutex.
class OpenAlOutput final : public Output {
public:
    OpenAlOutput(ALCdevice* device, ALCcontext* context);
    ~OpenAlOutput() override;

    std::unique_ptr<Voice> create_voice(const PcmBlock& block) override;
    void set_master_gain(float gain) override;
    void set_listener(const Listener& listener) override;
    void batch(const std::function<void()>& apply) override;
    DWORD mix_rate() const override { return mix_rate_; }

private:
    void pump();

    ALCdevice* device_;
    ALCcontext* context_;
    // This value is kept when the device reports no positive ALC_FREQUENCY.
    DWORD mix_rate_ = 44100;
    bool can_spatialize_ = false;
    // Both pointers are null without AL_SOFT_deferred_updates; batch then applies its changes one
    // call at a time.
    LPALDEFERUPDATESSOFT defer_updates_ = nullptr;
    LPALPROCESSUPDATESSOFT process_updates_ = nullptr;
    OpenAlVoices voices_;
    std::condition_variable_any wake_;
    // Guarded by voices_.mutex, which the pump holds whenever it reads it.
    bool quit_ = false;
    std::thread pump_thread_;
};

OpenAlOutput::OpenAlOutput(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {
    ALCint frequency = 0;
    alcGetIntegerv(device_, ALC_FREQUENCY, 1, &frequency);
    if (frequency > 0) mix_rate_ = static_cast<DWORD>(frequency);
    // DirectSound's distance rule: full volume inside the minimum distance,
    // 6 dB down per doubling beyond it, no further fall past the maximum.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    can_spatialize_ = alIsExtensionPresent("AL_SOFT_source_spatialize");
    if (alIsExtensionPresent("AL_SOFT_deferred_updates")) {
        defer_updates_ = reinterpret_cast<LPALDEFERUPDATESSOFT>(alGetProcAddress("alDeferUpdatesSOFT"));
        process_updates_ = reinterpret_cast<LPALPROCESSUPDATESSOFT>(alGetProcAddress("alProcessUpdatesSOFT"));
    }
    // Pushes the default listener to OpenAL, including its doppler factor.
    set_listener(Listener{});
    // The thread is started last, so the pump never sees half-initialized members.
    pump_thread_ = std::thread([this] { pump(); });
}

// The pump is stopped and joined before the context is destroyed, so it cannot make an OpenAL call
// on a dead context.
OpenAlOutput::~OpenAlOutput() {
    {
        std::lock_guard lock(voices_.mutex);
        quit_ = true;
    }
    wake_.notify_all();
    pump_thread_.join();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

std::unique_ptr<Voice> OpenAlOutput::create_voice(const PcmBlock& block) {
    std::lock_guard lock(voices_.mutex);
    // Clears any earlier error, so only this call's failures are seen.
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return nullptr;
    ALuint buffers[OpenAlVoice::chunks] = {};
    alGenBuffers(OpenAlVoice::chunks, buffers);
    // On failure the source just made is deleted, and the caller gets null.
    if (alGetError() != AL_NO_ERROR) {
        alDeleteSources(1, &source);
        return nullptr;
    }
    return std::make_unique<OpenAlVoice>(voices_, block, source, buffers, can_spatialize_);
}

void OpenAlOutput::set_master_gain(float gain) {
    std::lock_guard lock(voices_.mutex);
    alListenerf(AL_GAIN, gain);
}

// DirectSound's coordinates are left-handed, OpenAL's right-handed: z flips.
void OpenAlOutput::set_listener(const Listener& listener) {
    std::lock_guard lock(voices_.mutex);
    alListener3f(AL_POSITION, listener.position.x, listener.position.y, -listener.position.z);
    alListener3f(AL_VELOCITY, listener.velocity.x, listener.velocity.y, -listener.velocity.z);
    ALfloat orientation[6] = {listener.front.x, listener.front.y, -listener.front.z,
                              listener.top.x,   listener.top.y,   -listener.top.z};
    alListenerfv(AL_ORIENTATION, orientation);
    alDopplerFactor(listener.doppler_factor);
}

// The mutex is recursive, so apply may call set_listener or voice setters that lock it again.
void OpenAlOutput::batch(const std::function<void()>& apply) {
    std::lock_guard lock(voices_.mutex);
    if (defer_updates_) defer_updates_();
    apply();
    if (process_updates_) process_updates_();
}

// The lock is held while each voice is serviced. wait_for releases it during the 5 ms wait, which
// lets game-thread calls run between rounds, and it returns early once the destructor sets quit_.
void OpenAlOutput::pump() {
    std::unique_lock lock(voices_.mutex);
    while (!quit_) {
        for (OpenAlVoice* voice : voices_.voices) voice->service();
        wake_.wait_for(lock, pump_interval, [this] { return quit_; });
    }
}

}  // namespace

std::unique_ptr<Output> open_openal_output() {
    // A null name opens the default device. On any failure, whatever was made is released, and
    // null tells the caller to fall back.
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
