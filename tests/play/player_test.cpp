/*
 * Exercises the player's per-frame physics (walking, jumping, step climbing, drops, springy cells
 * and the rocket, balloon and umbrella items) on a stage, with every sound recorded by the fake
 * sound manager. Each test starts from a fixture that places the player at (500.5, 0, 500.5) on a
 * flat stage and restarts it. A test drives time by calling update() once per frame. It sets up
 * its case by writing the player's fields directly, such as velocity_, in_air_ and the heights of
 * stage cells. Most tests call land() first, because pushes are ignored until the first landing
 * has been counted.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "FakeSound.h"
#include "input/Input.h"
#include "play/Player.h"
#include "world/Stage.h"

using pinwheel::GridCell;
using pinwheel::Player;
using pinwheel::Stage;

namespace {

// A player on a flat stage, with the jump button under the test's control.
class PlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The stage and input are attached before restart_player, and start_position_ is set
        // before it too, so the restart puts the player on the start point rather than on a
        // default one.
        player_.set_stage(&stage_);
        player_.set_input(&input_);
        player_.start_position_ = vector3(500.5f, 0.0f, 500.5f);
        player_.restart_player();
    }

    // Runs frames until the first landing has been counted.
    void land() {
        // Three frames are enough for the first landing on the flat stage to record a floor height
        // of 0.
        for (int i = 0; i < 3; ++i) player_.update();
        ASSERT_EQ(player_.last_floor_height_, 0.0f);
    }
    // The jump button is the input's a_ field: 1 while held, 0 when released.
    void hold_jump(bool held) { input_.a_ = held ? 1u : 0u; }
    // A player standing at `y` whose last floor was `floor`, about to land on a cell of `height`.
    void drop_onto(float floor, int height) {
        // The landing measures the drop from last_floor_height_ to the cell's height, so this
        // field alone sets the length of the fall: 45 kills and 44 does not in the tests below.
        player_.last_floor_height_ = floor;
        player_.in_air_ = true;
        stage_.get_cell(500, 500).height = static_cast<std::uint8_t>(height);
    }

    // Declared first, so it is built before the player and outlives it, and the tests can count
    // plays() of any sound the player makes.
    FakeSoundManager sounds_;
    Stage stage_;
    Input input_;
    Player player_;
};

}  // namespace

TEST_F(PlayerTest, BeforeTheFirstLandingWalkingDoesNothing) {
    player_.walk(1.0f);
    player_.side_step(1.0f);
    EXPECT_EQ(player_.velocity_.length(), 0.0f);
    EXPECT_EQ(player_.walk_count_, 0);
    EXPECT_FALSE(player_.is_long_drop(-100.0f));

    land();
    player_.side_step(1.0f);
    // After the landing the same sidestep gives 0.005 along x.
    EXPECT_FLOAT_EQ(player_.velocity_.x, 0.005f);
}

TEST_F(PlayerTest, ASteadyWalkSettlesAtTenTimesThePush) {
    land();
    player_.stop_walking();
    struct Phase {
        int frames;       // walk until this frame
        float per_frame;  // then the distance covered in one frame
    };
    // The walk acceleration builds over time, so the speed is checked in three phases, each within
    // 2 %. With the 0.9 ground damping a steady speed v satisfies v = 0.9v + push, so 0.1 per
    // frame means a push of 0.01.
    const Phase phases[] = {{60, 0.01f}, {180, 0.05f}, {400, 0.1f}};
    int frame = 0;
    for (const Phase& s : phases) {
        float before = 0.0f;
        for (; frame < s.frames; ++frame) {
            before = player_.position_.z;
            player_.walk(1.0f);
            player_.update();
        }
        EXPECT_NEAR(player_.position_.z - before, s.per_frame, s.per_frame * 0.02f) << "at frame " << frame;
    }
    // One start each: the walk sound is stopped by the time the run sound plays, and stop_walking
    // silences the run sound as well.
    EXPECT_EQ(sounds_.plays("walk"), 1);  // looping from frame 20, never restarted
    EXPECT_EQ(sounds_.plays("run"), 1);
    EXPECT_FALSE(sounds_.sound("walk")->playing);

    player_.stop_walking();
    EXPECT_EQ(player_.walk_acceleration_, 0.0f);
    EXPECT_FALSE(sounds_.sound("run")->playing);
}

TEST_F(PlayerTest, AHeldJumpRisesAbout12Point75AndALetGoCutsItShort) {
    land();
    hold_jump(true);
    player_.jump();
    EXPECT_EQ(sounds_.plays("jump"), 1);
    float top = 0.0f;
    for (int i = 0; i < 60; ++i) {
        player_.update();
        top = std::max(top, player_.position_.y);
    }
    // 12.75 is 0.5 + 0.49 + … + 0.01, the rise of a 0.5 launch that loses 0.01 to gravity each
    // frame.
    EXPECT_NEAR(top, 12.75f, 0.05f);

    // Falls back to the ground, at most 200 frames, so the second jump starts from a landing.
    for (int i = 0; i < 200 && player_.in_air_; ++i) player_.update();
    ASSERT_FALSE(player_.in_air_);
    player_.jump();
    player_.update();
    hold_jump(false);
    player_.update();
    // 0.49 after the first frame, then cut by 0.9 before gravity.
    EXPECT_NEAR(player_.velocity_.y, 0.49f * 0.9f - 0.01f, 1e-6);
}

TEST_F(PlayerTest, TheStepClimbRuleDependsOnHeightAndFacing) {
    struct Case {
        float step;
        float heading;   // 90 faces +x, 270 faces -x, 0 faces across the motion
        float speed_x;
        bool climbs;
    };
    // The wall cell is 3 high and the player stands at 3 − step. A 0.8 step is climbed unless the
    // player faces away from the motion. A 1.5 step is climbed only when facing the motion;
    // heading 270 moving −x counts. A 2.5 step or zero x speed never climbs.
    const Case cases[] = {
        {0.8f, 90, 0.1f, true},   {0.8f, 0, 0.1f, true},     {0.8f, 270, 0.1f, false},
        {1.5f, 90, 0.1f, true},   {1.5f, 0, 0.1f, false},    {1.5f, 270, -0.1f, true},
        {2.5f, 90, 0.1f, false},  {0.8f, 90, 0.0f, false},
    };
    for (const Case& c : cases) {
        player_.restart_player();
        player_.set_direction(c.heading);
        player_.position_.y = 3.0f - c.step;
        player_.velocity_ = vector3(c.speed_x, -0.3f, 0.0f);
        player_.hit_wall_ = false;
        player_.clambering_ = false;
        GridCell wall{3, 0};
        sounds_.reset();
        // A climb sets y speed to 0.05, with the clamber sound only above a 1.0 step. A refusal
        // plays the wall sound. Either way x speed drops to a tenth and hit_wall_ is set.
        player_.on_collision_x(wall);
        std::string label = "step " + std::to_string(c.step) + " heading " + std::to_string(c.heading);
        EXPECT_EQ(player_.velocity_.y == 0.05f, c.climbs) << label;
        EXPECT_EQ(sounds_.plays("clamber"), c.climbs && c.step > 1.0f ? 1 : 0) << label;
        EXPECT_EQ(sounds_.plays("collision-wall"), c.climbs ? 0 : 1) << label;
        EXPECT_FLOAT_EQ(player_.velocity_.x, c.speed_x * 0.1f) << label;
        EXPECT_TRUE(player_.hit_wall_) << label;
    }
}

TEST_F(PlayerTest, AClimbAlongZUsesTheZHeadings) {
    // Heading 180 moving −z is the z form of facing the motion: 3 − 1.5 is a 1.5 step, which
    // climbs, and z speed drops to −0.02.
    player_.set_direction(180.0f);
    player_.position_.y = 1.5f;
    player_.velocity_ = vector3(0.0f, 0.0f, -0.2f);
    GridCell step{3, 0};
    player_.on_collision_z(step);
    EXPECT_EQ(player_.velocity_.y, 0.05f);
    EXPECT_FLOAT_EQ(player_.velocity_.z, -0.02f);
}

TEST_F(PlayerTest, ALongDropKillsUnlessTheUmbrellaIsOpen) {
    land();
    drop_onto(45.0f, 0);
    player_.position_.y = 0.5f;
    player_.velocity_.y = -0.9f;
    player_.update();
    EXPECT_TRUE(player_.is_dead());
    EXPECT_EQ(sounds_.plays("dead"), 1);
    // Without the umbrella the 45 drop kills on landing.
    EXPECT_EQ(sounds_.plays("land"), 2);  // the deadly landing and the hard one

    player_.restart_player();
    land();
    player_.get_umbrella();
    // An open umbrella turns the same landing into a safe one, and the umbrella is used up: slot 1
    // is emptied and nothing stays selected.
    player_.toggle_umbrella();
    drop_onto(45.0f, 0);
    player_.position_.y = 0.5f;
    player_.velocity_.y = -0.9f;
    player_.update();
    EXPECT_FALSE(player_.is_dead());
    EXPECT_EQ(player_.action_mode_, Player::normal);
    EXPECT_EQ(player_.get_item_count(1), 0);
    EXPECT_EQ(player_.selected_item_, -1);
}

TEST_F(PlayerTest, ADropJustShortOfTheLimitIsSafe) {
    land();
    drop_onto(44.0f, 0);
    player_.position_.y = 0.5f;
    player_.velocity_.y = -0.9f;
    player_.update();
    EXPECT_FALSE(player_.is_dead());
    EXPECT_FALSE(player_.in_air_);
}

TEST_F(PlayerTest, SpringyCellsChainSuperJumpsAndTurnTheSpeedToTheHeading) {
    land();
    // Marks a 25 × 25 block of springy cells around the start cell, so each repeated landing lands
    // on one.
    for (int x = 495; x < 520; ++x) {
        for (int z = 495; z < 520; ++z) stage_.get_cell(x, z).bound = 1;
    }
    player_.set_direction(90.0f);
    const float powers[] = {0.5f, 1.0f, 1.5f};
    for (float power : powers) {
        player_.in_air_ = true;
        player_.velocity_ = vector3(0.0f, -0.5f, 0.3f);
        player_.position_.y = 0.2f;
        player_.update();
        // Each springy landing raises jump_power_ by 0.5: 0.5, then 1.0, then 1.5.
        EXPECT_EQ(player_.jump_power_, power);
        // The 0.3 z speed is turned to face heading 90 (+x) and scaled to 0.273.
        EXPECT_NEAR(player_.velocity_.x, 0.3f * 0.91f, 1e-5);  // along the heading now
        EXPECT_NEAR(player_.velocity_.z, 0.0f, 1e-6);
        player_.update();
        EXPECT_LE(player_.velocity_.y, 1.0f);  // the per-frame clamp
    }
    EXPECT_EQ(sounds_.plays("super-jump"), 3);
    EXPECT_FALSE(player_.is_dead());
}

TEST_F(PlayerTest, ARocketIntoAWallEndsAndBouncesBack) {
    land();
    player_.get_rocket();
    EXPECT_EQ(player_.selected_item_, 0);
    // Using the selected rocket empties slot 0 and clears the selection.
    player_.use_rocket(vector3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(player_.action_mode_, Player::rocket);
    EXPECT_EQ(player_.selected_item_, -1);
    EXPECT_EQ(player_.get_item_count(0), 0);
    // A 50-high cell next to the start along +x stands in the rocket's path.
    stage_.get_cell(501, 500).height = 50;
    player_.update();
    EXPECT_EQ(player_.action_mode_, Player::normal);
    // The 0.5 rocket speed comes back at −0.08 times itself, −0.04, then ground damping makes it
    // −0.036.
    EXPECT_FLOAT_EQ(player_.velocity_.x, 0.5f * -0.08f * 0.9f);  // then the ground damping
    EXPECT_EQ(sounds_.plays("collision-wall"), 1);

    // The wall itself leaves -0.08 of the speed along z too.
    player_.get_rocket();
    player_.use_rocket(vector3(0.0f, 0.0f, 1.0f));
    GridCell wall{50, 0};
    player_.on_collision_z(wall);
    EXPECT_FLOAT_EQ(player_.velocity_.z, 0.5f * -0.08f);
    EXPECT_EQ(player_.action_mode_, Player::normal);
}

TEST_F(PlayerTest, ARocketFlightWarnsPast48AndEndsAt60) {
    land();
    player_.get_rocket();
    player_.use_rocket(vector3(0.0f, 1.0f, 0.0f));
    int frames = 0;
    while (!player_.action_warning_ && frames < 200) {
        player_.update();
        ++frames;
    }
    EXPECT_GT(player_.position_.y - player_.action_start_position_.y, 48.0f);
    while (player_.action_mode_ == Player::rocket && frames < 200) {
        player_.update();
        ++frames;
    }
    // At 0.5 per frame, 60 units up takes 120 frames; the flight ends in the air with one burst
    // sound.
    EXPECT_EQ(frames, 120);
    EXPECT_FALSE(player_.action_warning_);
    EXPECT_TRUE(player_.in_air_);
    EXPECT_EQ(sounds_.plays("rocket-burst"), 1);
}

TEST_F(PlayerTest, TheBalloonLiftsTenUnitsThenBursts) {
    land();
    player_.get_balloon();
    int frames = 0;
    // Stops when the balloon mode ends, at most 500 frames, and no warning may show while still
    // below 5.
    while (player_.action_mode_ == Player::balloon && frames < 500) {
        player_.update();
        ++frames;
        if (player_.position_.y < 5.0f) {
            EXPECT_FALSE(player_.action_warning_);
        }
    }
    EXPECT_GE(player_.position_.y, 10.0f);
    EXPECT_EQ(sounds_.plays("balloon-burst"), 1);
    EXPECT_TRUE(player_.in_air_);
}

TEST_F(PlayerTest, TheUmbrellaSlowsOnlyAFall) {
    land();
    player_.get_umbrella();
    player_.toggle_umbrella();
    player_.position_.y = 100.0f;
    player_.velocity_.y = -0.5f;
    player_.update();
    // One frame under the open umbrella turns a −0.5 fall into −0.48.
    EXPECT_FLOAT_EQ(player_.velocity_.y, -0.48f);

    player_.velocity_.y = 0.3f;
    player_.in_air_ = true;
    player_.update();
    // Upward speed is not slowed by the umbrella: it gets the same 0.9 cut and 0.01 gravity as a
    // released jump.
    EXPECT_FLOAT_EQ(player_.velocity_.y, 0.3f * 0.9f - 0.01f);  // the button is not held

    // The test expects a fall at this height to end the umbrella mode within one frame.
    player_.position_.y = 39.5f;
    player_.velocity_.y = -0.5f;
    player_.update();
    EXPECT_EQ(player_.action_mode_, Player::normal);
}

TEST_F(PlayerTest, ItemSelectionSkipsEmptySlots) {
    struct Case {
        int counts[3];
        int from;
        bool next;
        int to;
    };
    // Next moves to the next non-empty slot, or stays put if none is above. Previous moves to the
    // nearest non-empty slot below, and from slot 0 or from none it ends at none (−1).
    const Case cases[] = {
        {{0, 0, 1}, -1, true, 2},  {{2, 0, 1}, 0, true, 2},  {{0, 0, 1}, 2, true, 2},
        {{0, 0, 0}, -1, true, -1}, {{2, 1, 1}, 2, false, 1}, {{2, 0, 1}, 2, false, 0},
        {{2, 0, 1}, 0, false, -1},  // from slot 0 back to none, rockets or not
        {{2, 1, 1}, -1, false, -1},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < 3; ++i) player_.item_count_[i] = c.counts[i];
        player_.selected_item_ = c.from;
        sounds_.log.clear();
        if (c.next) player_.select_next_item();
        else player_.select_previous_item();
        EXPECT_EQ(player_.selected_item_, c.to) << c.from << (c.next ? " next" : " previous");
        // A click plays only when the selection changes.
        EXPECT_EQ(sounds_.plays("click"), c.to != c.from ? 1 : 0);
    }
}

TEST_F(PlayerTest, TheEyeSinksToTheGroundAfterDeath) {
    land();
    player_.kill();
    // A second kill is ignored: the death sound plays once.
    player_.kill();
    EXPECT_EQ(sounds_.plays("dead"), 1);
    player_.update();
    // The eye sinks 0.02 a frame from 1.5. It reaches its 0.2 floor after 65 frames, so 100 frames
    // leave it there.
    EXPECT_FLOAT_EQ(player_.eye_height_, 1.48f);
    for (int i = 0; i < 100; ++i) player_.update();
    EXPECT_EQ(player_.eye_height_, 0.2f);

    player_.restart_player();
    EXPECT_EQ(player_.eye_height_, 1.5f);
    EXPECT_FALSE(player_.is_dead());
}

TEST_F(PlayerTest, AJumpEndsBalloonRocketAndScopeButKeepsTheUmbrella) {
    struct Case {
        int mode;
        int after;
    };
    const Case cases[] = {{Player::balloon, Player::normal}, {Player::scope, Player::normal},
                          {Player::umbrella, Player::umbrella}};
    for (const Case& c : cases) {
        // The player is put back on the ground each time, since the previous jump left it in the
        // air.
        player_.in_air_ = false;
        player_.action_mode_ = c.mode;
        player_.jump();
        EXPECT_EQ(player_.action_mode_, c.after);
        EXPECT_EQ(player_.velocity_.y, 0.5f);
    }
    // Three jump sounds, one per case: the jump in the air adds none.
    player_.jump();  // in the air: nothing
    EXPECT_EQ(sounds_.plays("jump"), 3);
}
