// The stage editor in the real game, driven through the autoplay harness:
// a stage built from nothing, test-played, saved, and found and cleared on
// the stage select; the refusals; the pictures it draws.

#include <gtest/gtest.h>
#include <stb_image.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "support/Screenshot.h"
#include "support/TestSupport.h"

namespace {

using test_support::read_file;
using test_support::read_lines;
using test_support::run_autoplay;

class EditorRun : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test_support::has_display()) GTEST_SKIP() << "needs a display (run under xvfb-run)";
        folder_.prepare_game_folder();
        std::filesystem::create_directory(folder_ / "stage_ext");
    }
    void TearDown() override {
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        test_support::keep_screenshots(folder_.path(), test + "-");
    }
    test_support::RunResult run(const std::string& script) const { return run_autoplay(folder_, script); }
    std::vector<std::string> report() const { return read_lines(folder_ / "report.txt"); }

    test_support::TempFolder folder_;
};

// A goal six units straight ahead of the start, on a road, with a house beside it.
constexpr const char* small_stage =
    "editor trial\n"
    "frames 2\n"
    "expect scene editor\n"
    "edit place road 490 490 0\n"
    "edit place house-a 510 495 90\n"
    "edit start 500.5 0 500.5\n"
    "edit goal 500.5 0 506.5\n";

// Walk ahead until the goal, from the frame the stage is ready.
constexpr const char* walk_to_goal =
    "key W down\n"
    "until goal 600\n"
    "key W up\n";

