// The Auto render scale's decisions: a table of frame-time sequences (each
// frame's time following the scale it was drawn at, as a fill-bound renderer's
// does) and the scales they lead to, without swinging back and forth.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "render_scale/LearnedRenderScale.h"
#include "render_scale/RenderScaleController.h"

namespace {

// A frame's time in microseconds at a scale (per side).
using FrameCost = std::function<double(double scale, int frame)>;

// A renderer whose frame costs `fixed` plus `area` times the picture's share of the window.
FrameCost fill_bound(double fixed, double area) {
    return [=](double scale, int) { return fixed + area * scale * scale; };
}

// As a fill-bound renderer whose pictures below 100 % are stretched to the
// window: the stretch costs `stretch` at any scale, and much of the frame
// (`fixed`) does not shrink with the picture.
FrameCost stretched(double fixed, double area, double stretch) {
    return [=](double scale, int) { return fixed + area * scale * scale + (scale < 1.0 ? stretch : 0.0); };
}

// Single frames `spike` long: the first of a stage, then one every `every` frames.
FrameCost with_spikes(FrameCost cost, int every, double spike) {
    return [=](double scale, int frame) { return frame % every == 0 ? spike : cost(scale, frame); };
}

// Frames alternately `low` and `high` times the cost: late in the middle, not in every frame.
FrameCost uneven(FrameCost cost, double low, double high) {
    return [=](double scale, int frame) { return cost(scale, frame) * (frame % 2 ? low : high); };
}

// As a present that waits for the display: a picture never takes less than the interval.
FrameCost waiting_for(std::int64_t interval, FrameCost cost) {
    return [=](double scale, int frame) { return std::max(cost(scale, frame), static_cast<double>(interval)); };
}

struct RunResult {
    int final_percent = 0;
    int changes = 0;
    int changes_in_second_half = 0;
    int lowest_percent = 100;
};

RunResult run(const FrameCost& cost, std::int64_t budget, int frames, bool waits) {
    RenderScaleController controller;
    RunResult result;
    for (int frame = 0; frame < frames; ++frame) {
        const auto time = static_cast<std::int64_t>(cost(controller.scale(), frame));
        if (controller.add_frame(time, budget, waits)) {
            ++result.changes;
            if (frame >= frames / 2) ++result.changes_in_second_half;
        }
        result.lowest_percent = std::min(result.lowest_percent, controller.percent());
    }
    result.final_percent = controller.percent();
    return result;
}

struct Case {
    const char* name;
    FrameCost cost;
    std::int64_t budget;  // 0: the game's own 15 ms, no waiting for the display
    int expected_percent;
};

TEST(RenderScaleController, FrameTimeSequencesLeadToTheScalesThatFitTheirBudget) {
    const std::int64_t hz60 = 16667;
    const std::int64_t hz144 = 6944;
    // Late means over the budget by more than 5 %.
    const Case cases[] = {
        {"a fast picture stays whole", fill_bound(2000, 8000), 0, 100},
        // 640 × 480 under the software renderer: 13–18 ms at 100 %.
        {"slightly slow shrinks a step", fill_bound(3000, 14000), 0, 95},
        // 1280 × 720: 33 ms at 100 %.
        {"twice too slow shrinks to about two thirds at once", fill_bound(3000, 30000), 0, 65},
        // 1920 × 1080: 62 ms at 100 % cannot fit, and stops at half a side.
        {"far too slow stops at half", fill_bound(3000, 59000), 0, 50},
        {"a fast picture on a 60 Hz display stays whole", waiting_for(hz60, fill_bound(2000, 8000)), hz60, 100},
        {"a slow one on a 144 Hz display shrinks", waiting_for(hz144, fill_bound(1000, 9000)), hz144, 80},
        {"a slow one on a 60 Hz display shrinks", waiting_for(hz60, fill_bound(3000, 30000)), hz60, 65},
    };
    for (const Case& c : cases) {
        const bool waits = c.budget != 0;
        const RunResult result = run(c.cost, waits ? c.budget : 15000, 6000, waits);
        EXPECT_EQ(result.final_percent, c.expected_percent) << c.name;
        EXPECT_GE(result.lowest_percent, RenderScaleController::lowest_percent) << c.name;
        if (waits) {
            // Only rare trials of the next step, each taken back.
            EXPECT_LE(result.changes_in_second_half, 2) << c.name;
        } else {
            EXPECT_EQ(result.changes_in_second_half, 0) << c.name << ": settled, it stays";
        }
    }
}

TEST(RenderScaleController, ALowerScaleIsChosenOnlyWhereItIsMeaningfullyFaster) {
    const std::int64_t hz60 = 16667;
    struct PayCase {
        const char* name;
        FrameCost cost;
        std::int64_t budget;  // 0: the game's own 15 ms, no waiting for the display
        int expected_percent;
        int most_changes;  // trials included
    };
    const PayCase cases[] = {
        // A stage's start: single frames four times the budget among frames that fit.
        {"single slow frames move nothing", with_spikes(fill_bound(2000, 10000), 150, 60000), 0, 100, 0},
        // 640 × 480: a little late at 100 %, and half a side saves a tenth of the frame.
        {"a lowering that does not pay is taken back", stretched(13500, 3000, 1000), 0, 100, 3},
        {"… also on a 60 Hz display", waiting_for(hz60, stretched(15000, 3000, 1000)), hz60, 100, 3},
        // 1280 × 720: the first step costs more than it saves, half a side saves a quarter.
        {"a lowering that pays only further down goes there", stretched(18600, 13200, 2000), 0, 50, 2},
        // 1920 × 1080.
        {"a lowering that pays keeps going down", stretched(20000, 40000, 3000), 0, 50, 2},
        {"a step that pays is a step", stretched(3000, 14000, 100), 0, 95, 1},
    };
    for (const PayCase& c : cases) {
        const bool waits = c.budget != 0;
        const RunResult result = run(c.cost, waits ? c.budget : 15000, 6000, waits);
        EXPECT_EQ(result.final_percent, c.expected_percent) << c.name;
        EXPECT_LE(result.changes, c.most_changes) << c.name;
        EXPECT_EQ(result.changes_in_second_half, 0) << c.name;
    }
}

TEST(RenderScaleController, ALoweringThatDidNotPayIsTriedAgainWhenTheFramesGrowHeavier) {
    RenderScaleController controller;
    // A long while where lowering does not pay, then frames whose area costs far more.
    const FrameCost phases[] = {stretched(13500, 3000, 1000), stretched(13500, 30000, 1000)};
    const int expected_percent[] = {100, 50};
    for (int phase = 0; phase < 2; ++phase) {
        for (int frame = 0; frame < 4000; ++frame) {
            const auto time = static_cast<std::int64_t>(phases[phase](controller.scale(), frame));
            controller.add_frame(time, 15000, false);
        }
        EXPECT_EQ(controller.percent(), expected_percent[phase]) << "phase " << phase;
    }
}

TEST(RenderScaleController, AScaleLoweredForAHeavyMomentComesBackWhenItPasses) {
    struct Phase {
        int frames;
        double fixed, area;
        int expected_percent;
    };
    // Heavy for a while (a stage's start), then light again; on a display
    // that makes every picture wait as well as on one that does not.
    for (bool waits : {false, true}) {
        RenderScaleController controller;
        const std::int64_t budget = waits ? 16667 : 15000;
        const Phase phases[] = {{400, 3000, 40000, waits ? 60 : 55}, {12000, 2000, 6000, 100}};
        for (const Phase& phase : phases) {
            for (int frame = 0; frame < phase.frames; ++frame) {
                const double scale = controller.scale();
                double time = phase.fixed + phase.area * scale * scale;
                if (waits) time = std::max(time, static_cast<double>(budget));
                controller.add_frame(static_cast<std::int64_t>(time), budget, waits);
            }
            EXPECT_EQ(controller.percent(), phase.expected_percent) << (waits ? "waiting" : "not waiting");
        }
    }
}

TEST(RenderScaleController, NoiseAroundTheBudgetDoesNotSwingTheScale) {
    // Frames that just fit at 75 % and would not at 80 %, with ±10 % jitter.
    const FrameCost cost = [](double scale, int frame) {
        const double jitter = 1.0 + 0.1 * std::sin(frame * 1.7);
        return (2000 + 22000 * scale * scale) * jitter;
    };
    const RunResult result = run(cost, 15000, 20000, false);
    EXPECT_EQ(result.final_percent, 75);
    EXPECT_LE(result.changes, 4) << "ended at " << result.final_percent;
    EXPECT_EQ(result.changes_in_second_half, 0);
}

TEST(RenderScaleController, ADisplayThatHidesTheRoomIsProbedRarelyAndLessOftenAfterEachFailure) {
    // Waiting for a 60 Hz display, where 85 % fits and 90 % does not: the
    // only way up is a trial, and each failed trial waits longer.
    const std::int64_t hz60 = 16667;
    const RunResult result = run(waiting_for(hz60, fill_bound(3000, 20000)), hz60, 60 * 60 * 5, true);
    EXPECT_GE(result.final_percent, 85);
    EXPECT_LE(result.final_percent, 90);
    // Five minutes of play: a handful of trials at most.
    EXPECT_LE(result.changes, 16);
}

TEST(RenderScaleController, AStagesStartIsJudgedWithinAFewFramesAndItsFirstFrameMovesNothing) {
    // The first picture of a stage finishes what its loading began (60 ms
    // whatever the scale); then frames at 640 × 480 that are too slow at 100 %, or fit.
    struct StartCase {
        const char* name;
        FrameCost cost;
        int most_frames_at_100;  // before the scale comes down; 0: it never should
        int first_change_at_most;  // the scale the first change goes to, at most; 0: any
        int most_late_frames;      // over the budget by more than 5 %, the first included; -1: not counted
    };
    const StartCase cases[] = {
        {"too slow leaves 100 % after the short first window", with_spikes(fill_bound(3000, 20000), 1 << 30, 60000), 5,
         80, 9},
        {"fitting frames stay whole", with_spikes(fill_bound(2000, 10000), 1 << 30, 60000), 0, 0, 1},
        // Half the frames a little late, half far too late: the median's
        // area is left at once, not a step a window.
        // (Half its frames stay late at any scale that fits its median.)
        {"late in the middle goes as far as the median says", uneven(fill_bound(0, 22500), 0.8, 1.2), 5, 80, -1},
        // Most of the frame does not shrink with the picture: the first step
        // falls short, the next one follows after a short window and fits.
        {"a first step that falls short is followed soon", fill_bound(9000, 12000), 5, 90, 13},
    };
    for (const StartCase& c : cases) {
        RenderScaleController controller;
        controller.stage_starts();
        int frames_at_100 = 0;
        int first_change = 0;
        int late_frames = 0;
        for (int frame = 0; frame < 400; ++frame) {
            if (controller.percent() == 100) ++frames_at_100;
            const double time = c.cost(controller.scale(), frame);
            if (time > 15000 * 1.05) ++late_frames;
            const bool changed = controller.add_frame(static_cast<std::int64_t>(time), 15000, false);
            if (changed && first_change == 0) first_change = controller.percent();
        }
        if (c.most_frames_at_100 == 0) {
            EXPECT_EQ(controller.percent(), 100) << c.name;
        } else {
            EXPECT_LE(frames_at_100, c.most_frames_at_100) << c.name;
            EXPECT_LT(controller.percent(), 100) << c.name;
        }
        if (c.first_change_at_most != 0) EXPECT_LE(first_change, c.first_change_at_most) << c.name;
        if (c.most_late_frames >= 0) EXPECT_LE(late_frames, c.most_late_frames) << c.name;
    }
}

TEST(RenderScaleController, ThroughAStagesStartTheScaleOnlyGoesDown) {
    // A stage's start: its fades make the frames heavier for its first 100
    // (here growing from its first frame to its 20th, as more pieces fade),
    // then the stage's own, lighter pace; 60 ms for the very first frame.
    const auto start_of_stage = [](FrameCost cost) {
        return [=](double scale, int frame) {
            if (frame == 0) return 60000.0;
            const double weight = frame < 20 ? 1.0 + 0.5 * frame / 20 : frame < 100 ? 1.5 : 0.8;
            return cost(scale, frame) * weight;
        };
    };
    struct StartCase {
        const char* name;
        int start_percent;
        FrameCost cost;
        int most_late_frames;  // of the first 150, over the budget by more than 5 %
        int final_at_least;    // where it settles after the start, at least
    };
    const StartCase cases[] = {
        // Late until it has come down far enough for the heaviest fades,
        // and no step back up while they last.
        {"a fresh start on a slow machine", 100, stretched(5000, 16000, 1000), 24, 70},
        // Room left at the end of the fades is used once they are over, not before.
        {"a learnt scale with room after the fades", 50, stretched(4000, 14000, 1000), 0, 80},
    };
    for (const StartCase& c : cases) {
        RenderScaleController controller;
        controller.start_at(c.start_percent);
        controller.stage_starts();
        const FrameCost cost = start_of_stage(c.cost);
        int late_frames = 0;
        int rises = 0;
        for (int frame = 0; frame < 2000; ++frame) {
            const int before = controller.percent();
            const double time = cost(controller.scale(), frame);
            if (frame > 0 && frame < 150 && time > 15000 * 1.05) ++late_frames;
            controller.add_frame(static_cast<std::int64_t>(time), 15000, false);
            if (frame < 150 && controller.percent() > before) ++rises;
        }
        EXPECT_EQ(rises, 0) << c.name;
        EXPECT_LE(late_frames, c.most_late_frames) << c.name;
        EXPECT_GE(controller.percent(), c.final_at_least) << c.name;
    }
}

TEST(RenderScaleController, AHalfScaleStretchedCheaperThanTheOthersDoesNotSwingTheScale) {
    // A picture of exactly half the window a side is doubled pixel for
    // pixel, without the filtered stretch the other scales pay: 50 % is
    // cheaper than a fit over the scales foresees.
    const auto doubled_at_half = [](double fixed, double area, double stretch) {
        return [=](double scale, int) {
            return fixed + area * scale * scale + (scale < 1.0 && std::abs(scale - 0.5) > 1e-6 ? stretch : 0.0);
        };
    };
    struct HalfCase {
        const char* name;
        FrameCost cost;
        int expected_percent;
    };
    const HalfCase cases[] = {
        // 1280 × 720: only half fits; the next step, stretched, is far slower.
        {"only half fits", doubled_at_half(3000, 30000, 5000), 50},
        // 640 × 480: half has much room; the next step, stretched, is just on time (15.6 ms).
        {"half has room and the next step is just on time", doubled_at_half(6000, 12000, 6000), 55},
        // A cheap stretch: a step below the whole picture is on time.
        {"with a cheap stretch the largest scale on time", doubled_at_half(2000, 14000, 500), 95},
    };
    for (const HalfCase& c : cases) {
        const RunResult result = run(c.cost, 15000, 20000, false);
        EXPECT_EQ(result.final_percent, c.expected_percent) << c.name;
        EXPECT_EQ(result.changes_in_second_half, 0) << c.name << ": settled, it stays";
        EXPECT_LE(result.changes, 6) << c.name;
    }
}

TEST(RenderScaleController, AScaleLearntBeforeIsStartedFromAndStillFollowsTheMachine) {
    struct LearntCase {
        const char* name;
        int start_percent;
        FrameCost cost;
        int frames_judged_at_start;  // frames drawn at the start scale before any change, at least
        int expected_percent;
    };
    const LearntCase cases[] = {
        // The machine is as it was: the stage starts where it settled, and stays.
        {"as slow as before", 50, stretched(9000, 20000, 1000), 400, 50},
        // A faster machine (or an idle one) comes up to the whole picture, step by step.
        {"faster than before", 50, fill_bound(2000, 6000), 29, 100},
        {"a percent not offered is ignored", 33, fill_bound(2000, 6000), 400, 100},
    };
    for (const LearntCase& c : cases) {
        RenderScaleController controller;
        controller.start_at(c.start_percent);
        controller.stage_starts();
        const int start = controller.percent();
        int frames_at_start = 0;
        bool changed = false;
        for (int frame = 0; frame < 4000; ++frame) {
            changed = changed || controller.percent() != start;
            if (!changed) ++frames_at_start;
            controller.add_frame(static_cast<std::int64_t>(c.cost(controller.scale(), frame)), 15000, false);
        }
        EXPECT_GE(frames_at_start, std::min(c.frames_judged_at_start, 400)) << c.name;
        EXPECT_EQ(controller.percent(), c.expected_percent) << c.name;
    }
}

TEST(LearnedRenderScale, ReadsOnlyAScaleTheControllerOffersWithAWindowSize) {
    const auto learned = LearnedRenderScale::read("55@1280x720");
    ASSERT_TRUE(learned);
    EXPECT_EQ(learned->percent, 55);
    EXPECT_TRUE(learned->learnt_at(1280, 720));
    EXPECT_FALSE(learned->learnt_at(640, 480));
    EXPECT_EQ(learned->text(), "55@1280x720");
    for (const char* damaged : {"", "none", "50", "33@640x480", "45@640x480", "105@640x480", "-50@640x480",
                                "50@640x", "50@0x480", "50@640x480x", "50 @640x480", "50@640x480 ",
                                "999999999@640x480", "50@640X480"}) {
        EXPECT_FALSE(LearnedRenderScale::read(damaged)) << damaged;
    }
}

}  // namespace
