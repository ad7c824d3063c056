// The stage editor's free camera on displays of 60, 120 and 144 Hz, stood in
// for by the harness's virtual clock: the editor steps as it does without
// vertical sync (the same camera and stage on the same step), the pictures in
// between show the camera on the line between the two steps' poses, and
// coming back from test-play shows the new place at once.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace {

struct Pose {
    double x = 0, y = 0, z = 0, yaw = 0, pitch = 0;
};

// One report line of the editor: the whole line without what its pictures
// showed (what must be the same on every display), and the camera after the
// step and in the last picture.
struct Report {
    std::string steps_only;
    bool editing = false;  // not in test-play: the camera's part is there
    int step = 0;
    Pose view;
    std::string view_text;
    int picture_step = 0;
    Pose shown;
    std::string shown_text;
    double blend = 0;
};

Report parse(const std::string& line) {
    Report report;
    report.steps_only = std::regex_replace(line, std::regex(" picture .*? blend \\S+"), "");
    const std::size_t at = line.find(" step ");
    if (at == std::string::npos) return report;
    report.editing = true;
    std::istringstream words(line.substr(at));
    std::string word;
    auto read_pose = [&words](Pose& pose, std::string& text) {
        words >> pose.x >> pose.y >> pose.z >> pose.yaw >> pose.pitch;
        std::ostringstream written;
        written.precision(9);
        written << pose.x << " " << pose.y << " " << pose.z << " " << pose.yaw << " " << pose.pitch;
        text = written.str();
    };
    words >> word >> report.step >> word;
    read_pose(report.view, report.view_text);
    words >> word >> report.picture_step;
    read_pose(report.shown, report.shown_text);
    words >> word >> report.blend;
    return report;
}

// A small stage; the camera walks, rises and turns right across north, then
// back left while walking on; stands; is placed elsewhere and side-steps;
// the stage is test-played and left with Escape. Reported after every step.
std::string script(const std::string& display) {
    std::string text = display +
                       "editor pace\nframes 2\n"
                       "edit place building-50 500 520 0\n"
                       "edit place house-a 480 520 0\n"
                       "edit start 500.5 0 500.5\n"
                       "edit goal 500.5 0 506.5\n"
                       "edit camera 505 30 478 350 35\n"
                       "frames 1\nreport run.txt\n"
                       "key W down\nkey E down\n";
    for (int i = 0; i < 20; ++i) text += "move 25 3\nframes 1\nreport run.txt\n";
    text += "key E up\n";
    for (int i = 0; i < 10; ++i) text += "move -40 -6\nframes 1\nreport run.txt\n";
    text += "key W up\n";
    for (int i = 0; i < 5; ++i) text += "frames 1\nreport run.txt\n";
    text += "edit camera 300 50 300 90 20\nreport run.txt\nkey D down\n";
    for (int i = 0; i < 10; ++i) text += "frames 1\nreport run.txt\n";
    text += "key D up\nkey F2 down\nframes 1\nkey F2 up\nframes 20\nreport run.txt\n"
            "key ESCAPE down\nframes 1\nreport run.txt\nkey ESCAPE up\n";
    for (int i = 0; i < 5; ++i) text += "frames 1\nreport run.txt\n";
    return text;
}

class EditorPace : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test_support::has_display()) GTEST_SKIP() << "needs a display (run under xvfb-run)";
        folder_.prepare_game_folder();
        std::filesystem::create_directory(folder_ / "stage_ext");
        folder_.write("pinwheel.config", "video.width 640\nvideo.height 480\n");
    }

    std::vector<Report> run_editor(const std::string& display) {
        std::filesystem::remove(folder_ / "run.txt");
        const test_support::RunResult result = test_support::run_autoplay(folder_, script(display));
        EXPECT_EQ(result.exit_code, 0) << result.output;
        std::vector<Report> reports;
        for (const std::string& line : test_support::read_lines(folder_ / "run.txt")) reports.push_back(parse(line));
        return reports;
    }

    test_support::TempFolder folder_;
};

// A report right after the camera was placed, before the next step: its
// last picture came before the placement.
bool placed_since_picture(const std::vector<Report>& reports, size_t i) {
    return i > 0 && reports[i - 1].editing && reports[i - 1].step == reports[i].step;
}

