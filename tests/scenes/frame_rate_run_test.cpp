// The frame-rate counter in the real game, through the autoplay harness: on
// every screen it lands where the screen draws nothing of its own.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/win32.h"
#include "replay/Replay.h"
#include "support/FrontEndFolder.h"
#include "support/Screenshot.h"
#include "support/TestSupport.h"

namespace {

using front_end_test::FrontEndFolder;
using test_support::read_screenshot;
using test_support::Screenshot;

// The smallest rectangle holding every pixel that differs (right and bottom outside); empty when none does.
RECT differing_box(const Screenshot& a, const Screenshot& b) {
    RECT box{a.width, a.height, 0, 0};
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            if (a.at(x, y) == b.at(x, y)) continue;
            box = RECT{std::min<LONG>(box.left, x), std::min<LONG>(box.top, y), std::max<LONG>(box.right, x + 1),
                       std::max<LONG>(box.bottom, y + 1)};
        }
    }
    return box;
}

bool overlap(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Every screen once, a picture of each: the title, the options screen, the
// stage select, a replay and a stage played.
const char* const tour =
    "frames 2\n"
    "click left\n"
    "frames 150\n"
    "cursor 320 300\n"
    "frames 1\n"
    "shot title.png\n"
    "key O down\nframes 1\nkey O up\n"
    "until scene options 5\n"
    "frames 2\n"
    "shot options.png\n"
    "key ESCAPE down\nframes 1\nkey ESCAPE up\n"
    "until scene title 5\n"
    "frames 1\n"
    "click left\n"
    "until scene stage_select 5\n"
    "frames 2\n"
    "shot select.png\n"
    "replay save/wanders.replay\n"
    "until scene replay 5\n"
    "frames 60\n"
    "shot replay.png\n"
    "play 0-1\n"
    "until scene game_play 5\n"
    "frames 60\n"
    "shot play.png\n";

TEST(FrameRateRun, TheCounterCoversNothingOfTheScreensOwn) {
    if (!test_support::has_display()) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    FrontEndFolder game;
    game.add_stage("media/stage/", "0-1");
    // A run that stands still: watched, it shows its label until it stops.
    pinwheel::Replay wanders;
    wanders.stage_name = "0-1";
    wanders.stage_folder = "stage";
    wanders.stage_digest = pinwheel::stage_digest(FrontEndFolder::stage_with_goal_ahead);
    wanders.input.push_back({300, {}});
    wanders.goal_frame = 300;
    wanders.goal_position = vector3(500, 0, 506);
    wanders.time = 249;
    game.write("save/wanders.replay", pinwheel::replay_to_text(wanders));

    const std::string folder = game.folder().path().string() + "/";
    for (const char* display_fps : {"0", "1"}) {
        game.write("pinwheel.config", std::string("video.display_fps ") + display_fps + "\n");
        auto result = test_support::run_autoplay(game.folder(), tour);
        ASSERT_EQ(result.exit_code, 0) << result.output;
        for (const char* screen : {"title", "options", "select", "replay", "play"}) {
            std::filesystem::rename(folder + screen + ".png", folder + screen + "-" + display_fps + ".png");
        }
    }
    test_support::keep_screenshots(game.folder().path(), "frame-rate-");

    // At 640 × 480: what each screen draws where a corner would be.
    struct Case {
        const char* screen;
        std::vector<RECT> own;  // the screen's parts near its corners
    };
    const RECT corner_button{546, 6, 634, 46};
    const Case cases[] = {
        {"title", {corner_button}},
        {"options", {RECT{20, 8, 420, 48}, corner_button, RECT{16, 56, 624, 96}}},  // heading, back, tabs
        {"select", {corner_button, RECT{105, 22, 535, 460}}},                      // the cards
        {"replay", {RECT{14, 14, 300, 86}}},                                        // REPLAY and its clock
        {"play", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        const Screenshot without = read_screenshot(folder + c.screen + "-0.png");
        const Screenshot with = read_screenshot(folder + c.screen + "-1.png");
        ASSERT_EQ(with.width, 640);
        ASSERT_EQ(without.width, 640);
        const RECT counter = differing_box(without, with);
        ASSERT_LT(counter.left, counter.right) << "no counter drawn";
        // Small print in one corner of the screen...
        EXPECT_LT(counter.right - counter.left, 100);
        EXPECT_LT(counter.bottom - counter.top, 30);
        EXPECT_TRUE(counter.left < 20 || counter.right > 620 - (std::string(c.screen) == "options" ? 100 : 0))
            << counter.left << " " << counter.right;
        EXPECT_TRUE(counter.top < 20 || counter.bottom > 460) << counter.top << " " << counter.bottom;
        // ...where the screen has nothing of its own.
        for (const RECT& own : c.own) {
            EXPECT_FALSE(overlap(counter, own)) << counter.left << "," << counter.top << " " << counter.right << ","
                                                << counter.bottom << " over " << own.left << "," << own.top;
        }
    }
}

}  // namespace
