// The output used where nothing can be heard: no device could be opened, or
// the autoplay harness runs. Buffers keep DirectSound's behaviour — cursors
// move at the buffer's frequency, looping buffers wrap, the others stop at
// their end — measured on the game's clock: the virtual one under the
// harness, the real one otherwise.

#include <chrono>
#include <cmath>

#include "platform/autoplay.h"
#include "platform/dsound/output.h"

namespace platform::dsound {

namespace {

double clock_ms() {
    if (autoplay::enabled()) return autoplay::now();
    auto since_start = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration<double, std::milli>(since_start).count();
}

class SilentVoice final : public Voice {
public:
    explicit SilentVoice(const PcmBlock& block)
        : block_(block), frequency_(block.format.nSamplesPerSec), last_ms_(clock_ms()) {}

    void play(bool looping) override {
        catch_up();
        looping_ = looping;
        playing_ = true;
    }
    void stop() override {
        catch_up();
        playing_ = false;
    }
    bool is_playing() override {
        catch_up();
        return playing_;
    }
    bool is_looping() override { return looping_; }
    DWORD play_cursor() override {
        catch_up();
        return cursor_;
    }
    DWORD write_cursor() override { return play_cursor(); }
    void set_cursor(DWORD position) override {
        catch_up();
        cursor_ = position;
        frame_fraction_ = 0.0;
    }
    void data_changed(DWORD, DWORD) override {}
    void set_gain(float) override {}
    void set_frequency(DWORD samples_per_second) override {
        catch_up();
        frequency_ = samples_per_second;
    }
    void set_spatial(const Spatial&, float) override {}

private:
    // Moves the cursor over the frames played since the last look, keeping
    // the fraction of a frame so that many short looks add up exactly.
    void catch_up() {
        double now = clock_ms();
        double elapsed = now - last_ms_;
        last_ms_ = now;
        if (!playing_ || elapsed <= 0.0) return;
        double frames = elapsed * frequency_ / 1000.0 + frame_fraction_;
        double whole = std::floor(frames);
        frame_fraction_ = frames - whole;
        double bytes = whole * block_.format.nBlockAlign;
        // A long pause of a looping buffer only needs the remainder.
        if (bytes > 4.0e9) bytes = std::fmod(bytes, static_cast<double>(block_.size()));
        CursorStep step = advance_cursor(cursor_, block_.size(), static_cast<DWORD>(bytes), looping_);
        cursor_ = step.cursor;
        if (!step.still_playing) {
            playing_ = false;
            frame_fraction_ = 0.0;
        }
    }

    const PcmBlock& block_;
    DWORD frequency_;
    double last_ms_;
    double frame_fraction_ = 0.0;
    DWORD cursor_ = 0;
    bool playing_ = false;
    bool looping_ = false;
};

class SilentOutput final : public Output {
public:
    std::unique_ptr<Voice> create_voice(const PcmBlock& block) override { return std::make_unique<SilentVoice>(block); }
    void set_master_gain(float) override {}
    void set_listener(const Listener&) override {}
    void batch(const std::function<void()>& apply) override { apply(); }
    DWORD mix_rate() const override { return 44100; }
};

}  // namespace

std::unique_ptr<Output> make_silent_output() { return std::make_unique<SilentOutput>(); }

}  // namespace platform::dsound
