// The real game played with a game pad alone, through the autoplay harness
// and SDL's virtual pads: the screens driven by the d-pad, A and B; a stage
// cleared looking with the right stick and watched again; a pad pulled out in
// the middle of a run; and a joystick SDL cannot map, read as it always was.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/FrontEndFolder.h"
#include "support/FrontEndRun.h"
#include "support/Screenshot.h"
#include "support/TestSupport.h"

namespace {

using front_end_test::FrontEndFolder;
using front_end_test::area_has_color;
using front_end_test::pixel;
using test_support::read_lines;
using test_support::report_goal;

// The stage select's and the title's highlight: the hover orange.
constexpr std::uint32_t highlight = 0xFFAA11;

// A button pressed for a frame, and a frame to let it go.
std::string press(const std::string& button) { return "pad press " + button + "\nframes 1\n"; }

// The title left with the pad: A skips the intro, A again leaves.
const std::string leave_title_by_pad = "frames 2\n" + press("a") + press("a") + "until scene stage_select 5\nframes 1\n";

bool near(std::uint32_t a, std::uint32_t b, int tolerance) {
    for (int shift : {16, 8, 0}) {
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tolerance) {
            return false;
        }
    }
    return true;
}

// How many pixels of the area (right and bottom outside) two screenshots of one size differ in.
int differing_pixels(const std::string& a, const std::string& b, int left, int top, int right, int bottom) {
    const test_support::Screenshot first = test_support::read_screenshot(a);
    const test_support::Screenshot second = test_support::read_screenshot(b);
    if (first.pixels.empty() || first.width != second.width || first.height != second.height) return -1;
    int differing = 0;
    for (int y = top; y < bottom && y < first.height; ++y) {
        for (int x = left; x < right && x < first.width; ++x) differing += first.at(x, y) != second.at(x, y);
    }
    return differing;
}

class PadRun : public front_end_test::FrontEndRun {
protected:
    PadRun() : FrontEndRun("pad-") {}
};

TEST_F(PadRun, TitleStageSelectOptionsAndBackWithThePadAlone) {
    game_.add_stage("media/stage/", "0-1");
    auto result = run("pad attach\n" + leave_title_by_pad +
                      "shot select.png\n"
                      "# Start opens the options screen, B comes back\n" +
                      press("start") + "until scene options 5\nframes 1\n" + press("b") +
                      "until scene stage_select 5\nframes 1\n" +
                      "# B again: back to the title, whose options button takes the focus from up\n" +
                      press("b") + "until scene title 5\nframes 1\n" + press("a") + "frames 120\nshot title.png\n" +
                      press("dpup") +
                      "shot title_focus.png\n" + press("a") + "until scene options 5\nframes 1\n" +
                      "# Back is Escape\n" + press("back") + "until scene title 5\n");
    ASSERT_EQ(result.exit_code, 0) << result.output;
    // Left with the pad, the title hands the stage select a focus shown on its first card.
    EXPECT_EQ(pixel(shot("select.png"), 102, 120), highlight);
    EXPECT_TRUE(area_has_color(shot("title.png"), 550, 10, 630, 44, FrontEndFolder::white_square));
    EXPECT_TRUE(area_has_color(shot("title_focus.png"), 550, 10, 630, 44, highlight));
}

TEST_F(PadRun, ACardsStageAndItsPlayButtonAreReachedByPad) {
    game_.add_stage("media/stage/", "0-1");
    auto result = run("pad attach\n" + leave_title_by_pad + press("a") +
                      "until scene game_play 5\n"
                      "pad axis lefty -32768\n"
                      "until goal 300\n"
                      "report run.txt\n"
                      "pad axis lefty 0\n"
                      "until scene stage_select 1000\n"
                      "frames 1\n"
                      "# right, from the card to its play button\n" +
                      press("dpright") + "shot play_button.png\n" + press("a") +
                      "until scene replay 5\n"
                      "until goal 300\n"
                      "report watch.txt\n"
                      "until scene stage_select 1000\n"
                      "frames 1\n"
                      "# the second button (X) on the focused card watches too; B leaves the replay\n" +
                      press("dpleft") + press("x") + "until scene replay 5\nframes 30\n" + press("b") +
                      "until scene stage_select 5\n");
    ASSERT_EQ(result.exit_code, 0) << result.output;
    const std::string run_line = read_lines(game_.folder() / "run.txt").at(0);
    EXPECT_EQ(report_goal(read_lines(game_.folder() / "watch.txt").at(0)), report_goal(run_line));
    // The play button lit by the focus: the frame of the card is not.
    EXPECT_EQ(pixel(shot("play_button.png"), 102, 120), FrontEndFolder::white_square);
}

TEST_F(PadRun, ThePageArrowsTurnByPad) {
    for (const char* name : {"a", "b", "c", "d", "e"}) game_.add_stage("media/stage_ext/", name);
    game_.write("save/pinwheel.save", "stage-select.page 3\n");
    // Page 3: previous arrow, a, b, next arrow in the upper row; page 4: the
    // previous arrow and e, the focus on e when its arrow is gone.
    auto result = run("pad attach\n" + leave_title_by_pad + press("dpright") + press("dpright") +
                      "shot next_arrow.png\n" + press("a") + "frames 1\nshot page4.png\n" + press("dpleft") +
                      press("a") + "frames 1\nshot page3.png\n" + press("dpright") + press("a") +
                      "until scene game_play 10\n");
    ASSERT_EQ(result.exit_code, 0) << result.output;
    EXPECT_TRUE(area_has_color(shot("next_arrow.png"), 590, 230, 610, 250, FrontEndFolder::arrow_hover));
    EXPECT_TRUE(area_has_color(shot("page4.png"), 195, 140, 215, 160, FrontEndFolder::preview));  // e alone
    EXPECT_FALSE(area_has_color(shot("page4.png"), 421, 140, 441, 160, FrontEndFolder::preview));
    EXPECT_TRUE(area_has_color(shot("page3.png"), 421, 140, 441, 160, FrontEndFolder::preview));
    EXPECT_NE(game_.folder().read("save/pinwheel.save").find("stage-select.page 3\n"), std::string::npos);
}

