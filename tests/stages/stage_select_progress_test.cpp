// Playing from a fresh save: the stage select offers the stages in order as
// the routes clear them (page 0 one by one, 2-4 after 2-1 to 2-3), the next
// page's arrow appears once a page is cleared, and page 2's arrow once all
// twelve stages carry their medals. The records are written by the game-play
// rules themselves at the end of each goal sequence.
#include <gtest/gtest.h>

#include <filesystem>

#include "RoutePlayer.h"
#include "scenes/stage_select/StageSelectModel.h"
#include "settings/Config.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

const fs::path routes_dir = fs::path(PINWHEEL_SOURCE_DIR) / "tests" / "stages" / "routes";

class StageSelectProgress : public ::testing::Test {
protected:
    void SetUp() override { folder_.prepare_game_folder(); }

    // The names on the cards of a page, as the stage select shows it now.
    std::vector<std::string> cards(int page) {
        save_.set<int>("stage-select.page", page);
        pinwheel::StageSelectModel model(&save_, 640, 480);
        std::vector<std::string> names;
        for (const pinwheel::StageCard& card : model.stage_list_) names.push_back(card.name_);
        return names;
    }
    bool next_arrow(int page) {
        save_.set<int>("stage-select.page", page);
        return pinwheel::StageSelectModel(&save_, 640, 480).has_next_page();
    }
    // Chooses the stage on its page and plays its route through the goal.
    void clear(const std::string& name, bool with_medal) {
        save_.set<int>("stage-select.page", name[0] - '0');
        const std::string route = test_support::read_file(routes_dir / (name + (with_medal ? "-medal" : "") + ".route"));
        const stage_routes::RouteResult result = stage_routes::play_route_to_outro(name, route, save_);
        ASSERT_TRUE(result.reached_goal) << name;
        EXPECT_EQ(save_.get<int>(("stage." + name).c_str(), 0), with_medal ? 2 : 1) << name;
    }

    test_support::TempFolder folder_;
    test_support::WorkingFolder working_{folder_.path()};
    game::Config save_;
};

using Names = std::vector<std::string>;

TEST_F(StageSelectProgress, AFreshSaveUnlocksTheStagesInOrder) {
    // Page 0 offers its stages one at a time.
    EXPECT_EQ(cards(0), Names({"0-1"}));
    EXPECT_FALSE(next_arrow(0));
    clear("0-1", false);
    EXPECT_EQ(cards(0), Names({"0-1", "0-2"}));
    clear("0-2", false);
    clear("0-3", false);
    EXPECT_EQ(cards(0), Names({"0-1", "0-2", "0-3", "0-4"}));
    EXPECT_FALSE(next_arrow(0));
    clear("0-4", false);
    EXPECT_TRUE(next_arrow(0));

    // Page 1 shows all four; its arrow waits for all four.
    EXPECT_EQ(cards(1), Names({"1-1", "1-2", "1-3", "1-4"}));
    for (const char* name : {"1-1", "1-2", "1-3"}) clear(name, false);
    EXPECT_FALSE(next_arrow(1));
    clear("1-4", false);
    EXPECT_TRUE(next_arrow(1));

    // The finale opens after the three before it.
    EXPECT_EQ(cards(2), Names({"2-1", "2-2", "2-3"}));
    for (const char* name : {"2-1", "2-2", "2-3"}) clear(name, false);
    EXPECT_EQ(cards(2), Names({"2-1", "2-2", "2-3", "2-4"}));
    clear("2-4", false);

    // Page 2's arrow, to the extension stages, needs every medal.
    EXPECT_FALSE(next_arrow(2));
    for (const char* name : {"0-1", "0-2", "0-3", "0-4", "1-1", "1-2", "1-3", "1-4", "2-1", "2-2", "2-3"})
        clear(name, true);
    EXPECT_FALSE(next_arrow(2));
    clear("2-4", true);
    EXPECT_TRUE(next_arrow(2));

    // Page 3: the random city (the file whose name is empty) and the three extension stages.
    EXPECT_EQ(cards(3), Names({"", "city", "crazy", "fish-eye"}));
}

}  // namespace
