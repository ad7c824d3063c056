// Every stage is proven clearable: each has a route (an autoplay script of
// inputs) that reaches the goal from the start, and one that reaches it with
// the medal. The routes live in tests/stages/routes/ as STAGE.route and
// STAGE-medal.route and are replayed here with the game's own stage rules.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>

#include "RoutePlayer.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

const fs::path source_dir = PINWHEEL_SOURCE_DIR;
const fs::path routes_dir = source_dir / "tests" / "stages" / "routes";

// The stage files the stage select lists, as paths from the game folder; the
// random city (the extension file whose name is empty) has no file to clear.
std::vector<std::string> shipped_stages() {
    std::vector<std::string> stages;
    for (const char* folder : {"stage", "stage_ext"}) {
        for (const auto& entry : fs::directory_iterator(source_dir / "media" / folder)) {
            const fs::path& path = entry.path();
            if (path.extension() != ".stage" || path.stem().empty() || path.filename() == ".stage") continue;
            stages.push_back("media/" + std::string(folder) + "/" + path.filename().string());
        }
    }
    std::sort(stages.begin(), stages.end());
    return stages;
}

std::string stage_name(const std::string& path) { return fs::path(path).stem().string(); }

class StageRoute : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override { folder_.prepare_game_folder(); }

    stage_routes::RouteResult play(const std::string& route_file) {
        const fs::path route = routes_dir / route_file;
        if (!fs::exists(route)) ADD_FAILURE() << "no route " << route;
        return stage_routes::play_route(GetParam(), test_support::read_file(route));
    }

    test_support::TempFolder folder_;
    test_support::WorkingFolder working_{folder_.path()};
};

TEST_P(StageRoute, ClearsFromTheStart) {
    const stage_routes::RouteResult result = play(stage_name(GetParam()) + ".route");
    EXPECT_TRUE(result.reached_goal) << "after " << result.frames << " frames";
    EXPECT_FALSE(result.died);
}

TEST_P(StageRoute, ClearsWithTheMedal) {
    const stage_routes::RouteResult result = play(stage_name(GetParam()) + "-medal.route");
    EXPECT_TRUE(result.reached_goal) << "after " << result.frames << " frames";
    EXPECT_TRUE(result.has_medal);
    EXPECT_FALSE(result.died);
}

INSTANTIATE_TEST_SUITE_P(Shipped, StageRoute, ::testing::ValuesIn(shipped_stages()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = stage_name(info.param);
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return "stage_" + name;
                         });

TEST(StageRoutes, ThereAreTwelveMainStagesAndEveryRouteHasItsStage) {
    const std::vector<std::string> stages = shipped_stages();
    for (const char* name : {"0-1", "0-2", "0-3", "0-4", "1-1", "1-2", "1-3", "1-4", "2-1", "2-2", "2-3", "2-4"})
        EXPECT_NE(std::find(stages.begin(), stages.end(), "media/stage/" + std::string(name) + ".stage"), stages.end())
            << name;
    // A route left behind by a renamed stage would never be played.
    for (const auto& entry : fs::directory_iterator(routes_dir)) {
        std::string name = entry.path().stem().string();
        if (name.size() > 6 && name.compare(name.size() - 6, 6, "-medal") == 0) name.resize(name.size() - 6);
        bool found = false;
        for (const std::string& stage : stages) found = found || stage_name(stage) == name;
        EXPECT_TRUE(found) << entry.path();
    }
}

// What a harness "report" line says about a run's goal: its frame, the run's
// time and where the player touched it ("goal 722 time 671 position 102 12 137").
std::string goal_of(const std::string& report_line) {
    const size_t at = report_line.find(" goal ");
    return at == std::string::npos ? "no goal in: " + report_line : report_line.substr(at + 1);
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

// The save file's entries, key to value.
std::map<std::string, std::string> entries_of(const std::string& save) {
    std::map<std::string, std::string> entries;
    for (const std::string& line : lines_of(save)) entries[line.substr(0, line.find(' '))] = line.substr(line.find(' ') + 1);
    return entries;
}

// The routes are autoplay scripts: the first one, played through the whole
// game by the harness, clears the stage, the save file records it with its
// time, and the kept run, watched, touches the goal on the same frame at the
// same place with the same time, then hands back to the stage select.
TEST(StageRoutes, TheFirstRouteClearsItsStageInTheRealGameAndItsReplayRetracesIt) {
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
    const std::string run = lines_of(folder.read("run.txt")).at(0);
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
    const std::vector<std::string> watched = lines_of(folder.read("watch.txt"));
    ASSERT_EQ(watched.size(), 2u);
    EXPECT_EQ(goal_of(watched[0]), goal_of(run));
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

TEST(StageRoutes, ABadRouteLineIsReported) {
    EXPECT_THROW(stage_routes::play_route("unused.stage", "frames 10\nhop twice\n"), std::runtime_error);
}

}  // namespace
