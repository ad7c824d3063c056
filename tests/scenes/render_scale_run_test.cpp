// The render scale in the real game, through the autoplay harness: below
// 100 % the 3-D picture is drawn smaller and stretched to the window, while
// the run's clock over it stays as sharp as at 100 %.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/FrontEndFolder.h"
#include "support/Screenshot.h"
#include "support/TestSupport.h"

namespace {

using front_end_test::FrontEndFolder;
using test_support::read_screenshot;
using test_support::Screenshot;

bool is_white(std::uint32_t pixel) { return pixel == 0xFFFFFF; }

const char* const play_a_while =
    "play 0-1\n"
    "until scene game_play 5\n"
    "frames 120\n"
    "shot play.png\n";

TEST(RenderScaleRun, AtHalfScaleThePictureIsDoubledAndTheClockStaysSharp) {
    if (!test_support::has_display()) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    FrontEndFolder game;
    game.add_stage("media/stage/", "0-1");
    const std::string folder = game.folder().path().string() + "/";
    for (const char* percent : {"100", "50"}) {
        game.write("pinwheel.config", std::string("video.render_scale ") + percent + "\n");
        const auto result = test_support::run_autoplay(game.folder(), play_a_while);
        ASSERT_EQ(result.exit_code, 0) << result.output;
        std::filesystem::rename(folder + "play.png", folder + "play-" + percent + ".png");
    }
    test_support::keep_screenshots(game.folder().path(), "render-scale-");

    const Screenshot whole = read_screenshot(folder + "play-100.png");
    const Screenshot half = read_screenshot(folder + "play-50.png");
    ASSERT_EQ(whole.width, 640);
    ASSERT_EQ(half.width, 640);
    ASSERT_EQ(half.height, 480);
    // The 3-D picture is another one: drawn at 320 × 240 and stretched.
    int differing = 0;
    for (int y = 100; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) differing += whole.at(x, y) == half.at(x, y) ? 0 : 1;
    }
    EXPECT_GT(differing, 100);
    // Stretched to exactly twice its size a side, each of its pixels is a
    // 2 × 2 block of one colour (only what is drawn over it at the window's
    // size, as labels, may cut across blocks); the whole picture is not.
    const auto blocks_not_of_one_colour = [](const Screenshot& shot) {
        int count = 0;
        for (int y = 100; y + 1 < 480; y += 2) {
            for (int x = 0; x + 1 < 640; x += 2) {
                const std::uint32_t first = shot.at(x, y);
                const bool one = shot.at(x + 1, y) == first && shot.at(x, y + 1) == first && shot.at(x + 1, y + 1) == first;
                count += one ? 0 : 1;
            }
        }
        return count;
    };
    const int blocks = 320 * 190;
    EXPECT_LT(blocks_not_of_one_colour(half), blocks / 100);
    EXPECT_GT(blocks_not_of_one_colour(whole), blocks / 10);
    // The clock in the upper left corner: its white strokes are the same
    // pixels, none of them blurred.
    int strokes = 0;
    for (int y = 8; y < 48; ++y) {
        for (int x = 8; x < 132; ++x) {
            const bool white = is_white(whole.at(x, y));
            strokes += white ? 1 : 0;
            EXPECT_EQ(is_white(half.at(x, y)), white) << x << "," << y;
        }
    }
    EXPECT_GT(strokes, 100) << "the clock is drawn";
}

TEST(RenderScaleRun, AScaleTheGameDoesNotOfferReadsAsAutoAndIsWrittenBack) {
    if (!test_support::has_display()) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    FrontEndFolder game;
    game.write("pinwheel.config", "video.render_scale 33\nvideo.frame_rate_cap 45\n");
    const auto result = test_support::run_autoplay(game.folder(), "frames 2\n");
    ASSERT_EQ(result.exit_code, 0) << result.output;
    // Written back at exit: the choices it stands for, and the new keys a
    // file without them gets with their defaults.
    const std::string settings = game.folder().read("pinwheel.config");
    for (const char* line : {"video.render_scale 0\n", "video.frame_rate_cap 0\n", "video.vertical_sync 1\n"}) {
        EXPECT_NE(settings.find(line), std::string::npos) << line << " in\n" << settings;
    }
}

