// Runs kept and watched again in the real game through the autoplay
// harness: a clear of a shipped stage by its route, and a clear of the random
// city, each replayed to the same goal on the same frame with the same time.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace {

const std::filesystem::path routes_dir = std::filesystem::path(PINWHEEL_SOURCE_DIR) / "tests" / "stages" / "routes";

// The save file's entries, key to value.
std::map<std::string, std::string> entries_of(const std::string& save) {
    std::map<std::string, std::string> entries;
    std::istringstream lines(save);
    for (std::string line; std::getline(lines, line);) entries[line.substr(0, line.find(' '))] = line.substr(line.find(' ') + 1);
    return entries;
}

// The routes are autoplay scripts: the first one, played through the whole
// game by the harness, clears the stage, the save file records it with its
// time, and the kept run, watched, touches the goal on the same frame at the
// same place with the same time, then hands back to the stage select.
TEST(Replays, TheFirstRouteClearsItsStageInTheRealGameAndItsReplayRetracesIt) {
    if (!test_support::has_display()) GTEST_SKIP() << "no display";
    test_support::TempFolder folder;
    folder.prepare_game_folder();
    // "play" switches to the stage at the end of its frame; the route starts with the stage's first frame.
    const std::string script = "play 0-1\nframes 1\n" + test_support::read_file(routes_dir / "0-1.route") +
                               "report run.txt\nshot new-best.png\nuntil scene stage_outro 1500\nframes 2\n";
    test_support::RunResult result = test_support::run_autoplay(folder, script);
    ASSERT_EQ(result.exit_code, 0) << result.output;
    const std::string save = folder.read("save/pinwheel.save");
    EXPECT_NE(save.find("stage.0-1 1"), std::string::npos);
    const std::string run = test_support::read_lines(folder / "run.txt").at(0);
    const std::string time = run.substr(run.find(" time ") + 6, run.find(" position") - run.find(" time ") - 6);
    EXPECT_NE(save.find("time.stage.0-1 " + time + "\n"), std::string::npos) << save << run;
    ASSERT_TRUE(folder.exists("save/stage.0-1.replay"));

    result = test_support::run_autoplay(folder,
                                        "replay save/stage.0-1.replay\n"
                                        "frames 1\n"
                                        "expect scene replay\n"
                                        "frames 200\n"
                                        "shot replay.png\n"
                                        "until goal 2000\n"
                                        "report watch.txt\n"
                                        "until scene stage_select 1000\n"
                                        "frames 1\n"
                                        "report watch.txt\n"
                                        "shot stage-select.png\n");
    ASSERT_EQ(result.exit_code, 0) << result.output;
    const std::vector<std::string> watched = test_support::read_lines(folder / "watch.txt");
    ASSERT_EQ(watched.size(), 2u);
    EXPECT_EQ(test_support::report_goal(watched[0]), test_support::report_goal(run));
    EXPECT_EQ(watched[1], "scene stage_select") << "it ended without a notice";
    // Watching changes nothing; the stage select only adds the records it
    // reads of stages not yet cleared, as it always does.
    const auto before = entries_of(save);
    for (const auto& [key, value] : entries_of(folder.read("save/pinwheel.save"))) {
        if (before.count(key)) {
            EXPECT_EQ(value, before.at(key)) << key;
        } else {
            EXPECT_EQ(key + " " + value, "stage.0-2 0");
        }
    }
    test_support::keep_screenshots(folder.path(), "route-0-1-");
}

TEST(Replays, TheRandomCityIsBuiltAgainFromItsReplayAndRunsTheSame) {
    if (!test_support::has_display()) GTEST_SKIP() << "no display";
    test_support::TempFolder folder;
    folder.prepare_game_folder();
    // A small window: the random city is the heaviest stage to draw.
    folder.write("pinwheel.config", "video.width 320\nvideo.height 240\n");
    // Standing through the fade-in, a jump, the wheel both ways, a look
    // around, then a walk into the goal ahead.
    test_support::RunResult result = test_support::run_autoplay(folder,
                                                                "seed 7\n"
                                                                "play\n"
                                                                "frames 61\n"
                                                                "click left\n"
                                                                "frames 30\n"
                                                                "wheel 1\n"
                                                                "frames 1\n"
                                                                "wheel -1\n"
                                                                "move 20 0\n"
                                                                "frames 1\n"
                                                                "move -20 5\n"
                                                                "frames 1\n"
                                                                "key W down\n"
                                                                "until goal 600\n"
                                                                "report run.txt\n"
                                                                "key W up\n"
                                                                "until scene stage_outro 1000\n"
                                                                "frames 2\n");
    ASSERT_EQ(result.exit_code, 0) << result.output;
    const std::string run = test_support::read_lines(folder / "run.txt").at(0);
    ASSERT_TRUE(folder.exists("save/random-city.replay"));
    const std::string save = folder.read("save/pinwheel.save");
    EXPECT_EQ(save.find("time."), std::string::npos) << "the random city has no best time:\n" << save;

    // Another seed in the generator: the replay's own builds the city.
    result = test_support::run_autoplay(folder,
                                        "seed 8\n"
                                        "replay save/random-city.replay\n"
                                        "frames 1\n"
                                        "until goal 600\n"
                                        "report watch.txt\n"
                                        "key ESCAPE down\n"
                                        "frames 1\n"
                                        "key ESCAPE up\n"
                                        "frames 1\n"
                                        "report watch.txt\n");
    ASSERT_EQ(result.exit_code, 0) << result.output;
    const std::vector<std::string> watched = test_support::read_lines(folder / "watch.txt");
    ASSERT_EQ(watched.size(), 2u);
    EXPECT_EQ(test_support::report_goal(watched[0]), test_support::report_goal(run));
    EXPECT_EQ(watched[0].rfind("scene replay ", 0), 0u) << watched[0];
    EXPECT_EQ(watched[1], "scene stage_select") << "Escape leaves a replay for the stage select";
    EXPECT_EQ(folder.read("save/pinwheel.save").find("time."), std::string::npos);
}

}  // namespace
