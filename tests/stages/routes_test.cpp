// Every stage is proven clearable: each has a route (an autoplay script of
// inputs) that reaches the goal from the start, and one that reaches it with
// the medal. The routes live in tests/stages/routes/ as STAGE.route and
// STAGE-medal.route and are replayed here with the game's own stage rules.
#include <gtest/gtest.h>

#include <filesystem>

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

TEST(StageRoutes, ABadRouteLineIsReported) {
    EXPECT_THROW(stage_routes::play_route("unused.stage", "frames 10\nhop twice\n"), std::runtime_error);
}

}  // namespace
