// What is really heard: sounds played through OpenAL Soft and captured with
// its wave-file writer, measured in real time. Windows of the capture are
// taken well inside each phase, so the mixer's small delays do not matter.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "WaveCapture.h"
#include "graphics/vector3.h"
#include "scenes/options/OptionsRows.h"
#include "settings/Config.h"
#include "sound/SoundManager.h"
#include "support/OggWriter.h"
#include "support/TestSupport.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double audible_db = -30.0;
constexpr double silent_db = -90.0;

class CapturedSound : public ::testing::Test {
protected:
    void SetUp() override {
        previous_folder_ = std::filesystem::current_path();
        std::filesystem::current_path(folder_.path());
        static int window;
        manager_ = new pinwheel::SoundManager(reinterpret_cast<HWND>(&window));
        start_ = Clock::now();
    }

    void TearDown() override {
        delete manager_;
        std::filesystem::current_path(previous_folder_);
    }

    // Closes the device and reads what it wrote.
    capture::Recording finish() {
        delete manager_;
        manager_ = nullptr;
        capture::Recording recording = capture::read_recording();
        EXPECT_FALSE(recording.left.empty()) << "nothing captured";
        return recording;
    }

    double now_ms() const { return std::chrono::duration<double, std::milli>(Clock::now() - start_).count(); }

    // Game frames in real time: 15 ms apart, the manager updated in each.
    void run_for(double milliseconds) {
        double until = now_ms() + milliseconds;
        while (now_ms() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(15));
            manager_->update();
        }
    }

    void write_sound(const std::string& path, int channels, std::int64_t frames, double hertz,
                     std::int64_t quiet_frames = 0) {
        test_support::OggContent content{channels, capture::rate, frames, {}};
        content.signal = test_support::tone(hertz, capture::rate, 0.5f, frames, quiet_frames);
        std::filesystem::create_directories((folder_ / path).parent_path());
        test_support::write_ogg(folder_ / path, content);
    }

    test_support::TempFolder folder_;
    std::filesystem::path previous_folder_;
    pinwheel::SoundManager* manager_ = nullptr;
    Clock::time_point start_;
};

}  // namespace

TEST_F(CapturedSound, APlayedSoundIsHeardUntilItIsStopped) {
    write_sound("media/sound/tone.ogg", 1, capture::rate, 440.0);
    game::Sound* sound = manager_->load_sound("tone");
    run_for(100);

    double started = now_ms();
    sound->play(true);
    run_for(400);
    double stopped = now_ms();
    sound->stop();
    run_for(400);

    capture::Recording recording = finish();
    // The writer starts a little after the device opens: margins of 50 ms
    // and more on either side of each change.
    EXPECT_LT(capture::level_db(recording, 0, started - 50), silent_db);
    EXPECT_GT(capture::level_db(recording, started + 100, stopped - 50), audible_db);
    EXPECT_LT(capture::level_db(recording, stopped + 150, stopped + 350), silent_db);
}

TEST_F(CapturedSound, AMutedGameIsSilent) {
    write_sound("media/sound/tone.ogg", 1, capture::rate, 440.0);
    manager_->set_mute(true);
    manager_->load_sound("tone")->play(true);
    run_for(400);

    capture::Recording recording = finish();
    EXPECT_LT(capture::level_db(recording, 0, 400), silent_db);
}

TEST_F(CapturedSound, HalfVolumeIsFiftyDecibelsDown) {
    write_sound("media/sound/tone.ogg", 1, capture::rate, 440.0);
    game::Sound* sound = manager_->load_sound("tone");
    sound->play(true);
    run_for(400);
    double changed = now_ms();
    sound->set_volume(0.5f);
    run_for(400);

    capture::Recording recording = finish();
    double full = capture::level_db(recording, changed - 300, changed - 50);
    double half = capture::level_db(recording, changed + 100, changed + 350);
    EXPECT_GT(full, audible_db);
    EXPECT_NEAR(half - full, -50.0, 1.0);
}

