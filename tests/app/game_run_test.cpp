// The real game run through the autoplay harness.

#include <gtest/gtest.h>

#include <stb_image.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>

#include "support/TestSupport.h"

namespace {

using test_support::run_autoplay;
using test_support::TempFolder;

class GameRun : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test_support::has_display()) GTEST_SKIP() << "needs a display (run under xvfb-run)";
        folder_.prepare_game_folder();
    }
    TempFolder folder_;
};

TEST_F(GameRun, SettingsWithoutVideoOrAudioKeysAreWrittenBackComplete) {
    folder_.write("pinwheel.config", "input.key.left J\n");
    auto result = run_autoplay(folder_, "frames 3\n");
    ASSERT_EQ(result.exit_code, 0) << result.output;
    std::string config = folder_.read("pinwheel.config");
    for (const char* line : {"audio.mute 0\n", "audio.volume 1\n", "input.key.left J\n", "video.width 640\n",
                             "video.height 480\n", "video.full_screen 0\n", "video.adapter_format x8r8g8b8\n",
                             "video.depth_stencil_format d24x8\n", "video.multi_sample_type 0\n",
                             "video.multi_sample_quality 0\n", "video.display_fps 0\n"}) {
        EXPECT_NE(config.find(line), std::string::npos) << line << " missing from:\n" << config;
    }
    EXPECT_LT(config.find("audio.mute"), config.find("input.key.left"));
    EXPECT_LT(config.find("input.key.left"), config.find("video.width"));
}

TEST_F(GameRun, FloatSettingsOfNanOrInfinityStartWithTheirDefaults) {
    folder_.write("pinwheel.config", "audio.volume nan\ninput.mouse.x_sensitivity -inf\n");
    auto result = run_autoplay(folder_, "frames 3\n");
    ASSERT_EQ(result.exit_code, 0) << result.output;
    std::string config = folder_.read("pinwheel.config");
    for (const char* line : {"audio.volume 1\n", "input.mouse.x_sensitivity 1\n"}) {
        EXPECT_NE(config.find(line), std::string::npos) << line << " missing from:\n" << config;
    }
}

// A window size written by hand is kept within what the display offers (the
// virtual display is 1280 × 1024) and no smaller than the screens can be
// drawn at, and the file holds the size used.
TEST_F(GameRun, HandWrittenWindowSizesAreKeptWithinTheDisplay) {
    struct Case {
        const char* width;
        const char* height;
        int used_width;
        int used_height;
    };
    const Case cases[] = {
        {"100000", "480", 1280, 480},
        {"800", "5000", 800, 1024},
        {"0", "-20", 320, 240},
        {"1024", "768", 1024, 768},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.width) + " x " + c.height);
        folder_.write("pinwheel.config", std::string("video.width ") + c.width + "\nvideo.height " + c.height + "\n");
        auto result = run_autoplay(folder_, "frames 3\nshot size.png\n");
        ASSERT_EQ(result.exit_code, 0) << result.output;
        int width = 0, height = 0, channels = 0;
        ASSERT_TRUE(stbi_info((folder_ / "size.png").c_str(), &width, &height, &channels));
        EXPECT_EQ(width, c.used_width);
        EXPECT_EQ(height, c.used_height);
        const std::string config = folder_.read("pinwheel.config");
        EXPECT_NE(config.find("video.width " + std::to_string(c.used_width) + "\n"), std::string::npos) << config;
        EXPECT_NE(config.find("video.height " + std::to_string(c.used_height) + "\n"), std::string::npos) << config;
    }
}

// F5 is a change of a setting like any on the options screen: in the file at once.
TEST_F(GameRun, F5WritesTheFullScreenSettingAtOnce) {
    auto result = run_autoplay(folder_,
                               "frames 2\n"
                               "key F5 down\nframes 1\nkey F5 up\nframes 2\n"
                               "expect file pinwheel.config video.full_screen 1\n"
                               "key F5 down\nframes 1\nkey F5 up\nframes 2\n"
                               "expect file pinwheel.config video.full_screen 0\n");
    ASSERT_EQ(result.exit_code, 0) << result.output;
}

// A program started in the folder, its output in "output.txt", and its own
// runtime folder so that its single-instance lock is its own.
pid_t start_in(const TempFolder& folder, const std::string& program, const std::string& argument = "") {
    pid_t child = fork();
    if (child == 0) {
        if (chdir(folder.path().c_str()) != 0) _exit(127);
        setenv("XDG_RUNTIME_DIR", folder.path().c_str(), 1);
        FILE* output = std::freopen("output.txt", "w", stdout);
        if (!output || dup2(fileno(stdout), fileno(stderr)) < 0) _exit(127);
        if (argument.empty()) {
            execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        } else {
            execl(program.c_str(), program.c_str(), argument.c_str(), static_cast<char*>(nullptr));
        }
        _exit(127);
    }
    return child;
}

