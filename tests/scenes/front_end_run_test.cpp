// The front-end screens in the real game, driven through the autoplay harness
// on the test's own small media.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/FrontEndFolder.h"
#include "support/FrontEndRun.h"
#include "support/Screenshot.h"
#include "support/TestSupport.h"

namespace {

using front_end_test::FrontEndFolder;
using front_end_test::FrontEndRun;
using front_end_test::area_has_color;
using front_end_test::edge_pixels;
using front_end_test::leave_title;
using front_end_test::pixel;

// Channels within a few steps of each other (filtering and blending round).
::testing::AssertionResult near_color(std::uint32_t actual, std::uint32_t expected) {
    for (int shift : {16, 8, 0}) {
        const int a = static_cast<int>((actual >> shift) & 0xFF);
        const int e = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - e) > 8) {
            char text[64];
            std::snprintf(text, sizeof text, "colour %06X, expected %06X", actual, expected);
            return ::testing::AssertionFailure() << text;
        }
    }
    return ::testing::AssertionSuccess();
}

TEST_F(FrontEndRun, TheTitleSkipsItsIntroOnAPressAndLeavesOnTheNext) {
    auto result = run(
        "frames 2\n"
        "click left\n"
        "frames 150\n"
        "expect scene title\n"
        "shot sway.png\n"
        "click left\n"
        "until scene stage_select 5\n");
    ASSERT_EQ(result.exit_code, 0) << result.output;
    // After the skip: the second logo in the middle, the picture turned half
    // a turn around it (its red top-left corner now at the lower right).
    EXPECT_TRUE(near_color(pixel(shot("sway.png"), 320, 240), FrontEndFolder::second_logo));
    EXPECT_TRUE(near_color(pixel(shot("sway.png"), 630, 470), 0xCC3333));
    EXPECT_TRUE(near_color(pixel(shot("sway.png"), 10, 10), 0x3366CC));
}