// The scale in a report line ("… scale P").
int reported_scale(const std::string& report) {
    const auto at = report.rfind(" scale ");
    return at == std::string::npos ? -1 : std::atoi(report.c_str() + at + 7);
}

std::string setting_line(const std::string& settings, const std::string& key) {
    const auto at = settings.find(key + " ");
    return at == std::string::npos ? "" : settings.substr(at, settings.find('\n', at) - at);
}

// On the harness's virtual clock a picture takes no time: Auto finds room
// at every window and comes up a step at a time from where it started.
TEST(RenderScaleRun, AutoStartsTheNextStageAndTheNextRunWhereItSettled) {
    if (!test_support::has_display()) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    FrontEndFolder game;
    game.add_stage("media/stage/", "0-1");
    game.write("pinwheel.config", "video.auto_render_scale 50@640x480\n");
    const auto result = test_support::run_autoplay(game.folder(),
                                                   "play 0-1\n"
                                                   "until scene game_play 5\n"
                                                   "report start.txt\n"
                                                   "frames 250\n"
                                                   "report first.txt\n"
                                                   "play 0-1\n"
                                                   "frames 1\n"
                                                   "report second.txt\n");
    ASSERT_EQ(result.exit_code, 0) << result.output;
    EXPECT_EQ(reported_scale(game.folder().read("start.txt")), 50) << "the first stage starts where the last run settled";
    const int first = reported_scale(game.folder().read("first.txt"));
    EXPECT_GT(first, 50) << "and comes up while there is room, once the stage's start is over";
    EXPECT_LT(first, 100);
    EXPECT_EQ(reported_scale(game.folder().read("second.txt")), first) << "the next stage starts where the first ended";
    // Kept for the next run, with the window's size.
    const std::string kept = setting_line(game.folder().read("pinwheel.config"), "video.auto_render_scale");
    const int kept_percent = std::atoi(kept.c_str() + std::string("video.auto_render_scale ").size());
    EXPECT_GE(kept_percent, first) << kept;
    EXPECT_NE(kept.find("@640x480"), std::string::npos) << kept;
}

TEST(RenderScaleRun, AKeptScaleThatDoesNotApplyStartsAtTheWholePicture) {
    if (!test_support::has_display()) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    struct KeptCase {
        const char* settings;
        int start_percent;
        const char* kept_after;  // the key's line at exit
        bool said;               // a damaged value is said on standard error
    };
    const KeptCase cases[] = {
        {"", 100, "video.auto_render_scale 100@640x480", false},
        {"video.auto_render_scale 5O@640x480\n", 100, "video.auto_render_scale 100@640x480", true},
        {"video.auto_render_scale 50@1280x720\n", 100, "video.auto_render_scale 100@640x480", false},
        // A fixed scale is drawn at; what Auto learnt stays for when it is chosen again.
        {"video.render_scale 75\nvideo.auto_render_scale 50@640x480\n", 75, "video.auto_render_scale 50@640x480",
         false},
    };
    for (const KeptCase& c : cases) {
        FrontEndFolder game;
        game.add_stage("media/stage/", "0-1");
        game.write("pinwheel.config", c.settings);
        const auto result =
            test_support::run_autoplay(game.folder(), "play 0-1\nuntil scene game_play 5\nframes 20\nreport start.txt\n");
        ASSERT_EQ(result.exit_code, 0) << result.output;
        EXPECT_EQ(reported_scale(game.folder().read("start.txt")), c.start_percent) << c.settings;
        EXPECT_EQ(setting_line(game.folder().read("pinwheel.config"), "video.auto_render_scale"), c.kept_after)
            << c.settings;
        EXPECT_EQ(result.output.find("video.auto_render_scale") != std::string::npos, c.said) << result.output;
    }
}

}  // namespace
