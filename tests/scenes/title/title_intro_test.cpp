/*
 * Exercises the title intro's state machine. `update(press, music_seconds)` moves the intro from
 * `first_logo` (state 0) through state 1 and `zooming` (state 2) to `swaying`, and returns true
 * only for a press made while swaying. The tests read its `state_`, `zoom_`, `flash_` and `cut_`
 * fields directly. `intro_between` blends two successive frames into the picture drawn between
 * them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "scenes/title/TitleIntro.h"

using pinwheel::TitleIntro;

// The first press, at music time 0, jumps straight to the sway with a 0.99 flash but does not
// leave. The following frames keep swaying while the flash fades to exactly 0, and only a second
// press returns true.
TEST(TitleIntro, APressRightAfterTheStartSkipsToTheSwayAndASecondOneLeaves) {
    TitleIntro intro;
    EXPECT_FALSE(intro.update(true, 0.0f));
    EXPECT_EQ(intro.state_, TitleIntro::swaying);
    EXPECT_FLOAT_EQ(intro.flash_, 0.99f);
    // 1000 frames of 0.015 s carry the music to about 15 s, past the 9.5 s change, so this also
    // checks that the music no longer drives the state once swaying.
    for (int frame = 0; frame < 1000; ++frame) {
        EXPECT_FALSE(intro.update(false, frame * 0.015f));
        ASSERT_GE(intro.zoom_, -1.1f) << frame;
        // The 1e-6 allowance admits a sway that sits a float step above -1.
        ASSERT_LE(intro.zoom_, -1.0f + 1e-6f) << frame;
        ASSERT_EQ(intro.state_, TitleIntro::swaying);  // the music no longer moves it
    }
    EXPECT_EQ(intro.flash_, 0.0f);
    EXPECT_TRUE(intro.update(true, 20.0f));
}

TEST(TitleIntro, StagesFollowTheMusicTime) {
    const struct {
        float seconds;
        int state;
    } cases[] = {{0.0f, 0}, {9.49f, 0}, {9.5f, 1}, {18.99f, 1}, {19.0f, 2}, {60.0f, 2}};
    for (const auto& c : cases) {
        TitleIntro intro;
        // Clearing the flash means any flash seen afterwards was set by this one update's move.
        intro.flash_ = 0.0f;
        // A single update jumps directly to the stage for that time, so 19 s goes from the start
        // to state 2 at once.
        intro.update(false, c.seconds);
        EXPECT_EQ(intro.state_, c.state) << c.seconds;
        // Every move forward flashes.
        EXPECT_FLOAT_EQ(intro.flash_, c.state > 0 ? 0.99f : 0.0f) << c.seconds;
    }
}

// With the music stuck at 3 s, 2000 frames change nothing: the first logo and its 2.0 zoom are
// held by the music time, not by a frame count.
TEST(TitleIntro, MusicThatStopsShortLeavesTheFirstLogo) {
    TitleIntro intro;
    for (int frame = 0; frame < 2000; ++frame) intro.update(false, 3.0f);
    EXPECT_EQ(intro.state_, TitleIntro::first_logo);
    EXPECT_EQ(intro.zoom_, 2.0f);
}

TEST(TitleIntro, ThePictureZoomsThroughZeroToUpsideDownAndThenSways) {
    TitleIntro intro;
    intro.update(false, 19.0f);
    ASSERT_EQ(intro.state_, TitleIntro::zooming);
    // Counting starts at 1 because the update above already made the first zooming frame.
    int frames_to_zero = 1;
    while (intro.zoom_ > 0.0f && frames_to_zero < 5000) {
        intro.update(false, 19.0f);
        ++frames_to_zero;
    }
    EXPECT_NEAR(frames_to_zero, 1000, 2);
    int frames_to_end = 0;
    // The exact compare expects the zoom to land on -1.0 at the end. The 5000 cap stops the loop
    // if it never does.
    while (intro.zoom_ != -1.0f && frames_to_end < 5000) {
        intro.update(false, 19.0f);
        ++frames_to_end;
    }
    EXPECT_NEAR(frames_to_end, 250, 2);
    while (intro.flash_ > 0.0f) intro.update(false, 19.0f);
    // One more frame after the flash has faded, so a flash made by entering the sway would still
    // show.
    intro.update(false, 19.0f);
    EXPECT_EQ(intro.state_, TitleIntro::swaying);
    EXPECT_EQ(intro.flash_, 0.0f);  // reaching the end of the zoom does not flash
    // The sway starts at cos(0) × 0.05 - 1.05, a float hair above -1.
    EXPECT_GE(intro.zoom_, -1.1f);
    EXPECT_LE(intro.zoom_, -1.0f + 1e-6f);
}

// Pictures drawn between two frames: the zoom and the flash on the line
// between the two, in order as the moment moves on, and exactly either frame's
// at the ends; a cut under the flash shows at once.
TEST(TitleIntro, APictureBetweenFramesLiesBetweenTheTwoUnlessTheFrameCut) {
    // 600 frames at 19 s leave the zoom well short of the roughly 1000 frames it takes to reach
    // zero.
    const auto zooming = [] {
        TitleIntro intro;
        for (int frame = 0; frame < 600; ++frame) intro.update(false, 19.0f);
        return intro;
    };
    const auto swaying = [] {
        TitleIntro intro;
        // A press, then 40 frames, so the 0.99 flash is partly faded but not yet gone.
        intro.update(true, 0.0f);
        for (int frame = 0; frame < 40; ++frame) intro.update(false, 1.0f);
        return intro;
    };
    const struct {
        const char* moment;
        TitleIntro before;
        bool press;
        float music_seconds;
        bool cut;
    } cases[] = {
        {"the zoom going on", zooming(), false, 19.0f, false},
        {"the sway with its flash fading", swaying(), false, 1.0f, false},
        {"the first logo's flash fading", TitleIntro{}, false, 0.0f, false},
        {"a press skipping the zoom", zooming(), true, 19.0f, true},
        {"the music reaching the second logo", TitleIntro{}, false, 9.5f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.moment);
        // A copy, so `before` stays the frame before while `after` becomes the next one.
        TitleIntro after = c.before;
        after.update(c.press, c.music_seconds);
        ASSERT_EQ(after.cut_, c.cut);
        float last_zoom = c.before.zoom_;
        float last_flash = c.before.flash_;
        for (float blend : {0.0f, 0.1f, 0.5f, 0.9f, 1.0f}) {
            const TitleIntro shown = pinwheel::intro_between(c.before, after, blend);
            EXPECT_EQ(shown.state_, after.state_);
            // On a cut, or at blend 1, the picture is exactly the new frame. Otherwise it lies on
            // the straight line between the two frames, within 1e-6.
            if (c.cut || blend == 1.0f) {
                EXPECT_EQ(shown.zoom_, after.zoom_) << blend;
                EXPECT_EQ(shown.flash_, after.flash_) << blend;
                continue;
            }
            if (blend == 0.0f) {
                EXPECT_EQ(shown.zoom_, c.before.zoom_);
                EXPECT_EQ(shown.flash_, c.before.flash_);
            }
            EXPECT_NEAR(shown.zoom_, c.before.zoom_ + (after.zoom_ - c.before.zoom_) * blend, 1e-6f) << blend;
            EXPECT_NEAR(shown.flash_, c.before.flash_ + (after.flash_ - c.before.flash_) * blend, 1e-6f) << blend;
            // Each a step further from the state before than the last.
            EXPECT_LE(std::abs(shown.zoom_ - c.before.zoom_), std::abs(after.zoom_ - c.before.zoom_) + 1e-7f);
            // Distance from the old frame must not shrink as the blend grows from 0 through 0.1,
            // 0.5 and 0.9.
            EXPECT_GE(std::abs(shown.zoom_ - c.before.zoom_), std::abs(last_zoom - c.before.zoom_)) << blend;
            EXPECT_GE(std::abs(shown.flash_ - c.before.flash_), std::abs(last_flash - c.before.flash_)) << blend;
            last_zoom = shown.zoom_;
            last_flash = shown.flash_;
        }
    }
}
