// The stage checker reads stage files with the game's reader and names, by
// line, what the game would pass over in silence or stop at.
#include <gtest/gtest.h>

#include <filesystem>

#include "stage_check/StageCheck.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// Each test gets a prepared game folder, and both the stage files it writes and the shipped media
// it reads are named by paths relative to that folder.
class StageCheck : public ::testing::Test {
protected:
    void SetUp() override { folder_.prepare_game_folder(); }

    // Writes the text to one fixed file and checks it, so each call replaces the stage the call
    // before it wrote.
    std::vector<stage_check::Finding> check(const std::string& text) {
        folder_.write("check.stage", text);
        return stage_check::check_stage_file("check.stage");
    }

    test_support::TempFolder folder_;
    // Declared after folder_, so the language builds it from a folder that already exists and
    // destroys it first.
    test_support::WorkingFolder working_{folder_.path()};
};

struct Case {
    const char* text;
    // Line numbers start at 1, as the cases show.
    int line;             // the line of the one finding expected
    // Only a substring is compared, so a case can match the start of a longer message, such as the
    // sky face path.
    const char* finding;  // a part of its text
};

TEST_F(StageCheck, NamesWhatTheGameIgnoresByLine) {
    const Case cases[] = {
        {"player 5 0 5\ncolour 1 1 1\n", 2, "unknown key \"colour\""},
        {"ambient 0.5 0.5\n", 1, "value 3 of \"ambient\" is missing or not a number"},
        {"goal 1 x 3\n", 1, "value 2 of \"goal\""},
        {"player 5 0 5 \n", 1, "value 4 of \"player\""},          // a blank after z asks for a pitch
        {"object road 10 0 10 0 \n", 1, "value 6 of \"object\""},  // and one after the turn for a colour
        {"enemy 5 0 5\n", 1, "value 4 of \"enemy\""},
        {"lens wobble\n", 1, "unknown lens \"wobble\""},
        {"object building-50 10 0 10 0\nobject house-a 12 0 12 0\n", 2, "piece \"house-a\" overlaps a raised cell"},
        {"object road 2147483647 0 0 0\n", 1, "piece \"road\" at (2147483647, 0, 0) leaves the field and is not placed"},
        {"object road 995 0 10 0\n", 1, "piece \"road\" at (995, 0, 10) leaves the field"},
        {"object castle 10 0 10 0\n", 1, "\"media/object/castle\""},
        {"sky-box sky-box-9 png\n", 1, "no sky face file \"media/model/sky-box-9-"},
        {"bgm silence\n", 1, "no music file \"media/music/silence.ogg\""},
        {"medal 1200 5 5 0\n", 1, "the medal at (1200, 5, 5) is outside the field"},
        {"player 5 -2 5\n", 1, "the player at (5, -2, 5) is outside the field"},
        {"goal 5 301 5\n", 1, "the goal at (5, 301, 5) is outside the field"},
    };
    // Every case expects exactly one finding, so a stray second finding fails the case as surely
    // as a missing one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::vector<stage_check::Finding> findings = check(c.text);
        // This asserts rather than expects, because findings[0] is read below; on a wrong count it
        // prints the first finding, or nothing if there is none.
        ASSERT_EQ(findings.size(), 1u) << (findings.empty() ? "" : findings[0].text);
        EXPECT_EQ(findings[0].line, c.line);
        EXPECT_NE(findings[0].text.find(c.finding), std::string::npos) << findings[0].text;
    }
}

TEST_F(StageCheck, AcceptsCommentsOptionalValuesAndTheNoneSky) {
    // Every optional value appears here: a pitch after the start, a colour after the turn, and
    // "none" as the sky.
    EXPECT_TRUE(check("# a comment\n\nplayer 5 0 5 30\nsky-box none\nobject road 10 0 10 0 0.5 0.5 0.5\n"
                      "lens crazy\nballoon 5 3 5 0\n")
                    .empty());
}

TEST_F(StageCheck, AMissingPieceStopsTheCheckAsItStopsTheGame) {
    const std::vector<stage_check::Finding> findings = check("object castle 1 0 1 0\ncolour 1\n");
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_NE(findings[0].text.find("the game stops here"), std::string::npos);
}

TEST_F(StageCheck, EveryShippedStageIsClean) {
    for (const char* folder : {"stage", "stage_ext"}) {
        for (const auto& entry : fs::directory_iterator(fs::path("media") / folder)) {
            // The extension file whose name is empty is the random city: nothing is read from it.
            if (entry.path().extension() != ".stage" || entry.path().filename() == ".stage") continue;
            // Every finding becomes its own failure, in the tool's "path:line: text" form, so one
            // bad stage does not hide others.
            for (const stage_check::Finding& finding : stage_check::check_stage_file(entry.path().string()))
                ADD_FAILURE() << entry.path() << ":" << finding.line << ": " << finding.text;
        }
    }
}

TEST_F(StageCheck, TheToolPrintsFindingsAndExitsByThem) {
    folder_.write("bad.stage", "player 1 0 1\nhop 3\n");
    const test_support::RunResult bad = test_support::run_in(folder_.path(), std::string(PINWHEEL_STAGE_CHECK) + " bad.stage");
    EXPECT_EQ(bad.exit_code, 1);
    EXPECT_NE(bad.output.find("bad.stage:2: unknown key \"hop\""), std::string::npos) << bad.output;

    const test_support::RunResult good =
        test_support::run_in(folder_.path(), std::string(PINWHEEL_STAGE_CHECK) + " media/stage/0-1.stage");
    EXPECT_EQ(good.exit_code, 0) << good.output;
    EXPECT_EQ(test_support::run_in(folder_.path(), PINWHEEL_STAGE_CHECK).exit_code, 2);
}

}  // namespace
