#pragma once

// A sound manager on the silent output, in a fresh working folder, with the
// autoplay harness's virtual clock: time moves only by Sleep(), so cursor
// and streaming tests are exact and take no real time.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/autoplay.h"
#include "sound/SoundManager.h"
#include "support/OggWriter.h"
#include "support/TestSupport.h"

class SoundOnVirtualClock : public ::testing::Test {
protected:
    void SetUp() override {
        platform::autoplay::enable(&driver_);
        previous_folder_ = std::filesystem::current_path();
        std::filesystem::current_path(folder_.path());
        manager_ = new pinwheel::SoundManager(fake_window());
    }

    void TearDown() override {
        delete manager_;
        std::filesystem::current_path(previous_folder_);
        platform::autoplay::enable(nullptr);
    }

    static HWND fake_window() {
        static int window;
        return reinterpret_cast<HWND>(&window);
    }

    // Writes media/<folder>/<name>.ogg: a quiet-ended tone of `frames` frames.
    std::filesystem::path write_sound(const std::string& folder, const std::string& name, int channels, long rate,
                                      std::int64_t frames) {
        auto path = folder_ / ("media/" + folder + "/" + name + ".ogg");
        std::filesystem::create_directories(path.parent_path());
        test_support::OggContent content{channels, rate, frames, {}};
        content.signal = test_support::tone(440.0, static_cast<double>(rate), 0.5f, frames, 4096);
        test_support::write_ogg(path, content);
        return path;
    }

    // One game frame: 15 ms of virtual time, then the manager's update.
    void run_frames(int count) {
        for (int i = 0; i < count; ++i) {
            Sleep(platform::autoplay::frame_interval_ms);
            manager_->update();
        }
    }

    struct NoScript : platform::autoplay::Driver {
        void before_frame() override {}
    };

    NoScript driver_;
    test_support::TempFolder folder_;
    std::filesystem::path previous_folder_;
    pinwheel::SoundManager* manager_ = nullptr;
};
