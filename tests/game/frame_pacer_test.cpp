// The loop's pace when pictures follow the display: steps on their own 15 ms
// grid whatever the display's rate, pictures in between at the right blend.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/FramePacer.h"

namespace {

constexpr std::int64_t start = 1000000;

struct LoopRecord {
    std::vector<std::int64_t> step_times;
    std::vector<float> blends;
};

// A loop as the game runs it against a display refreshing `hertz` times a
// second: the steps that are due, then a picture, whose present waits for the
// next vertical blank.
LoopRecord run_display(int hertz, std::int64_t until) {
    FramePacer pacer;
    pacer.start(start);
    LoopRecord record;
    std::int64_t now = start;
    std::int64_t blank = 0;
    while (now <= until) {
        while (pacer.update_due(now)) {
            record.step_times.push_back(now);
            pacer.count_update(now);
        }
        if (pacer.draw_due(now)) {
            record.blends.push_back(pacer.blend(now));
            pacer.count_draw(now);
        }
        ++blank;
        now = start + blank * 1000000 / hertz;
    }
    return record;
}

struct DisplayCase {
    int hertz;
};

class FramePacerOnDisplays : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(FramePacerOnDisplays, StepsKeepTheirGridAndPicturesLieBetweenTheLastTwoStates) {
    const int hertz = GetParam().hertz;
    const LoopRecord record = run_display(hertz, start + 3000000);
    // Three seconds, both ends in: 201 steps, each at the first blank at or after its moment.
    ASSERT_EQ(record.step_times.size(), 201u);
    const std::int64_t blank_interval = 1000000 / hertz + 1;
    for (size_t k = 0; k < record.step_times.size(); ++k) {
        const std::int64_t due = start + static_cast<std::int64_t>(k) * FramePacer::update_interval;
        EXPECT_GE(record.step_times[k], due) << "step " << k;
        EXPECT_LT(record.step_times[k], due + blank_interval) << "step " << k;
    }
    // One picture a blank, each between the last two states.
    EXPECT_EQ(record.blends.size(), static_cast<size_t>(3 * hertz + 1));
    for (float blend : record.blends) {
        EXPECT_GE(blend, 0.0f);
        EXPECT_LE(blend, 1.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Displays, FramePacerOnDisplays,
                         ::testing::Values(DisplayCase{60}, DisplayCase{120}, DisplayCase{144}),
                         [](const auto& info) { return std::to_string(info.param.hertz) + "Hz"; });

TEST(FramePacer, ABlendIsHowFarThePictureIsIntoTheStepAfterTheLast) {
    FramePacer pacer;
    pacer.start(start);
    pacer.count_update(start);  // the step at `start`; the next is due 15 ms on
    EXPECT_FLOAT_EQ(pacer.blend(start), 0.0f);
    EXPECT_FLOAT_EQ(pacer.blend(start + 5000), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(pacer.blend(start + 15000), 1.0f);
    // A picture late for a step that is due shows the last state, never beyond it.
    EXPECT_FLOAT_EQ(pacer.blend(start + 20000), 1.0f);
}

TEST(FramePacer, AStalledLoopGivesUpTheTimeInsteadOfRacingToCatchUp) {
    FramePacer pacer;
    pacer.start(start);
    pacer.count_update(start);
    // Half a second without the loop coming round.
    const std::int64_t late = start + 500000;
    int steps = 0;
    while (pacer.update_due(late) && steps < 100) {
        pacer.count_update(late);
        ++steps;
    }
    EXPECT_LE(steps, 1 + FramePacer::longest_backlog / FramePacer::update_interval);
    // From there the grid goes on 15 ms apart.
    EXPECT_FALSE(pacer.update_due(late + 14999));
    EXPECT_TRUE(pacer.update_due(late + 15000));
}

TEST(FramePacer, ACapDrawsAtItsOwnIntervalAndCountsThePicturesOfASecond) {
    struct Case {
        std::int64_t interval;
        int pictures_in_a_second;
    };
    for (const Case& c : {Case{1000000 / 30, 30}, Case{1000000 / 60, 60}}) {
        FramePacer pacer;
        pacer.set_draw_interval(c.interval);
        pacer.start(start);
        int drawn = 0;
        // The loop comes round every millisecond, as when it sleeps between frames.
        for (std::int64_t now = start; now < start + 2000000; now += 1000) {
            while (pacer.update_due(now)) pacer.count_update(now);
            if (!pacer.draw_due(now)) continue;
            pacer.count_draw(now);
            if (now >= start + 1000000) ++drawn;
        }
        EXPECT_NEAR(drawn, c.pictures_in_a_second, 1) << "interval " << c.interval;
        EXPECT_NEAR(pacer.draws_per_second(), c.pictures_in_a_second, 1) << "interval " << c.interval;
    }
}

}  // namespace
