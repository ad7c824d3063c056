#include <gtest/gtest.h>

#include "scenes/title/TitleIntro.h"

using pinwheel::TitleIntro;

TEST(TitleIntro, APressRightAfterTheStartSkipsToTheSwayAndASecondOneLeaves) {
    TitleIntro intro;
    EXPECT_FALSE(intro.update(true, 0.0f));
    EXPECT_EQ(intro.state_, TitleIntro::swaying);
    EXPECT_FLOAT_EQ(intro.flash_, 0.99f);
    for (int frame = 0; frame < 1000; ++frame) {
        EXPECT_FALSE(intro.update(false, frame * 0.015f));
        ASSERT_GE(intro.zoom_, -1.1f) << frame;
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
        intro.flash_ = 0.0f;
        intro.update(false, c.seconds);
        EXPECT_EQ(intro.state_, c.state) << c.seconds;
        // Every move forward flashes.
        EXPECT_FLOAT_EQ(intro.flash_, c.state > 0 ? 0.99f : 0.0f) << c.seconds;
    }
}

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
    int frames_to_zero = 1;
    while (intro.zoom_ > 0.0f && frames_to_zero < 5000) {
        intro.update(false, 19.0f);
        ++frames_to_zero;
    }
    EXPECT_NEAR(frames_to_zero, 1000, 2);
    int frames_to_end = 0;
    while (intro.zoom_ != -1.0f && frames_to_end < 5000) {
        intro.update(false, 19.0f);
        ++frames_to_end;
    }
    EXPECT_NEAR(frames_to_end, 250, 2);
    while (intro.flash_ > 0.0f) intro.update(false, 19.0f);
    intro.update(false, 19.0f);
    EXPECT_EQ(intro.state_, TitleIntro::swaying);
    EXPECT_EQ(intro.flash_, 0.0f);  // reaching the end of the zoom does not flash
    // The sway starts at cos(0) × 0.05 - 1.05, a float hair above -1.
    EXPECT_GE(intro.zoom_, -1.1f);
    EXPECT_LE(intro.zoom_, -1.0f + 1e-6f);
}
