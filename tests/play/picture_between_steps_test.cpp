// Pictures between two steps: headings blend the short way round, the
// picture stands between the two states, and everything moved for a picture
// goes back exactly where the rules had it.

#include <gtest/gtest.h>

#include <cmath>

#include "play/Camera.h"
#include "play/Enemy.h"
#include "play/PictureBetweenSteps.h"
#include "play/Player.h"
#include "support/GamePlayFixture.h"

namespace {

using pinwheel::ActiveObject;
using pinwheel::blend_angle;
using pinwheel::PictureBetweenSteps;

TEST(PictureBetweenSteps, HeadingsBlendTheShortWayRound) {
    struct Case {
        float from, to, blend, expected;
    };
    const Case cases[] = {
        {0.0f, 90.0f, 0.5f, 45.0f},
        {350.0f, 10.0f, 0.5f, 0.0f},  // across north, not back round through south
        {10.0f, 350.0f, 0.25f, 5.0f},
        {-170.0f, 170.0f, 0.5f, 180.0f},
        {30.0f, 30.0f, 0.3f, 30.0f},
        {0.0f, 90.0f, 1.0f, 90.0f},
    };
    for (const Case& c : cases) {
        const float blended = blend_angle(c.from, c.to, c.blend);
        // The same direction, whichever turn of the circle it is written in.
        EXPECT_NEAR(std::remainder(blended - c.expected, 360.0f), 0.0f, 1e-3f)
            << c.from << " to " << c.to << " at " << c.blend << " gave " << blended;
    }
}

class PictureBetweenStepsOfAStage : public GamePlayFixture {
public:
    pinwheel::Enemy* enemy() {
        for (ActiveObject* object : active_objects_) {
            if (auto* found = dynamic_cast<pinwheel::Enemy*>(object)) return found;
        }
        return nullptr;
    }
    // Where each thing stands, to compare before and after a picture.
    std::vector<vector3> places() {
        std::vector<vector3> all{play_->player_->position_, play_->camera_->position_, play_->camera_->look_at_,
                                 play_->camera_->up_, enemy()->position_};
        return all;
    }
};

TEST_F(PictureBetweenStepsOfAStage, APictureStandsBetweenTheTwoStatesAndLeavesTheRulesUntouched) {
    load("player 50 0 50\nenemy 60 0 60 0\n");
    step(60);  // past the opening fade, the enemy under way
    input_.up_ = 1;
    step(5);
    PictureBetweenSteps between;
    between.before_step(*play_, active_objects_);
    const vector3 player_before = play_->player_->position_;
    const vector3 eye_before = play_->camera_->position_;
    const vector3 enemy_before = enemy()->position_;
    const float brightness_before = play_->brightness_;
    step();
    const std::vector<vector3> after_step = places();
    const float brightness_after = play_->brightness_;
    ASSERT_NE(player_before, after_step[0]);

    for (float blend : {0.0f, 0.25f, 0.5f, 0.9f}) {
        between.show(*play_, active_objects_, blend);
        const vector3 player = play_->player_->position_;
        const vector3 eye = play_->camera_->position_;
        const vector3 expected_player = player_before + (after_step[0] - player_before) * blend;
        const vector3 expected_eye = eye_before + (after_step[1] - eye_before) * blend;
        const vector3 expected_enemy = enemy_before + (after_step[4] - enemy_before) * blend;
        EXPECT_NEAR((player - expected_player).length(), 0.0f, 1e-4f) << "blend " << blend;
        EXPECT_NEAR((eye - expected_eye).length(), 0.0f, 1e-4f) << "blend " << blend;
        EXPECT_NEAR((enemy()->position_ - expected_enemy).length(), 0.0f, 1e-4f) << "blend " << blend;
        EXPECT_NEAR(play_->brightness_, brightness_before + (brightness_after - brightness_before) * blend, 1e-5f);
        between.restore(*play_, active_objects_);
        EXPECT_EQ(places(), after_step) << "blend " << blend;
        EXPECT_EQ(play_->brightness_, brightness_after);
    }
}

TEST_F(PictureBetweenStepsOfAStage, AJumpIsShownAtOnceRatherThanSweptAcross) {
    load("player 50 0 50\nenemy 60 0 60 0\n");
    step(60);
    PictureBetweenSteps between;
    between.before_step(*play_, active_objects_);
    step();
    // As a restart puts the player back at the start.
    play_->player_->position_ = vector3(300.0f, 0.0f, 300.0f);
    between.show(*play_, active_objects_, 0.5f);
    EXPECT_EQ(play_->player_->position_, vector3(300.0f, 0.0f, 300.0f));
    between.restore(*play_, active_objects_);
    EXPECT_EQ(play_->player_->position_, vector3(300.0f, 0.0f, 300.0f));
}

}  // namespace
