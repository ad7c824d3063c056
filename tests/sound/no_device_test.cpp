// Without a sound device the game carries on: the output is silent, sounds
// still play on the real clock, and standard error says so once.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "sound/SoundManager.h"
#include "support/OggWriter.h"
#include "support/TestSupport.h"

// The only test of this program that opens OpenAL, so its settings here are
// the ones read: the wave writer alone, without a file, opens no device.
TEST(NoSoundDevice, TheGamePlaysOnSilently) {
    setenv("ALSOFT_DRIVERS", "wave", 1);
    setenv("ALSOFT_CONF", "/dev/null", 1);
    test_support::TempFolder folder;
    auto previous_folder = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    std::filesystem::create_directories("media/sound");
    test_support::write_ogg("media/sound/tone.ogg", test_support::OggContent{1, 22050, 22050, {}});
    static int window;

    testing::internal::CaptureStderr();
    {
        pinwheel::SoundManager first(reinterpret_cast<HWND>(&window));
    }
    pinwheel::SoundManager manager(reinterpret_cast<HWND>(&window));
    std::string told = testing::internal::GetCapturedStderr();

    game::Sound* sound = manager.load_sound("tone");
    sound->play(false);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(sound->is_playing());
    EXPECT_GT(sound->get_current_time(), 0.15f);
    EXPECT_LT(sound->get_current_time(), 0.9f);

    std::string message = "no sound output could be opened";
    EXPECT_NE(told.find(message), std::string::npos) << told;
    EXPECT_EQ(told.find(message), told.rfind(message)) << "said more than once: " << told;
    std::filesystem::current_path(previous_folder);
}