bool wait_for_file(const TempFolder& folder, const std::string& name, std::chrono::seconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!folder.exists(name)) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// The exit status of the child, or -1 when it had to be killed after `limit`.
int wait_for_exit(pid_t child, std::chrono::seconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > until) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Log-out (SIGTERM) and Ctrl+C (SIGINT) close the window: the game ends
// normally and keeps what changed in the run, here full screen by F5.
TEST_F(GameRun, ASignalToEndClosesTheGameAsItsWindowWould) {
    for (int signal_number : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(strsignal(signal_number));
        std::filesystem::remove(folder_ / "pinwheel.config");
        std::filesystem::remove(folder_ / "ready.png");
        folder_.write("autoplay.script", "key F5 down\nframes 1\nkey F5 up\nframes 2\nshot ready.png\nframes 1000000\n");
        pid_t game = start_in(folder_, PINWHEEL_AUTOPLAY, "autoplay.script");
        ASSERT_TRUE(wait_for_file(folder_, "ready.png", std::chrono::seconds(60))) << folder_.read("output.txt");
        kill(game, signal_number);
        EXPECT_EQ(wait_for_exit(game, std::chrono::seconds(60)), 0) << folder_.read("output.txt");
        EXPECT_NE(folder_.read("pinwheel.config").find("video.full_screen 1\n"), std::string::npos)
            << folder_.read("pinwheel.config");
    }
}

// The game itself, outside the harness, takes the signal the same way.
TEST_F(GameRun, TheGameEndsNormallyOnSigterm) {
    pid_t game = start_in(folder_, PINWHEEL_GAME);
    // The device log is written while the game starts, after the signals are taken over.
    ASSERT_TRUE(wait_for_file(folder_, "log/d3d.log", std::chrono::seconds(60))) << folder_.read("output.txt");
    kill(game, SIGTERM);
    EXPECT_EQ(wait_for_exit(game, std::chrono::seconds(60)), 0) << folder_.read("output.txt");
    EXPECT_NE(folder_.read("pinwheel.config").find("video.full_screen 0\n"), std::string::npos)
        << folder_.read("output.txt");
}

TEST_F(GameRun, EscapeGoesBackToTheTitleAndQuitsFromIt) {
    auto result = run_autoplay(folder_,
                               "expect scene title\n"
                               "click left\n"
                               "frames 1\n"
                               "click left\n"
                               "until scene stage_select 5\n"
                               "key ESCAPE down\nframes 1\nkey ESCAPE up\n"
                               "until scene title 5\n"
                               "frames 1\n"
                               "key ESCAPE down\nframes 1\nkey ESCAPE up\n"
                               "frames 5\n"
                               "expect scene nowhere\n");
    // The game closed before the last line could fail.
    EXPECT_EQ(result.exit_code, 0) << result.output;
}

TEST_F(GameRun, EveryScreenChangeRewritesTheSaveFile) {
    folder_.write("save/pinwheel.save", "stage.0-1    2\r\n");
    // The title takes two presses: one skips its intro, the next one leaves.
    auto result = run_autoplay(folder_, "click left\nframes 1\nclick left\nuntil scene stage_select 5\n");
    ASSERT_EQ(result.exit_code, 0) << result.output;
    const std::string save = folder_.read("save/pinwheel.save");
    EXPECT_NE(("\n" + save).find("\nstage.0-1 2\n"), std::string::npos) << save;
    EXPECT_EQ(save.find('\r'), std::string::npos) << save;
}

// Progress or settings that cannot be written are said once, on standard
// error and in the log; the game plays on and the file is left as it was.
TEST_F(GameRun, AFileThatCannotBeWrittenIsSaidOnceAndTheGamePlaysOn) {
    for (const char* file : {"save/pinwheel.save", "pinwheel.config"}) {
        SCOPED_TRACE(file);
        TempFolder folder;
        folder.prepare_game_folder();
        std::filesystem::create_directories(folder / file / "keep-me");
        // Three changes of screen write the save file three times, the end the settings once.
        auto result = run_autoplay(folder, "click left\nframes 1\nclick left\nuntil scene stage_select 5\n"
                                           "key ESCAPE down\nframes 1\nkey ESCAPE up\nuntil scene title 5\n"
                                           "frames 1\nclick left\nframes 1\nclick left\nuntil scene stage_select 5\n");
        ASSERT_EQ(result.exit_code, 0) << result.output;
        const std::string line = std::string("could not write \"") + file + "\" (";
        const size_t first = result.output.find("pinwheel: " + line);
        ASSERT_NE(first, std::string::npos) << result.output;
        EXPECT_EQ(result.output.find(line, first + 10 + line.size()), std::string::npos) << result.output;
        EXPECT_NE(folder.read("log/write_failures.log").find(line), std::string::npos);
        EXPECT_TRUE(folder.exists(std::string(file) + "/keep-me"));
    }
    // Without a save folder the game keeps no progress, as it always has, and says nothing.
    std::filesystem::remove_all(folder_ / "save");
    auto result = run_autoplay(folder_, "click left\nframes 1\nclick left\nuntil scene stage_select 5\n");
    ASSERT_EQ(result.exit_code, 0) << result.output;
    EXPECT_EQ(result.output.find("could not write"), std::string::npos) << result.output;
    EXPECT_FALSE(folder_.exists("log/write_failures.log"));
}

