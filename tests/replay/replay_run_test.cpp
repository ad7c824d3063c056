// Watching kept runs from the stage select in the real game, driven through
// the autoplay harness on the front-end test's small media.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "replay/Replay.h"
#include "support/FrontEndFolder.h"
#include "support/FrontEndRun.h"
#include "support/TestSupport.h"

namespace {

using front_end_test::FrontEndFolder;
using front_end_test::area_has_color;
using front_end_test::leave_title;
using test_support::read_lines;
using test_support::report_goal;
using front_end_test::pixel;

// At 640 × 480 the first card is (105, 22, 306, 223); its play button is a
// fifth of it, 5 pixels in from the upper right corner: centred on (281, 47).
constexpr int button_x = 281, button_y = 47;

// From the title into the first stage and straight ahead into its goal,
// with the run's report in run.txt.
const std::string clear_first_stage = std::string(leave_title) +
                                      "cursor 205 122\n"
                                      "click left\n"
                                      "until scene game_play 5\n"
                                      "frames 60\n"
                                      "key W down\n"
                                      "until goal 300\n"
                                      "report run.txt\n"
                                      "key W up\n";

class ReplayRun : public front_end_test::FrontEndRun {
protected:
    ReplayRun() : FrontEndRun("replay-") {}
    void SetUp() override {
        FrontEndRun::SetUp();
        game_.add_stage("media/stage/", "0-1");
    }
};

TEST_F(ReplayRun, ACardsPlayButtonOrTheOtherButtonWatchesItsKeptRun) {
    auto result = run(clear_first_stage +
                      "until scene stage_select 1000\n"
                      "cursor 281 47\n"
                      "frames 2\n"
                      "shot select.png\n"
                      "# the play button\n"
                      "click left\n"
                      "until scene replay 5\n"
                      "until goal 300\n"
                      "report watch.txt\n"
                      "until scene stage_select 1000\n"
                      "frames 1\n"
                      "report watch.txt\n"
                      "# the other button anywhere on the card, then Escape\n"
                      "cursor 205 122\n"
                      "click right\n"
                      "until scene replay 5\n"
                      "frames 60\n"
                      "shot replay.png\n"
                      "key ESCAPE down\n"
                      "frames 1\n"
                      "key ESCAPE up\n"
                      "until scene stage_select 5\n"
                      "report watch.txt\n");
    ASSERT_EQ(result.exit_code, 0) << result.output;
    const std::string run_line = read_lines(game_.folder() / "run.txt").at(0);
    const std::vector<std::string> watched = read_lines(game_.folder() / "watch.txt");
    ASSERT_EQ(watched.size(), 3u);
    EXPECT_EQ(report_goal(watched[0]), report_goal(run_line));
    EXPECT_EQ(watched[1], "scene stage_select");
    EXPECT_EQ(watched[2], "scene stage_select");

    // The play button, under the pointer, in its yellow look; the best time
    // in the card's upper left corner, white with a dark rim.
    // (The pointer's picture covers the button's lower right part.)
    EXPECT_TRUE(area_has_color(shot("select.png"), button_x - 15, button_y - 15, button_x - 5, button_y - 5, 0xFFD23F));
    EXPECT_TRUE(area_has_color(shot("select.png"), 110, 27, 200, 50, 0x1D3557));
    // While watching: "REPLAY" and the clock in the upper left corner.
    EXPECT_TRUE(area_has_color(shot("replay.png"), 10, 10, 120, 90, 0x1D3557));
}

// The clear is the player's from the touch of the goal: Escape during the
// jingle keeps the record, the best time and the run, which the card then offers.
TEST_F(ReplayRun, AClearLeftDuringTheJingleKeepsItsRecordTimeAndRun) {
    auto result = run(clear_first_stage +
                      "frames 30\n"
                      "key ESCAPE down\n"
                      "frames 1\n"
                      "key ESCAPE up\n"
                      "until scene stage_select 5\n"
                      "cursor 281 47\n"
                      "click left\n"
                      "until scene replay 5\n"
                      "until goal 300\n"
                      "report watch.txt\n");
    ASSERT_EQ(result.exit_code, 0) << result.output;
    const std::string run_line = read_lines(game_.folder() / "run.txt").at(0);
    const std::string time = run_line.substr(run_line.find(" time ") + 6);
    const std::string save = game_.folder().read("save/pinwheel.save");
    EXPECT_NE(save.find("stage.0-1 1\n"), std::string::npos) << save;
    EXPECT_NE(save.find("time.stage.0-1 " + time.substr(0, time.find(' ')) + "\n"), std::string::npos) << save;
    EXPECT_EQ(report_goal(read_lines(game_.folder() / "watch.txt").at(0)), report_goal(run_line));
}

TEST_F(ReplayRun, AReplayThatCannotBeShownSaysWhyOnTheStageSelect) {
    pinwheel::Replay wanders;
    wanders.stage_name = "0-1";
    wanders.stage_folder = "stage";
    wanders.stage_digest = pinwheel::stage_digest(FrontEndFolder::stage_with_goal_ahead);
    wanders.input.push_back({100, {}});  // standing still: the goal is never touched
    wanders.goal_frame = 100;
    wanders.goal_position = vector3(500, 0, 506);
    wanders.time = 49;
    pinwheel::Replay changed = wanders;
    changed.stage_digest = pinwheel::stage_digest("player 500 0 500\n");
    game_.write("save/wanders.replay", pinwheel::replay_to_text(wanders));
    game_.write("save/changed.replay", pinwheel::replay_to_text(changed));
    game_.write("save/damaged.replay", pinwheel::replay_to_text(wanders).substr(0, 60));

    auto result = run(
        "replay save/damaged.replay\n"
        "frames 2\n"
        "report notices.txt\n"
        "replay save/changed.replay\n"
        "frames 2\n"
        "report notices.txt\n"
        "replay save/wanders.replay\n"
        "until scene replay 5\n"
        "until scene stage_select 200\n"
        "frames 1\n"
        "report notices.txt\n"
        "cursor 320 200\n"
        "frames 1\n"
        "shot notice.png\n"
        "# the next press puts the notice away\n"
        "click left\n"
        "frames 1\n"
        "report notices.txt\n");
    ASSERT_EQ(result.exit_code, 0) << result.output;
    const std::vector<std::string> notices = read_lines(game_.folder() / "notices.txt");
    ASSERT_EQ(notices.size(), 4u);
    EXPECT_EQ(notices[0], "scene stage_select notice This replay cannot be shown: "
                          "no \"goal\" or \"time\" line: the file is cut short.");
    EXPECT_EQ(notices[1], "scene stage_select notice Stage 0-1 has changed since this replay was made: it cannot be shown.");
    EXPECT_EQ(notices[2], "scene stage_select notice The replay of stage 0-1 went off its run at 0:00.73: "
                          "the stage or the game has changed since it was made.");
    EXPECT_EQ(notices[3], "scene stage_select");
    // The notice sits on a dark band across the foot of the screen: its two
    // English lines, and under them two Japanese ones, which make the band
    // reach higher than the English alone would.
    EXPECT_TRUE(area_has_color(shot("notice.png"), 100, 400, 540, 470, 0xFFFFFF));
    EXPECT_TRUE(area_has_color(shot("notice.png"), 100, 382, 540, 400, 0xFFFFFF));
    EXPECT_FALSE(area_has_color(shot("notice.png"), 100, 300, 540, 380, 0xFFFFFF));
    EXPECT_NE(result.output.find("save/damaged.replay cannot be shown: no \"goal\""), std::string::npos)
        << result.output;
}

}  // namespace
