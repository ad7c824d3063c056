// Whole runs of the game-play scene through the autoplay harness, on the
// small stand-in media of StageMedia, with the pictures it draws.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "StageMedia.h"
#include "platform/win32.h"
#include "support/Screenshot.h"
#include "support/TestSupport.h"

using test_support::TempFolder;

namespace {

using Picture = test_support::Screenshot;

// How many pixels of a rectangle (right and bottom outside) are near a colour.
int count_near(const Picture& picture, std::uint32_t color, int left, int top, int right, int bottom,
               int tolerance = 24) {
    int n = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) n += stage_media::near(picture.at(x, y), color, tolerance);
    }
    return n;
}

class GamePlayScene : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test_support::has_display()) GTEST_SKIP() << "no display";
        stage_media::write(folder_);
    }

    // Plays a stage: the script's lines run after the brightness of the
    // start has settled (60 frames).
    test_support::RunResult play(const std::string& stage, const std::string& lines) {
        folder_.write("media/stage/fixture.stage", stage);
        return test_support::run_autoplay(folder_, "play fixture\nframes 61\n" + lines + "quit\n");
    }
    // Set PINWHEEL_SHOT_FOLDER to keep the pictures for looking at them.
    Picture shot(const std::string& name) {
        if (const char* keep = std::getenv("PINWHEEL_SHOT_FOLDER")) {
            std::filesystem::copy_file(folder_ / name, std::filesystem::path(keep) / name,
                                       std::filesystem::copy_options::overwrite_existing);
        }
        return test_support::read_screenshot(folder_ / name);
    }

    TempFolder folder_;
};

}  // namespace

TEST_F(GamePlayScene, SkyAboveGroundBelowAndABuildingOnTheLeft) {
    auto result = play("player 50 0 50\nobject block 40 0 80 0\n", "shot level.png\n");
    ASSERT_EQ(result.exit_code, 0) << result.output;
    Picture picture = shot("level.png");
    ASSERT_EQ(picture.width, 640);
    ASSERT_EQ(picture.height, 480);
    // The upper edge is the sky's upper colour, the lower edge the ground.
    EXPECT_GT(count_near(picture, stage_media::sky_upper, 320, 0, 640, 20), 320 * 20 * 9 / 10);
    EXPECT_GT(count_near(picture, stage_media::ground, 0, 460, 640, 480, 40), 640 * 20 * 9 / 10);
    // The block stands left of the player's line of sight, not right.
    int left = count_near(picture, stage_media::block, 0, 0, 320, 480, 40);
    int right = count_near(picture, stage_media::block, 320, 0, 640, 480, 40);
    EXPECT_GT(left, 1000);
    EXPECT_EQ(right, 0);
}

// The stage starts with the field of view of the settings; one written by
// hand beyond what the camera draws is the nearer end, and is written back.
TEST_F(GamePlayScene, TheStageStartsWithTheSettingsFieldOfView) {
    struct Case {
        const char* setting;
        const char* kept;
    };
    const Case cases[] = {{"60", "60"}, {"100", "100"}, {"400", "100"}, {"30", "30"}, {"0", "2"}};
    std::map<std::string, int> block_pixels;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        folder_.write("pinwheel.config", std::string("camera.fov ") + c.setting + "\n");
        auto result = play("player 50 0 50\nobject block 40 0 80 0\n", "shot view.png\n");
        ASSERT_EQ(result.exit_code, 0) << result.output;
        block_pixels[c.setting] = count_near(shot("view.png"), stage_media::block, 0, 0, 640, 480, 40);
        EXPECT_NE(folder_.read("pinwheel.config").find(std::string("camera.fov ") + c.kept + "\n"), std::string::npos)
            << folder_.read("pinwheel.config");
    }
    // A wider view shows the block smaller, a narrower one larger; the
    // narrowest looks past it.
    EXPECT_LT(block_pixels["100"], block_pixels["60"]);
    EXPECT_GT(block_pixels["30"], block_pixels["60"]);
    EXPECT_EQ(block_pixels["400"], block_pixels["100"]);
    EXPECT_EQ(block_pixels["0"], 0);
}

TEST_F(GamePlayScene, AnEffectWithoutTheCityTechniqueDrawsTheCityPieceByPiece) {
    // The effect file as far as technique_0 goes: what drawing piece by piece needs.
    std::string effect = test_support::read_file(folder_ / "media/shader/pinwheel.fx");
    effect = effect.substr(0, effect.find("[technique technique_city]"));
    folder_.write("media/shader/pinwheel.fx", effect);
    auto result = play("player 50 0 50\nobject block 40 0 80 0\n", "shot level.png\n");
    ASSERT_EQ(result.exit_code, 0) << result.output;
    EXPECT_NE(result.output.find("the city is drawn piece by piece"), std::string::npos) << result.output;
    Picture picture = shot("level.png");
    EXPECT_GT(count_near(picture, stage_media::block, 0, 0, 320, 480, 40), 1000);
}