// The options screen's volume slider moves in loudness: each halving of the
// slider is heard as half as loud, 10 dB down, from its top to its foot,
// while the settings file keeps its decibel volume.
TEST_F(CapturedSound, EachHalvingOfTheVolumeSliderIsTenDecibelsDown) {
    write_sound("media/sound/tone.ogg", 1, capture::rate, 440.0);
    game::Config config;
    const DWORD pad_family = 0;  // no pad's names needed here
    auto pages = pinwheel::make_options_pages(&config, pinwheel::DisplayChoices{}, &pad_family);
    pinwheel::OptionRow* slider = nullptr;
    for (auto& page : pages) {
        for (auto& row : page.rows) {
            if (std::string(row->label_.english) == "Volume") slider = row.get();
        }
    }
    ASSERT_NE(slider, nullptr);
    manager_->load_sound("tone")->play(true);

    const float positions[] = {1.0f, 0.5f, 0.25f, 0.1f};
    std::vector<double> starts;
    for (float position : positions) {
        slider->set_fraction(position);
        manager_->set_volume(config.get<float>("audio.volume", 1.0f));  // as the screen applies it
        starts.push_back(now_ms());
        run_for(400);
    }

    capture::Recording recording = finish();
    std::vector<double> levels;
    for (double start : starts) levels.push_back(capture::level_db(recording, start + 100, start + 350));
    EXPECT_GT(levels[0], audible_db);
    EXPECT_NEAR(levels[1] - levels[0], -10.0, 1.0);
    EXPECT_NEAR(levels[2] - levels[1], -10.0, 1.0);
    // A tenth of the way up is still heard: a tenth as loud, 33 dB down.
    EXPECT_NEAR(levels[3] - levels[0], -33.2, 1.0);
}

TEST_F(CapturedSound, ThePositionOfA3dSoundIsHeardFromTheListener) {
    write_sound("media/sound/enemy.ogg", 1, capture::rate, 440.0);
    game::Sound* enemy = manager_->load_3d_sound("enemy");
    // The listener at the origin looks along +z with +y up; in DirectSound's
    // left-handed coordinates +x is then to its right.
    manager_->set_listener_position(vector3(0.0f, 0.0f, 0.0f));
    manager_->set_listener_orientation(vector3(0.0f, 0.0f, 1.0f), vector3(0.0f, 1.0f, 0.0f));

    struct Case {
        const char* where;
        vector3 position;
    };
    // Full level inside the minimum distance of 2, 6 dB down per doubling
    // beyond it, no further fall past the maximum of 50.
    const Case cases[] = {
        {"right", {4.0f, 0.0f, 0.0f}},   {"left", {-4.0f, 0.0f, 0.0f}},  {"ahead, near", {0.0f, 0.0f, 1.0f}},
        {"ahead, 2", {0.0f, 0.0f, 2.0f}}, {"ahead, 8", {0.0f, 0.0f, 8.0f}}, {"ahead, 50", {0.0f, 0.0f, 50.0f}},
        {"ahead, 100", {0.0f, 0.0f, 100.0f}},
    };
    std::vector<double> changed;
    enemy->play(true);
    // A position waits for the commit: until then the sound stays where it
    // was, at the listener.
    enemy->set_position(4.0f, 0.0f, 0.0f);
    double uncommitted = now_ms();
    run_for(350);
    for (const Case& c : cases) {
        enemy->set_position(c.position.x, c.position.y, c.position.z);
        manager_->commit_3d_settings();
        changed.push_back(now_ms());
        run_for(350);
    }

    capture::Recording recording = finish();
    auto left = [&](int i) { return capture::level_db(recording.left, changed[i] + 100, changed[i] + 300); };
    auto right = [&](int i) { return capture::level_db(recording.right, changed[i] + 100, changed[i] + 300); };
    auto both = [&](int i) { return capture::level_db(recording, changed[i] + 100, changed[i] + 300); };

    EXPECT_NEAR(capture::level_db(recording.left, uncommitted + 100, uncommitted + 300),
                capture::level_db(recording.right, uncommitted + 100, uncommitted + 300), 0.5)
        << "not yet committed";
    EXPECT_GT(right(0) - left(0), 6.0) << "to the right";
    EXPECT_GT(left(1) - right(1), 6.0) << "to the left";
    EXPECT_NEAR(both(2), both(3), 0.5) << "inside the minimum distance";
    EXPECT_NEAR(both(4) - both(3), -12.0, 1.0) << "two doublings beyond it";
    EXPECT_NEAR(both(5) - both(3), 20.0 * std::log10(2.0 / 50.0), 1.0) << "at the maximum distance";
    EXPECT_NEAR(both(6), both(5), 0.5) << "beyond the maximum distance";
}