TEST_F(PadRun, APadPulledOutDuringPlayIsSaidAndPausesNothing) {
    game_.write("media/stage/0-1.stage", "player 500 0 500\ngoal 500 0 560\n");
    auto result = run("pad attach\n"
                      "play 0-1\n"
                      "until scene game_play 5\n"
                      "frames 60\n"
                      "pad axis lefty -32768\n"
                      "frames 30\n"
                      "pad detach\n"
                      "frames 100\n"
                      "report stand.txt\n"
                      "shot pulled_out.png\n"
                      "frames 150\n"
                      "report stand.txt\n"
                      "shot later.png\n"
                      "# plugged in again, a pad walks on to the goal\n"
                      "pad attach\n"
                      "pad axis lefty -32768\n"
                      "until goal 1000\n");
    ASSERT_EQ(result.exit_code, 0) << result.output;
    // The run goes on, the player standing where the pad left it.
    const std::vector<std::string> stand = read_lines(game_.folder() / "stand.txt");
    ASSERT_EQ(stand.size(), 2u);
    auto number_after = [](const std::string& line, const std::string& key) {
        return std::stof(line.substr(line.find(key) + key.size()));
    };
    EXPECT_EQ(number_after(stand[1], "frame ") - number_after(stand[0], "frame "), 150.0f);
    EXPECT_GT(number_after(stand[0], "position 500 0 "), 500.1f);
    EXPECT_NEAR(number_after(stand[1], "position 500 0 "), number_after(stand[0], "position 500 0 "), 0.01f);
    // One line at the foot of the window for a few seconds; the picture above
    // it stays, but for the run's clock in the upper left corner.
    EXPECT_GT(differing_pixels(shot("pulled_out.png"), shot("later.png"), 0, 450, 640, 480), 200);
    EXPECT_LT(differing_pixels(shot("pulled_out.png"), shot("later.png"), 0, 60, 640, 440), 100);
}

// A joystick without a mapping: button 1 acts and its stick walks, as before.
TEST_F(PadRun, AJoystickSDLCannotMapPlaysAsBefore) {
    game_.add_stage("media/stage/", "0-1");
    auto result = run("pad attach joystick\n"
                      "frames 2\n" +
                      press("1") + press("1") + "until scene stage_select 5\nframes 1\n" + press("1") +
                      "until scene game_play 5\n"
                      "pad axis y -32768\n"
                      "until goal 300\n");
    ASSERT_EQ(result.exit_code, 0) << result.output;
}

// Stage 0-1 of the game's own media, from the title to its goal with the pad
// alone: the right stick turns the view a quarter to the right and back
// before the walk. The kept run plays back to the same goal.
TEST(PadGameRun, StageOneIsClearedLookingWithTheRightStickAndItsReplayMatches) {
    if (!test_support::has_display()) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    test_support::TempFolder game;
    game.prepare_game_folder();
    const std::string script = "pad attach\n" + leave_title_by_pad + press("a") +
                               "until scene stage_intro 5\n"
                               "pad button a down\n"
                               "until scene game_play 3000\n"
                               "pad button a up\n"
                               "frames 60\n"
                               "shot ahead.png\n"
                               "pad axis rightx 32767\n"
                               "frames 30\n"
                               "pad axis rightx 0\n"
                               "frames 60\n"
                               "shot turned.png\n"
                               "pad axis rightx -32767\n"
                               "frames 30\n"
                               "pad axis rightx 0\n"
                               "frames 60\n"
                               "shot back.png\n"
                               "# up the steps from a standstill and a jump onto the goal\n"
                               "pad axis lefty -32768\n"
                               "frames 785\n" +
                               press("a") +
                               "until goal 400\n"
                               "report run.txt\n"
                               "pad axis lefty 0\n"
                               "until scene stage_outro 1000\n"
                               "pad button a down\n"
                               "until scene stage_select 3000\n"
                               "pad button a up\n"
                               "frames 1\n" +
                               press("dpright") + press("a") +
                               "until scene replay 5\n"
                               "until goal 2000\n"
                               "report watch.txt\n";
    auto result = test_support::run_autoplay(game, script);
    test_support::keep_screenshots(game.path(), "pad-stage-one-");
    ASSERT_EQ(result.exit_code, 0) << result.output;
    EXPECT_NE(game.read("save/pinwheel.save").find("stage.0-1 "), std::string::npos);
    EXPECT_EQ(report_goal(read_lines(game / "watch.txt").at(0)), report_goal(read_lines(game / "run.txt").at(0)));

    // Turned a quarter, the view is another; turned back, the same again.
    int changed = 0;
    int returned = 0;
    // Plain parts of the picture (the sky, the ground, the steps), away from the
    // goal's pinwheel and the medal, which turn on their own.
    const int points[][2] = {{300, 60}, {320, 200}, {60, 300}, {160, 300}, {480, 300}, {320, 400}};
    for (const auto& point : points) {
        const std::uint32_t before = pixel((game / "ahead.png").string(), point[0], point[1]);
        changed += !near(before, pixel((game / "turned.png").string(), point[0], point[1]), 24);
        returned += near(before, pixel((game / "back.png").string(), point[0], point[1]), 24);
    }
    EXPECT_GE(changed, 3);
    EXPECT_EQ(returned, 6);
}

}  // namespace