namespace {

// Which warning colour a shadow pixel shows, after the effect's brightness.
enum class Warning { none, blue, yellow, red };
Warning warning_of(std::uint32_t color) {
    int r = stage_media::red(color), g = stage_media::green(color), b = stage_media::blue(color);
    if (b > 100 && r < 80 && g < 80) return Warning::blue;
    if (r > 100 && g > 100 && b < 80) return Warning::yellow;
    if (r > 100 && g < 80 && b < 80) return Warning::red;
    return Warning::none;
}

// The warning colour most often seen about the middle of the picture, where
// the shadow under the eye falls.
Warning middle_warning(const Picture& picture) {
    int counts[4] = {0, 0, 0, 0};
    for (int y = picture.height / 2 - 30; y < picture.height / 2 + 30; ++y) {
        for (int x = picture.width / 2 - 30; x < picture.width / 2 + 30; ++x) {
            ++counts[static_cast<int>(warning_of(picture.at(x, y)))];
        }
    }
    int best = 0;
    counts[0] = 0;
    for (int i = 1; i < 4; ++i) {
        if (counts[i] > counts[best]) best = i;
    }
    return static_cast<Warning>(best);
}

// A tower 60 high whose top the player stands on, looking straight down.
const char* const tower_stage = "player 50 60 51.6 90\nobject tower 48 0 48 0\n";
// Walks off the tower's far edge and looks down while falling.
const char* const walk_off = "key W down\nframes 120\nkey W up\nframes 30\n";

}  // namespace

TEST_F(GamePlayScene, ThePlayersShadowWarnsOfTheLanding) {
    struct Case {
        const char* what;
        std::string stage;
        std::string lines;
        Warning expected;
    };
    const Case cases[] = {
        {"flat ground", "player 50 0 50 90\n", "", Warning::blue},
        {"on the tower", tower_stage, "", Warning::blue},
        {"falling from the tower", tower_stage, walk_off, Warning::red},
        {"falling with the umbrella open", std::string(tower_stage) + "umbrella 50 60 51.6\n",
         std::string("click left\nframes 60\n") + walk_off, Warning::yellow},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string name = "shadow-" + std::to_string(index++) + ".png";
        auto result = play(c.stage, c.lines + "shot " + name + "\n");
        ASSERT_EQ(result.exit_code, 0) << result.output;
        EXPECT_EQ(middle_warning(shot(name)), c.expected);
    }
}

TEST_F(GamePlayScene, TheRocketBringsItsIconsAndTheCrosshair) {
    auto result = play("player 50 0 50\n", "shot plain.png\n");
    ASSERT_EQ(result.exit_code, 0) << result.output;
    Picture plain = shot("plain.png");
    result = play("player 50 0 50\nrocket 50 0 50\nrocket 51 0 50\n", "shot rocket.png\n");
    ASSERT_EQ(result.exit_code, 0) << result.output;
    Picture rocket = shot("rocket.png");

    // Two rocket icons, 20 pixels apart, in the bottom-right corner.
    EXPECT_EQ(count_near(plain, stage_media::rocket_icon, 440, 260, 640, 480), 0);
    EXPECT_GT(count_near(rocket, stage_media::rocket_icon, 440, 260, 640, 480), 200 * 200 * 9 / 10);
    EXPECT_EQ(count_near(rocket, stage_media::rocket_icon, 440, 260, 640, 261), 200);
    EXPECT_EQ(count_near(rocket, stage_media::rocket_icon, 440, 259, 640, 260), 0);
    // The crosshair, see-through, on the middle of the screen.
    std::uint32_t middle = rocket.at(320, 240);
    EXPECT_GT(stage_media::red(middle), 150);
    EXPECT_GT(stage_media::green(middle), 150);
    EXPECT_LT(stage_media::blue(middle), 140);
    EXPECT_FALSE(stage_media::near(plain.at(320, 240), middle));
}

