// The front end's pointer on displays of 60, 120 and 144 Hz: a mouse moving
// evenly across the stage select is read once a step, while each picture
// draws the pointer where the mouse is as it is drawn — ahead of the step's
// reading, never past the next one. Without vertical sync each picture shows
// the step's reading, as before.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace {

struct PointerReport {
    int step_x = 0, step_y = 0;        // where the last step read it
    int picture_x = 0, picture_y = 0;  // where the last picture drew it
};

class PointerPace : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test_support::has_display()) GTEST_SKIP() << "needs a display (run under xvfb-run)";
        folder_.prepare_game_folder();
    }

    // The stage select, the pointer still, then gliding 400 pixels right and
    // 200 down over ten steps, then still again; reported after each step.
    std::vector<PointerReport> run_select(const std::string& display) {
        std::string script = display +
                             "click left\nframes 2\nclick left\nuntil scene stage_select 20\n"
                             "cursor 100 100\nframes 2\nreport-pointer run.txt\ncursor 500 300 10\n";
        for (int i = 0; i < 13; ++i) script += "frames 1\nreport-pointer run.txt\n";
        std::filesystem::remove(folder_ / "run.txt");
        const test_support::RunResult result = test_support::run_autoplay(folder_, script);
        EXPECT_EQ(result.exit_code, 0) << result.output;
        std::vector<PointerReport> reports;
        for (const std::string& line : test_support::read_lines(folder_ / "run.txt")) {
            std::istringstream words(line);
            std::string word;
            PointerReport report;
            words >> word >> report.step_x >> report.step_y >> word >> report.picture_x >> report.picture_y;
            reports.push_back(report);
        }
        return reports;
    }

    test_support::TempFolder folder_;
};

TEST_F(PointerPace, EachPictureDrawsThePointerWhereTheMouseIsAsItIsDrawn) {
    const std::vector<PointerReport> today = run_select("");
    ASSERT_EQ(today.size(), 14u);
    for (const PointerReport& report : today) {
        EXPECT_EQ(report.picture_x, report.step_x) << "without vertical sync the picture shows the step's reading";
        EXPECT_EQ(report.picture_y, report.step_y);
    }
    EXPECT_EQ(today.front().step_x, 100);
    EXPECT_EQ(today.back().step_x, 500);

    for (const char* hertz : {"60", "120", "144"}) {
        SCOPED_TRACE(std::string(hertz) + " Hz");
        const std::vector<PointerReport> paced = run_select(std::string("display ") + hertz + "\n");
        ASSERT_EQ(paced.size(), today.size());
        int ahead = 0;
        for (size_t i = 0; i < paced.size(); ++i) {
            // On the glide, never behind the reading of the step before
            // (at 60 Hz two steps may come with no picture between them)
            // nor past the next one's.
            const PointerReport& last = paced[i == 0 ? 0 : i - 1];
            const PointerReport& next = paced[std::min(i + 1, paced.size() - 1)];
            EXPECT_GE(paced[i].picture_x, last.step_x) << "report " << i;
            EXPECT_LE(paced[i].picture_x, next.step_x) << "report " << i;
            EXPECT_NEAR(paced[i].picture_y - 100, (paced[i].picture_x - 100) / 2, 1) << "report " << i;
            EXPECT_NEAR(paced[i].step_y - 100, (paced[i].step_x - 100) / 2, 1) << "report " << i;
            if (paced[i].picture_x > paced[i].step_x) ++ahead;
        }
        // Displays faster than the steps draw pictures between two steps.
        if (std::string(hertz) != "60") {
            EXPECT_GE(ahead, 5) << "pictures during the glide show the pointer ahead of the step's reading";
        }
        EXPECT_EQ(paced.back().picture_x, 500);
    }
}

}  // namespace