TEST_F(CapturedSound, DoubleSpeedPlaysAnOctaveUp) {
    write_sound("media/sound/tone.ogg", 1, capture::rate, 440.0);
    game::Sound* sound = manager_->load_sound("tone");
    sound->set_speed(2.0f);
    double started = now_ms();
    sound->play(true);
    run_for(400);

    capture::Recording recording = finish();
    // Count upward zero crossings over 200 ms well inside the playing time.
    size_t from = static_cast<size_t>((started + 100) * capture::rate / 1000);
    size_t to = from + capture::rate / 5;
    ASSERT_LT(to, recording.left.size());
    int crossings = 0;
    for (size_t i = from + 1; i < to; ++i) {
        if (recording.left[i - 1] < 0.0f && recording.left[i] >= 0.0f) ++crossings;
    }
    EXPECT_NEAR(crossings * 5, 880, 15);
}

// Streams of 48 kHz stereo, 200000 frames (800000 bytes, about 4.17 s)
// against a ring buffer of 524288 bytes (about 2.73 s).
class CapturedStream : public CapturedSound {
protected:
    void SetUp() override {
        CapturedSound::SetUp();
        // 480 Hz fits the file a whole number of times, so a repeat is seamless.
        write_sound("media/music/long.ogg", 2, frames_, 480.0);
    }

    double duration_ms() const { return frames_ * 1000.0 / capture::rate; }

    const std::int64_t frames_ = 200000;
};

TEST_F(CapturedStream, ALoopingStreamPlaysOnWithoutAGapWhileItsTimeGrows) {
    game::Sound* music = manager_->load_music("bgm", "long");
    double started = now_ms();
    music->play(true);
    float previous_time = 0.0f;
    while (now_ms() < started + duration_ms() + 900) {
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
        manager_->update();
        float time = music->get_current_time();
        ASSERT_GE(time, previous_time);
        previous_time = time;
    }
    double stopped = now_ms();
    EXPECT_TRUE(music->is_playing());
    EXPECT_GT(previous_time, duration_ms() / 1000.0 + 0.5);

    capture::Recording recording = finish();
    // Every 20 ms carries the tone: across both refills of the ring buffer
    // and across the end of the file.
    for (double at = started + 100; at + 20 < stopped - 50; at += 20) {
        ASSERT_GT(capture::level_db(recording, at, at + 20), audible_db) << "gap at " << at - started << " ms";
    }
}

TEST_F(CapturedStream, AOnceOnlyStreamStopsByItselfAtItsEnd) {
    game::Sound* music = manager_->load_music("bgm", "long");
    double started = now_ms();
    music->play(false);
    double stopped = 0.0;
    while (now_ms() < started + duration_ms() + 600) {
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
        manager_->update();
        if (stopped == 0.0 && !music->is_playing()) stopped = now_ms();
    }
    ASSERT_GT(stopped, 0.0) << "still playing";
    // Not before its end; how late it is seen to stop depends on how busy the
    // machine is (the wait above bounds it), so only the early side is held.
    EXPECT_GE(stopped - started, duration_ms() - 100.0);

    capture::Recording recording = finish();
    EXPECT_GT(capture::level_db(recording, started + 100, started + duration_ms() - 100), audible_db);
    EXPECT_LT(capture::level_db(recording, stopped + 150, stopped + 450), silent_db);
}
