// The race against the best run in the real game through the autoplay
// harness: stage 0-1 cleared by its route twice, the second time beside the
// ghost of the first, and the pictures with the ghost, without it, and with
// the "ghost" setting off.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/Screenshot.h"
#include "support/TestSupport.h"

namespace {

using test_support::read_screenshot;
using test_support::Screenshot;

const std::filesystem::path route_file =
    std::filesystem::path(PINWHEEL_SOURCE_DIR) / "tests" / "stages" / "routes" / "0-1.route";
// Frames of the route (counted from its first line) on which the runs report.
const std::set<int> chosen_frames = {100, 300, 500, 700};

// The route of 0-1 from the stage's first frame, with a "report" line after
// each chosen frame, until the clear is kept; then the keys are let go.
std::string route_with_reports(const std::string& report) {
    std::istringstream route(test_support::read_file(route_file));
    std::string script = "play 0-1\nframes 1\n";
    int frame = 0;
    for (std::string line; std::getline(route, line);) {
        int count = 0;
        if (std::sscanf(line.c_str(), "frames %d", &count) != 1) {
            script += line + "\n";
            continue;
        }
        for (int i = 0; i < count; ++i) {
            script += "frames 1\n";
            if (chosen_frames.count(++frame)) script += "report " + report + "\n";
        }
    }
    return script + "until scene stage_outro 1500\nframes 2\nkey W up\n";
}

// Stage 0-1 shortly after its start, the player standing: the ghost of the
// route walks ahead of the view.
std::string stand_and_shoot(const std::string& shot) { return "play 0-1\nframes 80\nshot " + shot + "\n"; }

// The numbers after `key` in a report line.
std::vector<float> position_after(const std::string& line, const std::string& key) {
    std::vector<float> values(3, NAN);
    const size_t at = line.find(" " + key + " ");
    if (at != std::string::npos) std::sscanf(line.c_str() + at + key.size() + 2, "%f %f %f", &values[0], &values[1], &values[2]);
    return values;
}

}  // namespace

TEST(GhostRace, TheSecondClearOfARouteRunsBesideTheGhostOfTheFirst) {
    if (!test_support::has_display()) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    test_support::TempFolder folder;
    folder.prepare_game_folder();

    // No kept run yet: the stage as it looks without a ghost; then the first clear.
    test_support::RunResult result =
        test_support::run_autoplay(folder, stand_and_shoot("none.png") + route_with_reports("first.txt"));
    ASSERT_EQ(result.exit_code, 0) << result.output;
    ASSERT_TRUE(folder.exists("save/stage.0-1.replay"));

    // The second clear beside the ghost of the first; then the stage with the
    // ghost, and with the "ghost" setting off.
    result = test_support::run_autoplay(folder, route_with_reports("second.txt") + stand_and_shoot("ghost.png") +
                                                    "ghost off\n" + stand_and_shoot("off.png"));
    ASSERT_EQ(result.exit_code, 0) << result.output;
    test_support::keep_screenshots(folder.path(), "ghost-race-");

    const std::vector<std::string> first = test_support::read_lines(folder / "first.txt");
    const std::vector<std::string> second = test_support::read_lines(folder / "second.txt");
    ASSERT_EQ(first.size(), chosen_frames.size());
    ASSERT_EQ(second.size(), chosen_frames.size());
    for (size_t i = 0; i < first.size(); ++i) {
        const std::vector<float> player = position_after(first[i], "position");
        const std::vector<float> ghost = position_after(second[i], "ghost");
        for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(ghost[axis], player[axis], 1e-4) << second[i];
    }

    const Screenshot none = read_screenshot(folder / "none.png");
    const Screenshot with_ghost = read_screenshot(folder / "ghost.png");
    const Screenshot off = read_screenshot(folder / "off.png");
    ASSERT_EQ(none.width, 640);
    ASSERT_EQ(with_ghost.pixels.size(), none.pixels.size());
    ASSERT_EQ(off.pixels.size(), none.pixels.size());
    EXPECT_EQ(off.pixels, none.pixels) << "with the setting off, something of the ghost was drawn";
    // The ghost stands on the way ahead, in the middle of the view: pixels
    // there turn bluer, and nothing else of the picture changes.
    int bluer = 0, elsewhere = 0;
    for (int y = 0; y < none.height; ++y) {
        for (int x = 0; x < none.width; ++x) {
            const std::uint32_t before = none.pixels[y * none.width + x];
            const std::uint32_t after = with_ghost.pixels[y * none.width + x];
            if (before == after) continue;
            if (x < 240 || x > 400 || y < 100 || y > 330) {
                ++elsewhere;
            } else if ((after & 0xFF) > (before & 0xFF)) {
                ++bluer;
            }
        }
    }
    EXPECT_GT(bluer, 1000);
    EXPECT_EQ(elsewhere, 0);
}
