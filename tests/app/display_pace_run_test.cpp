// The real game on displays of 60, 120 and 144 Hz, stood in for by the
// harness's virtual clock: the rules still step every 15 ms of game time with
// the same result on the same step as without vertical sync, the pictures in
// between lie on the line between the two states they blend, and a kept run
// plays back the same with vertical sync on or off.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace {

const std::filesystem::path routes_dir = std::filesystem::path(PINWHEEL_SOURCE_DIR) / "tests" / "stages" / "routes";

struct Point {
    double x = 0, y = 0, z = 0;
};

// One report line of a stage: its step, and of its last picture the step it
// followed, its eye and its blend.
struct ReportLine {
    std::string run;  // the play's own part: frame, goal, time, position
    int frame = 0;
    Point eye;
    int picture_frame = 0;
    Point picture;
    double blend = 0;
};

ReportLine parse(const std::string& line) {
    ReportLine parsed;
    parsed.run = test_support::report_goal(line);
    std::istringstream words(line);
    for (std::string word; words >> word;) {
        if (word == "frame") words >> parsed.frame;
        if (word == "eye") words >> parsed.eye.x >> parsed.eye.y >> parsed.eye.z;
        if (word == "picture") words >> parsed.picture_frame >> parsed.picture.x >> parsed.picture.y >> parsed.picture.z;
        if (word == "blend") words >> parsed.blend;
    }
    return parsed;
}

// The first `steps` steps of the first stage's route, turning as it goes,
// reported at every step.
std::string reported_route(const std::string& display, int steps) {
    std::string route = test_support::read_file(routes_dir / "0-1.route");
    std::istringstream lines(route);
    std::string reported = display + "play 0-1\nframes 1\n";
    for (std::string line; std::getline(lines, line) && steps > 0;) {
        std::istringstream words(line);
        std::string verb;
        int frames = 0;
        if (words >> verb && verb == "frames" && words >> frames) {
            for (int i = 0; i < frames && steps > 0; ++i, --steps) {
                reported += std::string(i % 40 < 20 ? "move 25 3\n" : "move -25 -3\n") + "frames 1\nreport run.txt\n";
            }
        } else {
            reported += line + "\n";
        }
    }
    return reported;
}

class DisplayPace : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test_support::has_display()) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    }

    std::vector<ReportLine> play_route(const std::string& display) {
        test_support::TempFolder folder;
        folder.prepare_game_folder();
        const test_support::RunResult result = test_support::run_autoplay(folder, reported_route(display, 240));
        EXPECT_EQ(result.exit_code, 0) << result.output;
        std::vector<ReportLine> lines;
        for (const std::string& line : test_support::read_lines(folder / "run.txt")) lines.push_back(parse(line));
        return lines;
    }
};

TEST_F(DisplayPace, StepsAreTheSameOnEveryDisplayAndPicturesLieBetweenTheTwoStatesTheyBlend) {
    const std::vector<ReportLine> today = play_route("");
    ASSERT_EQ(today.size(), 240u);
    for (const ReportLine& line : today) EXPECT_EQ(line.blend, 1.0) << "without vertical sync every picture is a step's own";

    for (const char* hertz : {"60", "120", "144"}) {
        SCOPED_TRACE(std::string(hertz) + " Hz");
        const std::vector<ReportLine> paced = play_route(std::string("display ") + hertz + "\n");
        ASSERT_EQ(paced.size(), today.size());
        std::map<int, Point> eye_after;
        int blended = 0;
        for (size_t i = 0; i < paced.size(); ++i) {
            ASSERT_EQ(paced[i].run, today[i].run) << "report " << i;
            eye_after[paced[i].frame] = paced[i].eye;
        }
        for (const ReportLine& line : paced) {
            // The picture followed step F: it blends the eyes after F - 1 and after F.
            const auto from = eye_after.find(line.picture_frame - 1);
            const auto to = eye_after.find(line.picture_frame);
            if (from == eye_after.end() || to == eye_after.end()) continue;
            const Point& a = from->second;
            const Point& b = to->second;
            const double t = line.blend;
            ASSERT_GE(t, 0.0);
            ASSERT_LE(t, 1.0);
            const double dx = a.x + (b.x - a.x) * t - line.picture.x;
            const double dy = a.y + (b.y - a.y) * t - line.picture.y;
            const double dz = a.z + (b.z - a.z) * t - line.picture.z;
            EXPECT_LT(std::sqrt(dx * dx + dy * dy + dz * dz), 2e-3) << "picture after step " << line.picture_frame;
            if (t < 0.999) ++blended;
        }
        EXPECT_GT(blended, static_cast<int>(paced.size()) / 2) << "most pictures lie between two steps";
    }
}

TEST_F(DisplayPace, AKeptRunPlaysBackTheSameWithVerticalSyncOnOrOff) {
    test_support::TempFolder folder;
    folder.prepare_game_folder();
    // Kept on a 144 Hz display with vertical sync.
    const std::string script = "display 144\nplay 0-1\nframes 1\n" +
                               test_support::read_file(routes_dir / "0-1.route") +
                               "report run.txt\nuntil scene stage_outro 1500\nframes 2\n";
    test_support::RunResult result = test_support::run_autoplay(folder, script);
    ASSERT_EQ(result.exit_code, 0) << result.output;
    ASSERT_TRUE(folder.exists("save/stage.0-1.replay"));
    const std::string kept = test_support::report_goal(test_support::read_lines(folder / "run.txt").at(0));

    for (const char* display : {"display 144\nvsync off\n", "display 60\nframe-rate-cap 30\n"}) {
        std::filesystem::remove(folder / "watch.txt");
        result = test_support::run_autoplay(folder, std::string(display) +
                                                        "replay save/stage.0-1.replay\n"
                                                        "frames 1\n"
                                                        "until goal 2000\n"
                                                        "report watch.txt\n");
        ASSERT_EQ(result.exit_code, 0) << result.output;
        EXPECT_EQ(test_support::report_goal(test_support::read_lines(folder / "watch.txt").at(0)), kept) << display;
    }
}

TEST_F(DisplayPace, TheDisplayIsSetBeforeTheFirstFrame) {
    test_support::TempFolder folder;
    folder.prepare_game_folder();
    const test_support::RunResult result = test_support::run_autoplay(folder, "frames 1\ndisplay 60\n");
    EXPECT_EQ(result.exit_code, 3) << result.output;
    EXPECT_NE(result.output.find("display comes before"), std::string::npos) << result.output;
}

}  // namespace
