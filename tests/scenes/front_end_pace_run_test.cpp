// The title's zoom and flash and the story's scroll on displays of 60, 120
// and 144 Hz, stood in for by the harness's virtual clock: the screens still
// step every 15 ms with the same state on the same step as without vertical
// sync, and the pictures in between lie on the line between the two states
// they blend (a cut under the title's flash shows at once).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/FrontEndFolder.h"
#include "support/FrontEndRun.h"
#include "support/TestSupport.h"

namespace {

using front_end_test::FrontEndRun;

// One report line on the title or a story: the frame, the moving parts after
// it, and of the last picture the frame it followed, the parts it showed and
// its blend.
struct Report {
    std::string scene;
    int frame = 0;
    std::map<std::string, double> parts;
    int picture_frame = 0;
    std::map<std::string, double> shown;
    double blend = 0;
};

Report parse(const std::string& line) {
    Report report;
    std::istringstream words(line);
    std::map<std::string, double>* parts = &report.parts;
    for (std::string word; words >> word;) {
        if (word == "scene") {
            words >> report.scene;
        } else if (word == "frame") {
            words >> report.frame;
        } else if (word == "picture") {
            words >> report.picture_frame;
            parts = &report.shown;
        } else if (word == "blend") {
            words >> report.blend;
        } else {
            words >> (*parts)[word];
        }
    }
    return report;
}

// The title from its first frame: the first logo while the start's flash
// fades, then a press that cuts to the sway under a new flash, which fades
// while the picture sways; then the first stage's story, with the action
// button hurrying it for a while. Reported at every frame.
std::string reported_front_end(const std::string& display) {
    std::string script = display;
    for (int i = 0; i < 105; ++i) script += "frames 1\nreport run.txt\n";
    script += "click left\nreport run.txt\n";
    for (int i = 0; i < 110; ++i) script += "frames 1\nreport run.txt\n";
    script += "click left\nuntil scene stage_select 5\nframes 1\ncursor 205 122\nclick left\n"
              "until scene stage_intro 5\n";
    for (int i = 0; i < 60; ++i) {
        if (i == 20) script += "button left down\n";
        if (i == 40) script += "button left up\n";
        script += "frames 1\nreport run.txt\n";
    }
    return script;
}

class FrontEndPace : public FrontEndRun {
protected:
    std::vector<Report> run_front_end(const std::string& display) {
        std::filesystem::remove(game_.folder() / "run.txt");
        const test_support::RunResult result = run(reported_front_end(display));
        EXPECT_EQ(result.exit_code, 0) << result.output;
        std::vector<Report> reports;
        for (const std::string& line : test_support::read_lines(game_.folder() / "run.txt")) {
            reports.push_back(parse(line));
        }
        return reports;
    }
};

TEST_F(FrontEndPace, StepsAreTheSameOnEveryDisplayAndPicturesLieBetweenTheTwoStatesTheyBlend) {
    game_.add_stage("media/stage/", "0-1");
    game_.write("media/stage/0-1.intro", "text-color ffffffff\nbg-scale 1.2 1.0 0.002\ntext\nONE\nTWO\n");
    const std::vector<Report> today = run_front_end("");
    ASSERT_EQ(today.size(), 105u + 1u + 110u + 60u);
    for (const Report& report : today) {
        ASSERT_TRUE(report.scene == "title" || report.scene == "stage_intro") << report.scene;
        EXPECT_EQ(report.blend, 1.0) << "without vertical sync every picture is a frame's own";
        EXPECT_EQ(report.picture_frame, report.frame);
        EXPECT_EQ(report.shown, report.parts);
    }

    for (const char* hertz : {"60", "120", "144"}) {
        SCOPED_TRACE(std::string(hertz) + " Hz");
        const std::vector<Report> paced = run_front_end(std::string("display ") + hertz + "\n");
        ASSERT_EQ(paced.size(), today.size());
        // The parts after each frame of each screen.
        std::map<std::pair<std::string, int>, std::map<std::string, double>> after;
        for (size_t i = 0; i < paced.size(); ++i) {
            ASSERT_EQ(paced[i].scene, today[i].scene) << "report " << i;
            ASSERT_EQ(paced[i].frame, today[i].frame) << "report " << i;
            ASSERT_EQ(paced[i].parts, today[i].parts) << "report " << i << " (frame " << paced[i].frame << ")";
            after[{paced[i].scene, paced[i].frame}] = paced[i].parts;
        }
        int blended = 0;
        int cuts = 0;
        for (const Report& report : paced) {
            const auto from = after.find({report.scene, report.picture_frame - 1});
            const auto to = after.find({report.scene, report.picture_frame});
            if (from == after.end() || to == after.end()) continue;
            const double t = report.blend;
            ASSERT_GE(t, 0.0);
            ASSERT_LE(t, 1.0);
            if (t < 0.999) ++blended;
            // The press on the title cuts to the sway under a new flash: the
            // picture shows the frame after it, whatever its blend.
            const bool cut = report.scene == "title" && to->second.at("flash") > from->second.at("flash");
            if (cut) {
                ++cuts;
                EXPECT_EQ(report.shown, to->second) << "picture after the cut at frame " << report.picture_frame;
                continue;
            }
            for (const auto& [part, value] : report.shown) {
                const double a = from->second.at(part);
                const double b = to->second.at(part);
                // On the line between the two states, and exactly either one at its end.
                EXPECT_NEAR(value, a + (b - a) * t, 1e-4) << part << " after frame " << report.picture_frame;
                EXPECT_GE(value, std::min(a, b)) << part << " after frame " << report.picture_frame;
                EXPECT_LE(value, std::max(a, b)) << part << " after frame " << report.picture_frame;
                if (t == 0.0) {
                    EXPECT_EQ(value, a) << part;
                }
                if (t == 1.0) {
                    EXPECT_EQ(value, b) << part;
                }
            }
        }
        EXPECT_EQ(cuts, 1) << "the press's picture";
        EXPECT_GT(blended, static_cast<int>(paced.size()) / 2) << "most pictures lie between two frames";
    }
}

}  // namespace
