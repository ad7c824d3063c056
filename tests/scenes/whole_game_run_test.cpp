// The whole game on the game's own media, driven through the autoplay
// harness: title, stage select, intro, a stage cleared by a scripted walk,
// outro and back to the stage select.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/FrontEndFolder.h"
#include "support/TestSupport.h"

namespace {

using front_end_test::area_has_color;
using front_end_test::pixel;

// A game folder with the game's media, but its own stage folder holding one
// stage (the goal six units straight ahead of the player) and its stories.
class WholeGameFolder {
public:
    WholeGameFolder() {
        namespace fs = std::filesystem;
        const fs::path root = folder_.path();
        const fs::path media = fs::path(PINWHEEL_SOURCE_DIR) / "media";
        fs::create_directories(root / "save");
        fs::create_directories(root / "log");
        fs::create_directories(root / "media/stage");
        for (const auto& entry : fs::directory_iterator(media)) {
            if (entry.is_directory() && entry.path().filename() != "stage") {
                fs::create_directory_symlink(entry.path(), root / "media" / entry.path().filename());
            }
        }
        fs::copy_file(media / "stage/default.png", root / "media/stage/default.png");
        folder_.write("media/stage/0-1.stage", front_end_test::FrontEndFolder::stage_with_goal_ahead);
        folder_.write("media/stage/0-1.intro", "text-color ffffffff\ntext\nOFF WE GO\n");
        folder_.write("media/stage/0-1.outro", "text-color ffffff00\ntext\nWELL DONE\n");
    }
    const test_support::TempFolder& folder() const { return folder_; }

private:
    test_support::TempFolder folder_;
};

class WholeGameRun : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test_support::has_display()) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    }
    // PINWHEEL_KEEP_SHOTS=FOLDER keeps every screenshot for looking at.
    void TearDown() override { test_support::keep_screenshots(game_.folder().path(), "whole-"); }
    std::string shot(const std::string& name) const { return (game_.folder() / name).string(); }

    WholeGameFolder game_;
};

TEST_F(WholeGameRun, FromTheTitleThroughAClearedStageBackToTheStageSelect) {
    auto result = test_support::run_autoplay(game_.folder(),
                                             "frames 2\n"
                                             "shot 1_title.png\n"
                                             "click left\n"
                                             "frames 1\n"
                                             "click left\n"
                                             "until scene stage_select 5\n"
                                             "frames 1\n"
                                             "cursor 205 122\n"
                                             "frames 1\n"
                                             "shot 2_stage_select.png\n"
                                             "click left\n"
                                             "until scene stage_intro 5\n"
                                             "frames 150\n"
                                             "shot 3_intro.png\n"
                                             "button right down\n"
                                             "until scene game_play 200\n"
                                             "button right up\n"
                                             "frames 30\n"
                                             "shot 4_game_play.png\n"
                                             "# walk into the goal\n"
                                             "key W down\n"
                                             "until scene stage_outro 3000\n"
                                             "key W up\n"
                                             "frames 150\n"
                                             "shot 5_outro.png\n"
                                             "button right down\n"
                                             "until scene stage_select 200\n"
                                             "button right up\n"
                                             "frames 2\n"
                                             "shot 6_stage_select.png\n");
    ASSERT_EQ(result.exit_code, 0) << result.output;

    const std::string save = game_.folder().read("save/pinwheel.save");
    EXPECT_TRUE(save.find("stage.0-1 1\n") != std::string::npos || save.find("stage.0-1 2\n") != std::string::npos)
        << save;
    // Each screen as it should look: the title's flash, the story texts in
    // their colours, the goal ahead, the cleared stage's next arrow.
    EXPECT_GE(pixel(shot("1_title.png"), 5, 5) & 0xFF, 0xF0u);  // nearly white
    EXPECT_TRUE(area_has_color(shot("3_intro.png"), 200, 400, 440, 420, 0xFFFFFF));
    EXPECT_TRUE(area_has_color(shot("5_outro.png"), 200, 400, 440, 420, 0xFFFF00));
    EXPECT_NE(pixel(shot("4_game_play.png"), 320, 100), pixel(shot("4_game_play.png"), 320, 400));
    // The background is blue, the arrow orange.
    EXPECT_LT(pixel(shot("2_stage_select.png"), 591, 240) >> 16, 0x80u);
    EXPECT_GT(pixel(shot("6_stage_select.png"), 591, 240) >> 16, 0xC0u);
}

}  // namespace