TEST_F(GameRun, AFailedExpectationNamesTheLine) {
    auto result = run_autoplay(folder_, "frames 2\n# the game opens on the title\nexpect scene stage_select\n");
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_NE(result.output.find("line 3: expected scene \"stage_select\", found \"title\""), std::string::npos)
        << result.output;
}

TEST_F(GameRun, AMeasurementReportsTheFramesItRan) {
    auto result = run_autoplay(folder_, "frames 2\nmeasure 3\nmeasure 0\n");
    // A measurement of no frames is refused with the script, before anything runs.
    EXPECT_EQ(result.exit_code, 3);
    EXPECT_NE(result.output.find("line 3"), std::string::npos) << result.output;

    result = run_autoplay(folder_, "frames 2\nmeasure 3\n");
    ASSERT_EQ(result.exit_code, 0) << result.output;
    std::smatch report;
    ASSERT_TRUE(std::regex_search(result.output, report,
                                  std::regex(R"(measure: 3 frames; a frame: wall ([0-9.]+) ms, cpu ([0-9.]+) ms )"
                                             R"(\(main thread ([0-9.]+) ms\), draws ([0-9.]+), triangles ([0-9]+); )"
                                             R"(peak memory ([0-9.]+) MB; )"
                                             R"(frame time p50 ([0-9.]+) ms, p95 ([0-9.]+) ms, p99 ([0-9.]+) ms, max ([0-9.]+) ms)")))
        << result.output;
    // The title draws its pictures every frame; a process of the game holds some memory.
    EXPECT_GT(std::stod(report[4]), 0.0);
    EXPECT_GT(std::stod(report[5]), 0.0);
    EXPECT_GT(std::stod(report[6]), 1.0);
    // The spread of the three frames' wall times: rising percentiles, the
    // slowest frame no faster than the average one.
    const double wall = std::stod(report[1]), p50 = std::stod(report[7]), p95 = std::stod(report[8]),
                 p99 = std::stod(report[9]), slowest = std::stod(report[10]);
    EXPECT_GT(p50, 0.0);
    EXPECT_LE(p50, p95);
    EXPECT_LE(p95, p99);
    EXPECT_LE(p99, slowest);
    EXPECT_GE(slowest * 1.0001, wall);

    // Each frame's figures, a line a frame after the header: its number, wall
    // and CPU time, and the scale its 3-D picture was drawn at.
    result = run_autoplay(folder_, "frames 2\nmeasure 3 frames.txt\n");
    ASSERT_EQ(result.exit_code, 0) << result.output;
    std::ifstream frames(folder_.path() / "frames.txt");
    std::string line;
    ASSERT_TRUE(std::getline(frames, line));
    EXPECT_EQ(line, "frame wall_ms cpu_ms scale");
    for (int frame = 1; frame <= 3; ++frame) {
        ASSERT_TRUE(std::getline(frames, line)) << "frame " << frame;
        std::smatch figures;
        ASSERT_TRUE(std::regex_match(line, figures, std::regex(R"(([0-9]+) ([0-9.]+) ([0-9.]+) ([0-9]+))"))) << line;
        EXPECT_EQ(std::stoi(figures[1]), frame);
        EXPECT_GT(std::stod(figures[2]), 0.0);
        EXPECT_EQ(std::stoi(figures[4]), 100);
    }
    EXPECT_FALSE(std::getline(frames, line)) << line;
    // A file that cannot be written fails the script, naming the line.
    result = run_autoplay(folder_, "frames 2\nmeasure 2 no-such-folder/frames.txt\n");
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_NE(result.output.find("line 2: cannot write \"no-such-folder/frames.txt\""), std::string::npos)
        << result.output;
}

TEST_F(GameRun, ABadScriptIsRefusedBeforeTheGameStarts) {
    auto result = run_autoplay(folder_, "frames 2\nkey PAGEUP down\n");
    EXPECT_EQ(result.exit_code, 3);
    EXPECT_NE(result.output.find("line 2"), std::string::npos) << result.output;
    EXPECT_FALSE(folder_.exists("pinwheel.config"));
}

TEST_F(GameRun, ASecondCopySaysTheGameIsRunningAndExitsWithoutAWindow) {
    test_support::RunResult second;
    {
        // The first copy: holds the single-instance lock of this folder, as a running game does.
        test_support::HeldGameLock first(folder_.path());
        second = run_autoplay(folder_, "frames 2\nshot never.png\n");
    }

    EXPECT_EQ(second.exit_code, 0) << second.output;
    EXPECT_FALSE(folder_.exists("pinwheel.config"));
    EXPECT_FALSE(folder_.exists("never.png"));
    // Said in a message box (on standard error under the harness), as failures are.
    EXPECT_NE(second.output.find("pinwheel is already running."), std::string::npos) << second.output;

    // Once the first copy is gone the game starts again.
    auto third = run_autoplay(folder_, "frames 2\n");
    EXPECT_EQ(third.exit_code, 0) << third.output;
    EXPECT_TRUE(folder_.exists("pinwheel.config"));
}

}  // namespace