TEST_F(GamePlayScene, LensStagesDistortThePictureTheRightWayUp) {
    const std::string stage = "player 50 0 50\nobject block 40 0 80 0\n";
    auto result = play(stage, "shot plain.png\n");
    ASSERT_EQ(result.exit_code, 0) << result.output;
    Picture plain = shot("plain.png");
    for (const char* lens : {"fish-eye", "crazy"}) {
        SCOPED_TRACE(lens);
        std::string name = std::string(lens) + ".png";
        result = play(stage + "lens " + lens + "\n", "shot " + name + "\n");
        ASSERT_EQ(result.exit_code, 0) << result.output;
        Picture picture = shot(name);
        int changed = 0;
        for (size_t i = 0; i < picture.pixels.size(); ++i) {
            changed += !stage_media::near(picture.pixels[i], plain.pixels[i], 8);
        }
        EXPECT_GT(changed, 2000);
        // Still sky over ground, and the building still on the left.
        EXPECT_GT(count_near(picture, stage_media::sky_upper, 280, 0, 360, 40, 40), 80 * 40 * 8 / 10);
        EXPECT_GT(count_near(picture, stage_media::ground, 280, 440, 360, 480, 40), 80 * 40 * 8 / 10);
        EXPECT_GT(count_near(picture, stage_media::block, 0, 0, 320, 480, 60), 500);
        EXPECT_EQ(count_near(picture, stage_media::block, 340, 0, 640, 480, 60), 0);
    }
}

// While another application has the focus the view stands still: a turn in
// progress stops, and mouse motion made meanwhile is not delivered on return.
TEST_F(GamePlayScene, TheViewStandsStillWhileTheGameIsInTheBackground) {
    auto result = play("player 50 0 50\nobject block 40 0 80 0\n",
                       "move 40 0\nframes 1\nfocus lost\nframes 30\nshot left.png\nframes 30\nshot later.png\n"
                       "move 400 0\nframes 5\nfocus gained\nframes 30\nshot back.png\n");
    ASSERT_EQ(result.exit_code, 0) << result.output;
    Picture left = shot("left.png");
    auto same_share = [&](const Picture& other) {
        int same = 0;
        for (size_t i = 0; i < other.pixels.size(); ++i) same += stage_media::near(other.pixels[i], left.pixels[i], 8);
        return double(same) / double(other.pixels.size());
    };
    EXPECT_GT(same_share(shot("later.png")), 0.99) << "the view turned on while in the background";
    EXPECT_GT(same_share(shot("back.png")), 0.99) << "motion from the background arrived on return";
}

TEST_F(GamePlayScene, TheGoalRecordsTheStageAndAsksForItsOutro) {
    // The jingle plays nine seconds (600 frames) before the outro.
    auto result = play("player 50 0 50\ngoal 50 0 51\nmedal 50 0 50\n",
                       "expect scene game_play\nuntil scene stage_outro 700\n");
    ASSERT_EQ(result.exit_code, 0) << result.output;
    EXPECT_NE(folder_.read("save/pinwheel.save").find("stage.fixture 2"), std::string::npos)
        << folder_.read("save/pinwheel.save");
}

namespace {

// The box of the first line of words below `top` in a picture, found by the
// pixels of the words' dark rim (right and bottom outside): the rows from the
// first that holds rim pixels to the last before three that hold none.
RECT first_line_box(const Picture& picture, int top) {
    RECT box{picture.width, 0, 0, 0};
    int empty_rows = 0;
    for (int y = top; y < picture.height && empty_rows < 3; ++y) {
        bool rim_in_row = false;
        for (int x = 0; x < picture.width; ++x) {
            if (!stage_media::near(picture.at(x, y), 0xFF1D3557, 6)) continue;
            rim_in_row = true;
            box.left = std::min<LONG>(box.left, x);
            box.right = std::max<LONG>(box.right, x + 1);
        }
        if (rim_in_row) {
            if (box.bottom == 0) box.top = y;
            box.bottom = y + 1;
            empty_rows = 0;
        } else if (box.bottom != 0) {
            ++empty_rows;
        }
    }
    return box;
}

}  // namespace