TEST_F(EditorRun, AStageBuiltFromNothingIsClearedSavedAndPlayedFromTheStageSelect) {
    folder_.write("save/pinwheel.save", "stage-select.page 3\n");
    const auto result = run(std::string(small_stage) +
                            "report report.txt\n"         // 1: not yet cleared
                            "edit save\n"
                            "report report.txt\n"         // 2: refused
                            "edit test\n"
                            "frames 1\n" +
                            walk_to_goal +
                            "report report.txt\n"         // 3: the test-play at the goal
                            "key ESCAPE down\nframes 1\nkey ESCAPE up\nframes 1\n"
                            "report report.txt\n"         // 4: back, cleared
                            "edit save\n"
                            "report report.txt\n"         // 5: saved
                            "key ESCAPE down\nframes 1\nkey ESCAPE up\n"
                            "until scene stage_select 5\n"
                            "frames 2\n"
                            "shot select.png\n"
                            "play trial\n"
                            "frames 1\n" +
                            walk_to_goal +
                            "report report.txt\n"         // 6: cleared on the stage select
                            "until scene stage_select 1000\n");
    ASSERT_EQ(result.exit_code, 0) << result.output;
    const std::vector<std::string> lines = report();
    ASSERT_EQ(lines.size(), 6u) << result.output;
    EXPECT_NE(lines[0].find("editor trial lines 5 problems 0 cleared 0"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("message Clear the stage in test-play"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("scene editor frame"), std::string::npos) << lines[2];
    EXPECT_NE(lines[2].find("testing 1"), std::string::npos) << lines[2];
    EXPECT_NE(lines[3].find("cleared 1 testing 0"), std::string::npos) << lines[3];
    EXPECT_NE(lines[4].find("message Saved as stage_ext/trial.stage"), std::string::npos) << lines[4];
    EXPECT_NE(lines[5].find("scene game_play"), std::string::npos) << lines[5];
    EXPECT_EQ(lines[5].find("goal 0 "), std::string::npos) << lines[5];

    // The file is what the game reads, and the play on the stage select counted.
    EXPECT_EQ(read_file(folder_ / "stage_ext/trial.stage"),
              "# trial: made with the stage editor\nobject road 490 0 490 0\nobject house-a 510 0 495 90\n"
              "player 500.5 0 500.5 0\ngoal 500.5 0 506.5\n");
    // Its preview is the picture the game draws, 512 × 512.
    int width = 0, height = 0, channels = 0;
    ASSERT_TRUE(stbi_info((folder_ / "stage_ext/trial.png").c_str(), &width, &height, &channels));
    EXPECT_EQ(width, 512);
    EXPECT_EQ(height, 512);
    // Drawn whole: the city and sky are left out only under the editor's own
    // panels on the screen, never in the preview (whose top the band would
    // leave in the view's bare clear colour).
    const test_support::Screenshot preview = test_support::read_screenshot(folder_ / "stage_ext/trial.png");
    int bare = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 512; ++x) bare += (preview.at(x, y) & 0xFFFFFFu) == 0xFFCCFFu;
    EXPECT_LT(bare, 512 * 30 / 10);
    // The clear on the stage select counted, and kept its run.
    EXPECT_NE(read_file(folder_ / "save/pinwheel.save").find("stage_ext.trial 1"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(folder_ / "save/stage_ext.trial.replay"));
}

TEST_F(EditorRun, RefusesBadNamesAndAStageChangedSinceItsClear) {
    const auto result = run(std::string(small_stage) +
                            "edit test\nframes 1\n" + walk_to_goal +
                            "key ESCAPE down\nframes 1\nkey ESCAPE up\nframes 1\n"
                            "edit save a/b\nreport report.txt\n"
                            "edit save city\nreport report.txt\n"
                            "edit save my.stage\nreport report.txt\n"
                            "edit place road 300 300 0\n"
                            "edit save\nreport report.txt\n"     // changed since the clear
                            "edit undo\n"
                            "edit save\nreport report.txt\n"     // back to what was cleared
                            "edit place house-a 100 100 0\n"
                            "edit place house-a 101 101 0\n"     // refused: overlaps
                            "report report.txt\n");
    ASSERT_EQ(result.exit_code, 0) << result.output;
    const std::vector<std::string> lines = report();
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_NE(lines[0].find("slash"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("installed stage"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("dot"), std::string::npos) << lines[2];
    EXPECT_NE(lines[3].find("cleared 0"), std::string::npos) << lines[3];
    EXPECT_NE(lines[3].find("Clear the stage"), std::string::npos) << lines[3];
    EXPECT_NE(lines[4].find("Saved"), std::string::npos) << lines[4];
    EXPECT_NE(lines[5].find("would not place house-a"), std::string::npos) << lines[5];
    EXPECT_NE(lines[5].find("lines 6 "), std::string::npos) << lines[5];
    EXPECT_FALSE(std::filesystem::exists(folder_ / "stage_ext/a"));
    EXPECT_TRUE(std::filesystem::exists(folder_ / "stage_ext/trial.stage"));
}

TEST_F(EditorRun, TheStageSelectsExtensionPagesOpenTheEditor) {
    // Page 3 holds the installed extension stages; "New stage" sits in the
    // lower right corner, "Edit" in each card's lower left.
    folder_.write("save/pinwheel.save", "stage-select.page 3\n");
    const auto result = run(
        "click left\nframes 1\nclick left\nuntil scene stage_select 5\nframes 1\n"
        "cursor 600 455\nclick left\nuntil scene editor 5\nreport report.txt\n"
        "key ESCAPE down\nframes 1\nkey ESCAPE up\nuntil scene stage_select 5\nframes 2\n"
        "cursor 360 445\nclick left\nuntil scene editor 5\nreport report.txt\n");
    ASSERT_EQ(result.exit_code, 0) << result.output;
    const std::vector<std::string> lines = report();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("editor stage-1 lines 1 problems 2"), std::string::npos) << lines[0];
    // The fourth card of page 3 is "fish-eye": an installed stage, opened as a copy.
    EXPECT_NE(lines[1].find("editor fish-eye-copy "), std::string::npos) << lines[1];
}

// An installed stage opens as a copy; its own route clears it in test-play
// (the play's rules and timing are the game's), and saved after changes
// undone it is the installed file byte for byte.
TEST_F(EditorRun, AnInstalledStageOpensAsACopyItsRouteClearsAndSavesUnchanged) {
    const auto result = run(
        "editor fish-eye\nframes 2\n"
        "edit place road 10 10 0\nedit place road 20 20 0\nedit pick 10 10\nedit undo 3\n"
        "edit test\n" +
        read_file(std::filesystem::path(PINWHEEL_SOURCE_DIR) / "tests/stages/routes/fish-eye.route") +
        "until goal 2000\n"
        "key ESCAPE down\nframes 1\nkey ESCAPE up\nframes 1\n"
        "edit save\nreport report.txt\n");
    ASSERT_EQ(result.exit_code, 0) << result.output;
    const std::vector<std::string> lines = report();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("editor fish-eye-copy lines 23 problems 0 cleared 1"), std::string::npos) << lines[0];
    EXPECT_EQ(read_file(folder_ / "stage_ext/fish-eye-copy.stage"), read_file(folder_ / "media/stage_ext/fish-eye.stage"));
}

// A stage naming a piece or music the game does not have opens with the
// reason said and listed, and the editor goes on.
TEST_F(EditorRun, AStageTheGameCannotBuildOpensWithItsProblemsSaid) {
    folder_.write("stage_ext/broken.stage", "player 5 0 5\ngoal 9 0 9\nobject castle 10 0 10 0\nbgm silence\n");
    const auto result = run("editor broken\nframes 3\nreport report.txt\nedit test\n");
    // The test-play that cannot start fails the script, saying why.
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_NE(result.output.find("edit test: nothing to act on (load grid data file \"media/object/castle\""),
              std::string::npos)
        << result.output;
    const std::vector<std::string> lines = report();
    ASSERT_EQ(lines.size(), 1u) << result.output;
    EXPECT_NE(lines[0].find("editor broken lines 4 problems 1 cleared 0 testing 0 message load grid data file"),
              std::string::npos)
        << lines[0];

    // Without the piece, the music the game lacks is mended in the editor:
    // the stage then builds and plays.
    folder_.write("stage_ext/broken.stage", "player 5 0 5\ngoal 9 0 9\nbgm silence\n");
    const auto mended = run("editor broken\nframes 3\nedit music stage-1\nedit test\nframes 2\nreport report.txt\n");
    ASSERT_EQ(mended.exit_code, 0) << mended.output;
    EXPECT_NE(report().back().find("problems 0 cleared 0 testing 1"), std::string::npos) << report().back();
}

TEST_F(EditorRun, ShowsThePaletteARedOverlapTheProblemsAndTheHelp) {
    for (const auto& [width, height] : {std::pair{640, 480}, std::pair{1280, 720}}) {
        const std::string size = std::to_string(width) + "x" + std::to_string(height);
        SCOPED_TRACE(size);
        folder_.write("pinwheel.config",
                      "video.width " + std::to_string(width) + "\nvideo.height " + std::to_string(height) + "\n");
        const auto result = run(
            "editor shots\nframes 2\n"
            "edit place building-50 500 520 0\n"
            "edit place house-a 480 520 0\n"
            "edit item balloon 505 2 505 0\n"
            "edit start 500.5 0 500.5\n"
            "edit camera 505 30 478 0 35\n"
            "edit tool house-a\n"
            "edit help on\n"
            "frames 3\n"
            "shot editor-" + size + ".png\n"
            "edit help off\n"
            "frames 1\n"
            "shot editor-no-help-" + size + ".png\n");
        ASSERT_EQ(result.exit_code, 0) << result.output;
        EXPECT_TRUE(std::filesystem::exists(folder_ / ("editor-" + size + ".png")));
    }
}

}  // namespace

namespace {

// The camera's x, y, z and yaw from a report line of the editor.
std::array<int, 4> camera_in(const std::string& line) {
    std::array<int, 4> camera{};
    std::istringstream words(line.substr(line.find(" camera ") + 8));
    for (int& value : camera) words >> value;
    return camera;
}

TEST_F(EditorRun, APadLooksWalksRisesAndGoesFasterWithoutItsShouldersRising) {
    const auto result = run(
        "pad attach\n"
        "editor pads\nframes 2\n"
        "edit camera 500 30 500 0 25\n"
        "report report.txt\n"
        "pad axis lefty -32768\nframes 10\npad axis lefty 0\nreport report.txt\n"
        "pad button righttrigger down\nframes 10\npad button righttrigger up\nreport report.txt\n"
        "pad button lefttrigger down\nframes 4\npad button lefttrigger up\nreport report.txt\n"
        "pad button leftstick down\npad axis lefty -32768\nframes 10\npad axis lefty 0\n"
        "pad button leftstick up\nreport report.txt\n"
        "pad axis rightx 32767\nframes 10\npad axis rightx 0\nreport report.txt\n"
        "pad button rightshoulder down\nframes 10\npad button rightshoulder up\nreport report.txt\n");
    ASSERT_EQ(result.exit_code, 0) << result.output;
    const std::vector<std::string> lines = report();
    ASSERT_EQ(lines.size(), 7u);
    std::vector<std::array<int, 4>> seen;
    for (const std::string& line : lines) seen.push_back(camera_in(line));
    EXPECT_EQ(seen[0], (std::array<int, 4>{500, 30, 500, 0}));
    EXPECT_EQ(seen[1], (std::array<int, 4>{500, 30, 505, 0})) << "the left stick walks";
    EXPECT_EQ(seen[2], (std::array<int, 4>{500, 35, 505, 0})) << "the right trigger rises";
    EXPECT_EQ(seen[3], (std::array<int, 4>{500, 33, 505, 0})) << "the left trigger goes down";
    EXPECT_EQ(seen[4], (std::array<int, 4>{500, 33, 535, 0})) << "the left stick pressed is faster";
    EXPECT_GT(seen[5][3], 0) << "the right stick turns the view";
    EXPECT_EQ(seen[6][1], seen[5][1]) << "a shoulder chooses from the palette and does not rise";
}

// The palette's rows show each piece drawn by the game: the first row's
// picture (the row not in hand, so not lit) is not the bare card.
TEST_F(EditorRun, ThePaletteShowsAPictureOfEachPiece) {
    folder_.write("pinwheel.config", "video.width 640\nvideo.height 480\n");
    const auto result = run("editor pictures\nframes 2\nedit tool block-4\nframes 2\nshot palette.png\n");
    ASSERT_EQ(result.exit_code, 0) << result.output;
    const test_support::Screenshot shot = test_support::read_screenshot(folder_ / "palette.png");
    ASSERT_EQ(shot.width, 640);
    // The first row's picture: 22 pixels square at (10, 53) at 640 × 480.
    int coloured = 0;
    for (int y = 55; y < 73; ++y)
        for (int x = 12; x < 30; ++x) {
            const std::uint32_t p = shot.at(x, y);
            const int r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
            if (std::abs(r - 0xF4) + std::abs(g - 0xF7) + std::abs(b - 0xFA) > 40) ++coloured;
        }
    EXPECT_GT(coloured, 20);
}

}  // namespace

namespace {

// A group chosen, copied and pasted is one step; a paste over a piece is
// refused and said; and the outlines are drawn.
TEST_F(EditorRun, AGroupIsCopiedAndPastedAsOneStepAndNeverOverAPiece) {
    const auto result = run(
        "editor group\nframes 2\n"
        "edit place building-50 500 520 0\n"
        "edit place house-a 512 520 0\n"
        "edit item balloon 505 2 525 0\n"
        "edit camera 506 40 490 0 50\n"
        "edit select 500 520 515 530\n"
        "frames 2\nshot selection.png\n"
        "edit copy\n"
        "edit paste 500 540\n"
        "report report.txt\n"
        "edit camera 520 60 500 -20 50\n"
        "frames 2\nshot paste.png\n"
        "edit undo\n"
        "report report.txt\n"
        "edit paste 505 520\n");
    EXPECT_NE(result.exit_code, 0) << "the paste over the building is refused";
    EXPECT_NE(result.output.find("edit paste: nothing to act on (The paste would overlap"), std::string::npos)
        << result.output;
    const std::vector<std::string> lines = report();
    ASSERT_EQ(lines.size(), 2u);
    // The new stage's one line, three placed, three pasted; then the paste undone whole.
    EXPECT_NE(lines[0].find("lines 7 "), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("lines 4 "), std::string::npos) << lines[1];
}

}  // namespace