// The title opens with the white flash at full strength: every pixel of the
// window is white, also the outermost rows and columns, at any window shape.
TEST_F(FrontEndRun, TheTitlesFlashCoversTheWholeWindow) {
    struct Case {
        int width, height;
    };
    for (const Case& c : {Case{640, 480}, Case{1280, 720}, Case{480, 640}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        game_.write("pinwheel.config",
                      "video.width " + std::to_string(c.width) + "\nvideo.height " + std::to_string(c.height) + "\n");
        auto result = run("frames 1\nshot flash.png\n");
        ASSERT_EQ(result.exit_code, 0) << result.output;
        int dark = 0;
        for (std::uint32_t color : edge_pixels(shot("flash.png"), 6)) dark += !near_color(color, 0xFFFFFF);
        EXPECT_EQ(dark, 0);
    }
}

// The title's background that never moves is drawn once and copied each
// frame, except into a multisampled back buffer, where it is drawn each frame
// as before: both show the same picture, as the intro fades in and in the sway.
TEST_F(FrontEndRun, TheTitlesCopiedBackgroundLooksAsDrawnEachFrame) {
    for (const char* samples : {"0", "4"}) {
        game_.write("pinwheel.config", std::string("video.multi_sample_type ") + samples + "\n");
        auto result = run(std::string("frames 40\nshot intro-") + samples + ".png\nclick left\nframes 150\nshot sway-" +
                          samples + ".png\n");
        ASSERT_EQ(result.exit_code, 0) << result.output;
    }
    for (const char* moment : {"intro", "sway"}) {
        const auto copied = test_support::read_screenshot(shot(std::string(moment) + "-0.png"));
        const auto drawn = test_support::read_screenshot(shot(std::string(moment) + "-4.png"));
        ASSERT_EQ(copied.width, 640) << moment;
        ASSERT_EQ(drawn.width, 640) << moment;
        // Multisampling may only soften the edges of the logo and the button.
        int differing = 0;
        for (size_t i = 0; i < copied.pixels.size(); ++i) {
            if (!near_color(copied.pixels[i], drawn.pixels[i])) ++differing;
        }
        EXPECT_LE(differing, 640 * 480 / 100) << moment;
    }
}

TEST_F(FrontEndRun, AFreshSaveOffersTheFirstStageAndAClickBetweenCardsDoesNothing) {
    for (const char* name : {"0-1", "0-2"}) game_.add_stage("media/stage/", name);
    game_.add_stage("media/stage/", "0-3", false);
    auto result = run(std::string(leave_title) +
                      "cursor 330 300\n"
                      "frames 2\n"
                      "shot select.png\n"
                      "key RIGHT down\nframes 1\nkey RIGHT up\nframes 1\n"
                      "shot keys_lead.png\n"
                      "cursor 331 300\n"
                      "frames 2\n"
                      "shot pointer_back.png\n"
                      "click left\n"
                      "frames 2\n"
                      "expect scene stage_select\n"
                      "cursor 205 122\n"
                      "click left\n"
                      "until scene stage_intro 5\n"
                      "frames 1\n"
                      "expect scene game_play\n"
                      "shot skipped_intro.png\n");
    ASSERT_EQ(result.exit_code, 0) << result.output;
    // 640 × 480: the first card is 201 pixels square at (105, 22); the second place stays empty.
    EXPECT_TRUE(near_color(pixel(shot("select.png"), 205, 150), FrontEndFolder::preview));
    EXPECT_FALSE(near_color(pixel(shot("select.png"), 431, 150), FrontEndFolder::preview));
    // The pointer's tip: its picture starts 5 pixels up and left of it.
    EXPECT_TRUE(near_color(pixel(shot("select.png"), 330, 300), FrontEndFolder::pointer));
    EXPECT_FALSE(near_color(pixel(shot("select.png"), 322, 292), FrontEndFolder::pointer));
    // A key hides it while the focus leads; the mouse moving brings it back.
    EXPECT_FALSE(near_color(pixel(shot("keys_lead.png"), 330, 300), FrontEndFolder::pointer));
    EXPECT_TRUE(near_color(pixel(shot("pointer_back.png"), 331, 300), FrontEndFolder::pointer));
    // No next arrow: 0-1 is not cleared.
    EXPECT_FALSE(near_color(pixel(shot("select.png"), 591, 240), FrontEndFolder::arrow));
    // Without a story file the intro shows one frame: the noise and the waiting image.
    EXPECT_TRUE(near_color(pixel(shot("skipped_intro.png"), 600, 460), FrontEndFolder::waiting_image));
    EXPECT_TRUE(near_color(pixel(shot("skipped_intro.png"), 100, 100), FrontEndFolder::noise));
    EXPECT_NE(game_.folder().read("save/pinwheel.save").find("stage-select.page 0\n"), std::string::npos);
}

TEST_F(FrontEndRun, ClearedStagesUnlockTheNextAndShowTheFallbackPreview) {
    for (const char* name : {"0-1", "0-2"}) game_.add_stage("media/stage/", name);
    game_.add_stage("media/stage/", "0-3", false);
    game_.write("save/pinwheel.save", "stage.0-1 2\nstage.0-2 1\n");
    auto result = run(std::string(leave_title) + "cursor 5 5\nframes 2\nshot select.png\n");
    ASSERT_EQ(result.exit_code, 0) << result.output;
    // 0-3 has no picture of its own: the lower left card shows default.png.
    EXPECT_TRUE(near_color(pixel(shot("select.png"), 205, 360), FrontEndFolder::default_preview));
    // A cleared card carries its marks in the lower right corner.
    EXPECT_FALSE(near_color(pixel(shot("select.png"), 300, 217), FrontEndFolder::preview));
}

TEST_F(FrontEndRun, ExtensionPagesTurnWithTheArrowsAndRememberThePage) {
    for (const char* name : {"a", "b", "c", "d", "e"}) game_.add_stage("media/stage_ext/", name);
    game_.write("save/pinwheel.save", "stage-select.page 3\n");
    auto result = run(std::string(leave_title) +
                      "cursor 591 240\n"
                      "frames 1\n"
                      "shot page3.png\n"
                      "click left\n"
                      "frames 2\n"
                      "shot page4.png\n"
                      "key ESCAPE down\nframes 1\nkey ESCAPE up\n"
                      "until scene title 5\n");
    ASSERT_EQ(result.exit_code, 0) << result.output;
    EXPECT_TRUE(near_color(pixel(shot("page3.png"), 431, 360), FrontEndFolder::preview));  // the fourth card
    EXPECT_TRUE(near_color(pixel(shot("page3.png"), 600, 220), FrontEndFolder::arrow_hover));
    EXPECT_TRUE(near_color(pixel(shot("page4.png"), 205, 150), FrontEndFolder::preview));  // e alone
    EXPECT_FALSE(near_color(pixel(shot("page4.png"), 431, 150), FrontEndFolder::preview));
    EXPECT_TRUE(near_color(pixel(shot("page4.png"), 46, 240), FrontEndFolder::arrow));
    EXPECT_NE(game_.folder().read("save/pinwheel.save").find("stage-select.page 4\n"), std::string::npos);
}

TEST_F(FrontEndRun, AStoryScrollsFasterWithTheButtonsAndLeadsOn) {
    game_.add_stage("media/stage/", "0-1");
    game_.write("media/stage/0-1.intro", "text-color ffffffff\nbg-scale 1.0 1.0 0.0\ntext\nONE\nTWO\n");
    auto result = run(std::string(leave_title) +
                      "cursor 205 122\n"
                      "click left\n"
                      "until scene stage_intro 5\n"
                      "frames 300\n"
                      "shot story.png\n"
                      "expect scene stage_intro\n"
                      "button left down\n"
                      "button right down\n"
                      "until scene game_play 40\n");
    ASSERT_EQ(result.exit_code, 0) << result.output;
    // 300 frames at 0.5 pixels: the text's top edge is at 480 - 150 = 330.
    EXPECT_TRUE(near_color(pixel(shot("story.png"), 100, 300), FrontEndFolder::noise));
}

// A 300 × 200 picture lies in the top-left corner of a 512 × 256 texture.
TEST_F(FrontEndRun, AStoryBackgroundShowsTheGivenPartOrTheWholeTextureFitted) {
    game_.add_stage("media/stage/", "0-1");
    game_.add_stage("media/stage/", "0-2");
    front_end_test::write_marked_png((game_.folder() / "media/image/pic.png").string(), 300, 200, 0x8000FF,
                                     0x8000FF);
    game_.write("media/stage/0-1.intro", "bg pic.png\ntext\n");
    game_.write("media/stage/0-2.intro", "bg pic.png 300 200\ntext\n");
    game_.write("save/pinwheel.save", "stage.0-1 1\n");
    auto result = run(std::string(leave_title) +
                      "cursor 205 122\nclick left\nuntil scene stage_intro 5\nframes 1\nshot whole.png\n"
                      "key ESCAPE down\nframes 1\nkey ESCAPE up\nuntil scene title 5\nframes 1\n" +
                      leave_title + "cursor 431 122\nclick left\nuntil scene stage_intro 5\nframes 1\nshot part.png\n");
    ASSERT_EQ(result.exit_code, 0) << result.output;
    // Without numbers: the 512 × 256 texture fitted to 640 × 320, the picture
    // its top-left 375 × 250 pixels, the band above and below black.
    EXPECT_TRUE(near_color(pixel(shot("whole.png"), 100, 50), 0x000000));
    EXPECT_TRUE(near_color(pixel(shot("whole.png"), 100, 100), 0x8000FF));
    EXPECT_FALSE(near_color(pixel(shot("whole.png"), 500, 300), 0x8000FF));
    // With them: just the picture, fitted to 640 × 427.
    EXPECT_TRUE(near_color(pixel(shot("part.png"), 100, 50), 0x8000FF));
    EXPECT_TRUE(near_color(pixel(shot("part.png"), 630, 440), 0x8000FF));
    EXPECT_TRUE(near_color(pixel(shot("part.png"), 320, 10), 0x000000));
}

// Refused with the very error the missing file would give.
TEST_F(FrontEndRun, AStoryNamingAFileOutsideTheMediaTreeIsRefused) {
    const struct {
        const char* story;
        const char* error;
    } cases[] = {
        {"bg ../../pinwheel.config\ntext\nhello\n", "Direct3D9TextureManager"},
        {"bg /etc/hostname\ntext\nhello\n", "Direct3D9TextureManager"},
        {"bgm ../../save/pinwheel\ntext\nhello\n", "load ogg file \"media/music/../../save/pinwheel.ogg\""},
    };
    game_.add_stage("media/stage/", "0-1");
    for (const auto& c : cases) {
        game_.write("media/stage/0-1.intro", c.story);
        auto result = run(std::string(leave_title) + "cursor 205 122\nclick left\nframes 3\n");
        EXPECT_EQ(result.exit_code, 2) << c.story << result.output;
        EXPECT_NE(result.output.find(c.error), std::string::npos) << c.story << result.output;
    }
}

TEST_F(FrontEndRun, EveryScreenFitsAWideWindow) {
    game_.add_stage("media/stage/", "0-1");
    game_.write("pinwheel.config", "video.width 1280\nvideo.height 720\n");
    auto result = run(
        "click left\n"
        "frames 150\n"
        "shot title_wide.png\n"
        "click left\n"
        "until scene stage_select 5\n"
        "cursor 5 5\n"
        "frames 1\n"
        "shot select_wide.png\n"
        "frames 1\n"
        "cursor 365 182\n"
        "click left\n"
        "until scene stage_intro 5\n"
        "frames 1\n"
        "shot story_wide.png\n");
    ASSERT_EQ(result.exit_code, 0) << result.output;
    // The 800 × 600 noise fitted to the height: 960 wide, black bands of 160 at the sides.
    EXPECT_TRUE(near_color(pixel(shot("story_wide.png"), 170, 360), FrontEndFolder::noise));
    EXPECT_TRUE(near_color(pixel(shot("story_wide.png"), 1110, 360), FrontEndFolder::noise));
    EXPECT_TRUE(near_color(pixel(shot("story_wide.png"), 150, 360), 0x000000));
    EXPECT_TRUE(near_color(pixel(shot("story_wide.png"), 1130, 360), 0x000000));
    // The waiting image in the lower right corner.
    EXPECT_TRUE(near_color(pixel(shot("story_wide.png"), 1270, 710), FrontEndFolder::waiting_image));
    EXPECT_TRUE(near_color(pixel(shot("title_wide.png"), 640, 360), FrontEndFolder::second_logo));
    // At 1280 × 720 the first card is 330 pixels square at (200, 17).
    EXPECT_TRUE(near_color(pixel(shot("select_wide.png"), 393, 250), FrontEndFolder::preview));
    EXPECT_TRUE(near_color(pixel(shot("select_wide.png"), 528, 250), FrontEndFolder::preview));
    EXPECT_FALSE(near_color(pixel(shot("select_wide.png"), 190, 250), FrontEndFolder::preview));
}

// The pointer's buttons are the mouse's own on the front-end screens: with
// Jump / use on Space a click still leaves the title, opens the options
// screen and chooses a card, while Space chooses the card with the focus
// (shown by its first press), not the one under the pointer.
TEST_F(FrontEndRun, WithJumpOnSpaceTheMouseStillClicksAndSpaceActsOnTheFocus) {
    for (const char* name : {"0-1", "0-2"}) game_.add_stage("media/stage/", name);
    game_.write("media/stage/0-1.intro", "text-color ffffffff\ntext\nONE\n");
    game_.write("media/stage/0-2.intro", "text-color ffffff00\ntext\nTWO\n");
    game_.write("save/pinwheel.save", "stage.0-1 1\n");
    game_.write("pinwheel.config", "input.key.a 32\n");
    const std::string space = "key SPACE down\nframes 1\nkey SPACE up\nframes 1\n";
    auto result = run(std::string(leave_title) +
                      "cursor 590 26\nclick left\nuntil scene options 5\nframes 1\n"
                      "key ESCAPE down\nframes 1\nkey ESCAPE up\nuntil scene stage_select 5\nframes 1\n"
                      "# the pointer on the second card, Space twice: the first card's story\n"
                      "cursor 431 122\nframes 1\n" +
                      space + space +
                      "until scene stage_intro 5\n"
                      "frames 150\n"
                      "shot first.png\n"
                      "key ESCAPE down\nframes 1\nkey ESCAPE up\nuntil scene title 5\nframes 1\n" + leave_title +
                      "cursor 431 122\nclick left\nuntil scene stage_intro 5\nframes 150\nshot second.png\n");
    ASSERT_EQ(result.exit_code, 0) << result.output;
    EXPECT_TRUE(area_has_color(shot("first.png"), 200, 400, 440, 420, 0xFFFFFF));
    EXPECT_TRUE(area_has_color(shot("second.png"), 200, 400, 440, 420, 0xFFFF00));
}

// With Walk rebound, the right mouse button on a card still watches its kept run.
TEST_F(FrontEndRun, WithWalkReboundTheRightButtonStillWatches) {
    game_.add_stage("media/stage/", "0-1");
    game_.write("pinwheel.config", "input.key.b 75\n");
    auto result = run(std::string(leave_title) +
                      "cursor 205 122\nclick left\nuntil scene game_play 5\n"
                      "key W down\nuntil goal 300\nkey W up\nuntil scene stage_select 1000\nframes 1\n"
                      "click right\nuntil scene replay 5\n");
    ASSERT_EQ(result.exit_code, 0) << result.output;
}

}  // namespace