// The words over a stage are in English with the Japanese beside them, and
// grow with the window as the front-end screens do: the time of a clear in
// the middle, and "REPLAY" with the clock in the upper left corner.
TEST_F(GamePlayScene, TheWordsOverAStageAreInBothLanguagesAndGrowWithTheWindow) {
    struct Size {
        int width;
        int height;
    };
    struct Measured {
        int time_width, time_height, replay_width, replay_height;
    };
    std::vector<Measured> measured;
    for (const Size size : {Size{640, 480}, Size{1280, 720}}) {
        SCOPED_TRACE(size.width);
        folder_.write("pinwheel.config", "video.width " + std::to_string(size.width) + "\nvideo.height " +
                                             std::to_string(size.height) + "\n");
        std::filesystem::remove(folder_ / "save/stage.fixture.replay");
        std::filesystem::remove(folder_ / "save/pinwheel.save");
        const std::string goal_shot = "goal-" + std::to_string(size.width) + ".png";
        const std::string replay_shot = "replay-" + std::to_string(size.width) + ".png";
        auto result = play("player 50 0 50\ngoal 50 0 51\n",
                           "until goal 5\nframes 30\nshot " + goal_shot +
                               "\nreplay save/stage.fixture.replay\nuntil scene replay 5\nframes 30\nshot " +
                               replay_shot + "\n");
        ASSERT_EQ(result.exit_code, 0) << result.output;
        const Picture goal = shot(goal_shot);
        const Picture replay = shot(replay_shot);
        const LONG h = size.height;
        // The time from 30 % of the height down; the label at the top.
        const RECT time = first_line_box(goal, h * 3 / 10 - 4);
        const RECT label = first_line_box(replay, 0);
        measured.push_back({time.right - time.left, time.bottom - time.top, label.right - label.left,
                            label.bottom - label.top});
    }
    // "TIME 0:00.00" alone is about 200 pixels wide at 640 × 480, "REPLAY" about 100.
    EXPECT_GT(measured[0].time_width, 300);
    EXPECT_GT(measured[0].replay_width, 200);
    // At 1280 × 720 everything is half as large again.
    EXPECT_NEAR(measured[1].time_width, measured[0].time_width * 1.5, measured[0].time_width * 0.08);
    EXPECT_NEAR(measured[1].time_height, measured[0].time_height * 1.5, 4);
    EXPECT_NEAR(measured[1].replay_width, measured[0].replay_width * 1.5, measured[0].replay_width * 0.08);
    EXPECT_NEAR(measured[1].replay_height, measured[0].replay_height * 1.5, 4);
}

TEST_F(GamePlayScene, EscapeLeavesForTheStageSelectWithoutARecord) {
    auto result = play("player 50 0 50\nobject block 40 0 80 0\nbgm fixture\n",
                       "key ESCAPE down\nframes 1\nkey ESCAPE up\nframes 1\nexpect scene stage_select\n");
    ASSERT_EQ(result.exit_code, 0) << result.output;
    EXPECT_EQ(folder_.read("save/pinwheel.save").find("stage.fixture"), std::string::npos);
}

TEST_F(GamePlayScene, AMissingStageFileEndsTheGameWithItsMessage) {
    auto result = test_support::run_autoplay(folder_, "play absent\nframes 5\nquit\n");
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_NE(result.output.find("load stage file \"media/stage/absent.stage\" failed."), std::string::npos)
        << result.output;
    EXPECT_NE(result.output.find("GamePlayScene"), std::string::npos);
}

TEST_F(GamePlayScene, ALensStageKeepsDrawingAcrossFullScreenSwitches) {
    const std::string stage = "player 50 0 50\nobject block 40 0 80 0\nlens fish-eye\n";
    auto result = play(stage, "shot before.png\n");
    ASSERT_EQ(result.exit_code, 0) << result.output;
    Picture before = shot("before.png");
    result = play(stage, "key F5 down\nframes 1\nkey F5 up\nframes 5\nkey F5 down\nframes 1\nkey F5 up\nframes 5\n"
                         "shot after.png\n");
    ASSERT_EQ(result.exit_code, 0) << result.output;
    Picture after = shot("after.png");
    ASSERT_EQ(after.pixels.size(), before.pixels.size());
    int same = 0;
    for (size_t i = 0; i < after.pixels.size(); ++i) same += stage_media::near(after.pixels[i], before.pixels[i], 8);
    EXPECT_GT(same, static_cast<int>(after.pixels.size()) * 99 / 100);
}

TEST_F(GamePlayScene, TheStagesLightColourDimsItsPictureAndNotTheNextStages) {
    folder_.write("media/stage/dim.stage", "player 50 0 50\nambient 0.5 0.5 0.5\n");
    folder_.write("media/stage/plain.stage", "player 50 0 50\n");
    auto result = test_support::run_autoplay(
        folder_, "play dim\nframes 61\nshot dim.png\nplay plain\nframes 61\nshot plain.png\nquit\n");
    ASSERT_EQ(result.exit_code, 0) << result.output;
    std::uint32_t dim = shot("dim.png").at(320, 470);
    std::uint32_t plain = shot("plain.png").at(320, 470);
    EXPECT_TRUE(stage_media::near(plain, stage_media::ground, 8));
    EXPECT_NEAR(stage_media::green(dim), stage_media::green(stage_media::ground) / 2, 8);
}

TEST_F(GamePlayScene, AMissingModelAfterBuiltPiecesEndsTheGameCleanly) {
    std::filesystem::remove(folder_ / "media/model/poison.x");
    folder_.write("media/stage/fixture.stage", "player 50 0 50\nobject block 40 0 80 0\npoison 1 0 1 0\n");
    auto result = test_support::run_autoplay(folder_, "play fixture\nframes 5\nquit\n");
    EXPECT_EQ(result.exit_code, 2) << result.output;
    EXPECT_NE(result.output.find("load x file media/model/poison.x failed."), std::string::npos) << result.output;
}
