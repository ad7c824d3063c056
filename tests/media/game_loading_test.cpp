// The game's own sound manager loads the sounds and music of the tree the
// way the scenes ask for them (silent output, virtual clock).
#include <gtest/gtest.h>

#include <filesystem>

#include "MediaNames.h"
#include "platform/autoplay.h"
#include "sound/SoundManager.h"
#include "support/TestSupport.h"

namespace {

class GameSoundManager : public ::testing::Test {
protected:
    void SetUp() override {
        platform::autoplay::enable(&driver_);
        folder_.prepare_game_folder();
        previous_folder_ = std::filesystem::current_path();
        std::filesystem::current_path(folder_.path());
        static int window;
        manager_ = new pinwheel::SoundManager(reinterpret_cast<HWND>(&window));
    }
    void TearDown() override {
        delete manager_;
        std::filesystem::current_path(previous_folder_);
        platform::autoplay::enable(nullptr);
    }

    struct NoScript : platform::autoplay::Driver {
        void before_frame() override {}
    };
    NoScript driver_;
    test_support::TempFolder folder_;
    std::filesystem::path previous_folder_;
    pinwheel::SoundManager* manager_ = nullptr;
};

TEST_F(GameSoundManager, LoadsEverySoundAsGamePlayAsksForIt) {
    // The enemy's growl is positional; the others are plain.
    EXPECT_NE(manager_->load_3d_sound("enemy"), nullptr);
    for (const std::string& name : media_test::game_sounds) {
        if (name != "enemy") {
            EXPECT_NE(manager_->load_sound(name.c_str()), nullptr) << name;
        }
    }
}

TEST_F(GameSoundManager, LoadsEveryPieceOfMusic) {
    for (const auto& entry : std::filesystem::directory_iterator(media_test::media_folder() / "music")) {
        const std::string name = entry.path().stem().string();
        EXPECT_NE(manager_->load_music("bgm", name.c_str()), nullptr) << name;
    }
}

TEST_F(GameSoundManager, TitleMusicReachesTheZoom) {
    // The title switches to its zoom at 19 s of the music's playing time.
    game::Sound* music = manager_->load_music("bgm", "title");
    ASSERT_NE(music, nullptr);
    music->play(false);
    for (int frame = 0; frame < 1300; ++frame) {  // 19.5 s of 15 ms frames
        Sleep(platform::autoplay::frame_interval_ms);
        manager_->update();
    }
    EXPECT_GE(music->get_current_time(), 19.0f);
    EXPECT_TRUE(music->is_playing());
}

}  // namespace