void expect_between(double value, double a, double b, double t, const char* part, int step) {
    EXPECT_NEAR(value, a + (b - a) * t, 1e-3) << part << " after step " << step;
    EXPECT_GE(value, std::min(a, b) - 1e-4) << part << " after step " << step;
    EXPECT_LE(value, std::max(a, b) + 1e-4) << part << " after step " << step;
}

TEST_F(EditorPace, StepsAreTheSameOnEveryDisplayAndPicturesLieBetweenTheTwoPoses) {
    const std::vector<Report> today = run_editor("");
    ASSERT_EQ(today.size(), 1u + 20u + 10u + 5u + 1u + 10u + 1u + 1u + 5u);
    for (size_t i = 0; i < today.size(); ++i) {
        const Report& report = today[i];
        if (!report.editing || placed_since_picture(today, i)) continue;
        EXPECT_EQ(report.blend, 1.0) << "without vertical sync every picture is a step's own";
        EXPECT_EQ(report.picture_step, report.step);
        EXPECT_EQ(report.shown_text, report.view_text) << "step " << report.step;
    }
    // The camera moved, turned across north and back, and was placed elsewhere.
    EXPECT_GT(std::hypot(today[20].view.x - today[0].view.x, today[20].view.z - today[0].view.z), 5.0);
    EXPECT_GT(today[20].view.yaw, 360.0);
    EXPECT_LT(today[30].view.yaw, today[20].view.yaw);

    for (const char* hertz : {"60", "120", "144"}) {
        SCOPED_TRACE(std::string(hertz) + " Hz");
        const std::vector<Report> paced = run_editor(std::string("display ") + hertz + "\n");
        ASSERT_EQ(paced.size(), today.size());
        // The camera after each step (its first report), and where the next
        // step starts from (its last: a placement before the next step is
        // reported with the step before it). The step that left test-play.
        std::map<int, const Report*> after, before_next;
        int left_test_play = -1;
        for (size_t i = 0; i < paced.size(); ++i) {
            ASSERT_EQ(paced[i].steps_only, today[i].steps_only) << "report " << i;
            if (!paced[i].editing) continue;
            after.emplace(paced[i].step, &paced[i]);
            before_next[paced[i].step] = &paced[i];
            if (i > 0 && !paced[i - 1].editing) left_test_play = paced[i].step;
        }
        ASSERT_GT(left_test_play, 0);
        int blended = 0;
        for (size_t i = 0; i < paced.size(); ++i) {
            const Report& report = paced[i];
            if (!report.editing || placed_since_picture(paced, i)) continue;
            const double t = report.blend;
            ASSERT_GE(t, 0.0);
            ASSERT_LE(t, 1.0);
            // Two steps may fall due at once, with no picture between them.
            ASSERT_LE(report.picture_step, report.step);
            const auto to = after.find(report.picture_step);
            if (to == after.end()) continue;
            // Back from test-play the camera stands where the player stood,
            // far from where it was before: shown there at once.
            if (report.picture_step == left_test_play) {
                EXPECT_EQ(report.shown_text, to->second->view_text) << "the picture after leaving test-play";
                continue;
            }
            const auto from = before_next.find(report.picture_step - 1);
            if (from == before_next.end()) continue;
            if (t < 0.999) ++blended;
            const Pose& a = from->second->view;
            const Pose& b = to->second->view;
            expect_between(report.shown.x, a.x, b.x, t, "x", report.step);
            expect_between(report.shown.y, a.y, b.y, t, "y", report.step);
            expect_between(report.shown.z, a.z, b.z, t, "z", report.step);
            expect_between(report.shown.pitch, a.pitch, b.pitch, t, "pitch", report.step);
            // The turn the short way round, whatever turn it is written in.
            const double turn = std::remainder(b.yaw - a.yaw, 360.0);
            EXPECT_NEAR(std::remainder(report.shown.yaw - (b.yaw - turn * (1.0 - t)), 360.0), 0.0, 1e-3)
                << "yaw after step " << report.step;
            if (t == 1.0) {
                EXPECT_EQ(report.shown_text, to->second->view_text) << "step " << report.picture_step;
            }
        }
        EXPECT_GT(blended, static_cast<int>(paced.size()) / 2) << "most pictures lie between two steps";
    }
}

}  // namespace
