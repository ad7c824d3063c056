/*
 * Exercises the enemy's wander, chase and stunned states on a Stage whose raised cell heights act
 * as walls, and the per-frame motion of collectable items. The fixture puts the enemy at 500.5, 0,
 * 500.5 and gives it a bare target object whose position each case sets; each update() is one
 * frame. Growls are counted by name in a FakeSoundManager. The item tests restart each item from a
 * start position and check height, heading and collision box after a run of updates.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "FakeSound.h"
#include "play/Balloon.h"
#include "play/Enemy.h"
#include "play/Goal.h"
#include "play/Medal.h"
#include "play/Poison.h"
#include "play/Rocket.h"
#include "play/Umbrella.h"
#include "world/Stage.h"

using pinwheel::ActiveObject;
using pinwheel::Enemy;
using pinwheel::Stage;

namespace {

// Serves only as a position for the enemy to notice and chase.
struct Target : ActiveObject {
    void update() override {}
};

class EnemyTest : public ::testing::Test {
protected:
    void SetUp() override {
        enemy_.set_stage(&stage_);
        enemy_.set_target(&target_);
        enemy_.start_position_ = vector3(500.5f, 0.0f, 500.5f);
        enemy_.restart();
        // restart() keeps these, so the cases of one test start them afresh.
        enemy_.velocity_ = vector3();
        enemy_.state_ = Enemy::wander;
        enemy_.frame_count_ = 0;
        // The origin is about 707 units from the enemy, outside both the noticing and the losing
        // range.
        target_.position_ = vector3(0.0f, 0.0f, 0.0f);  // far away
    }
    // Places the target relative to the enemy.
    void target_at(float dx, float dy, float dz) { target_.position_ = enemy_.position_ + vector3(dx, dy, dz); }

    FakeSoundManager sounds_;
    Stage stage_;
    Target target_;
    Enemy enemy_;
};

}  // namespace

// Restart undoes set_direction(123) and faces the enemy along +z, heading 0. A wall row at z 505
// stops it short, and it turns to heading 90, along +x.
TEST_F(EnemyTest, WandersAlongPlusZAfterARestartAndTurnsRightAtWalls) {
    enemy_.set_direction(123.0f);
    enemy_.restart();
    for (int x = 490; x <= 510; ++x) stage_.get_cell(x, 505).height = 10;
    for (int i = 0; i < 30; ++i) enemy_.update();
    EXPECT_GT(enemy_.position_.z, 500.6f);
    EXPECT_EQ(enemy_.direction_, 0.0f);

    for (int i = 0; i < 600 && enemy_.direction_ == 0.0f; ++i) enemy_.update();
    EXPECT_EQ(enemy_.direction_, 90.0f);
    EXPECT_LT(enemy_.position_.z, 505.0f);
    float x_before = enemy_.position_.x;
    for (int i = 0; i < 30; ++i) enemy_.update();
    EXPECT_GT(enemy_.position_.x, x_before);
    EXPECT_EQ(enemy_.state_, Enemy::wander);
}

// The heading is floored to a multiple of 90: 359.9 gives 270 and 89 gives 0, while 360 stays 360
// rather than wrapping to 0.
TEST_F(EnemyTest, WanderingSnapsTheHeadingDownToAQuarterTurn) {
    struct Case {
        float heading, snapped;
    };
    const Case cases[] = {{359.9f, 270.0f}, {360.0f, 360.0f}, {89.0f, 0.0f}, {180.5f, 180.0f}};
    for (const Case& c : cases) {
        enemy_.state_ = Enemy::wander;
        enemy_.set_direction(c.heading);
        enemy_.update();
        EXPECT_EQ(enemy_.direction_, c.snapped) << c.heading;
    }
}

// A wandering enemy notices a target under 15 away in three dimensions, for example sqrt(10² +
// 11²) ≈ 14.87. A chasing one looks only on the update after frame_count_ 9, and it gives up past
// 40 measured across the ground, ignoring height.
TEST_F(EnemyTest, NoticesWithinFifteenIn3DAndLosesBeyondFortyHorizontally) {
    struct Case {
        int state;
        int frame_count;  // before the update
        vector3 offset;
        int state_after;
    };
    const Case cases[] = {
        {Enemy::wander, 0, {0.0f, 10.0f, 11.0f}, Enemy::chase},    // 14.87 in 3-D
        {Enemy::wander, 0, {0.0f, 12.0f, 10.0f}, Enemy::wander},   // 15.6 in 3-D, 10 across
        {Enemy::chase, 9, {0.0f, 0.0f, 40.1f}, Enemy::wander},
        {Enemy::chase, 9, {0.0f, 30.0f, 39.9f}, Enemy::chase},     // 50 in 3-D but 39.9 across
        {Enemy::chase, 5, {0.0f, 0.0f, 80.0f}, Enemy::chase},      // only looks every 10 frames
    };
    for (const Case& c : cases) {
        SetUp();
        enemy_.state_ = c.state;
        enemy_.frame_count_ = c.frame_count;
        target_at(c.offset.x, c.offset.y, c.offset.z);
        float z_before = enemy_.position_.z;
        enemy_.update();
        EXPECT_EQ(enemy_.state_, c.state_after) << c.offset.y << "," << c.offset.z;
        EXPECT_GT(enemy_.position_.z, z_before) << "it still takes its step";
    }
}

// The push is 0.015 times front_. front_ is the unit direction when the target is 5 or 3 away but
// the raw offset at 0.5, giving 0.0075. Damping then keeps 0.8 of it, for example 0.012. Heading
// 90 is +x and 270 is -x.
TEST_F(EnemyTest, AChaseReAimsAtTheTargetAndCreepsTheLastUnit) {
    struct Case {
        vector3 offset;
        float push_x;  // velocity x gained in the frame, before the 0.8 damping
        float heading;
    };
    const Case cases[] = {
        {{5.0f, 0.0f, 0.0f}, 0.015f, 90.0f},
        {{0.5f, 0.0f, 0.0f}, 0.0075f, 90.0f},  // front_ left at length 0.5
        {{-3.0f, 0.0f, 0.0f}, -0.015f, 270.0f},
    };
    for (const Case& c : cases) {
        SetUp();
        enemy_.state_ = Enemy::chase;
        enemy_.frame_count_ = 9;
        target_at(c.offset.x, c.offset.y, c.offset.z);
        enemy_.update();
        EXPECT_EQ(enemy_.frame_count_, 0);
        EXPECT_NEAR(enemy_.direction_, c.heading, 1e-3);
        EXPECT_NEAR(enemy_.velocity_.x, c.push_x * 0.8f, 1e-6) << c.offset.x;
    }
}

// A wall column at x 502 blocks the chase toward +x; the hit zeroes velocity_.x and switches the
// enemy to stunned.
TEST_F(EnemyTest, AChaseIntoAWallStunsItForSixtyFrames) {
    for (int z = 490; z <= 510; ++z) stage_.get_cell(502, z).height = 10;
    enemy_.state_ = Enemy::chase;
    enemy_.frame_count_ = 9;
    target_at(10.0f, 0.0f, 0.0f);
    for (int i = 0; i < 200 && enemy_.state_ == Enemy::chase; ++i) enemy_.update();
    ASSERT_EQ(enemy_.state_, Enemy::stunned);
    EXPECT_EQ(enemy_.velocity_.x, 0.0f);

    float y_before = enemy_.position_.y;
    // Counting from a zeroed frame_count_, the first stunned frame lifts the enemy 0.09. It stays
    // stunned through frame 59, and the sixtieth returns it to chase with the count reset.
    enemy_.frame_count_ = 0;
    enemy_.update();
    EXPECT_FLOAT_EQ(enemy_.position_.y - y_before, 0.09f);
    for (int i = 1; i < 59; ++i) enemy_.update();
    EXPECT_EQ(enemy_.state_, Enemy::stunned);
    enemy_.update();
    EXPECT_EQ(enemy_.state_, Enemy::chase);
    EXPECT_EQ(enemy_.frame_count_, 0);
}

TEST_F(EnemyTest, GrowlsEvery120FramesWanderingAndEvery10Chasing) {
    for (int i = 0; i < 240; ++i) enemy_.update();
    EXPECT_EQ(sounds_.plays("enemy"), 2);
    EXPECT_EQ(enemy_.state_, Enemy::wander);

    sounds_.reset();
    enemy_.state_ = Enemy::chase;
    enemy_.frame_count_ = 0;
    // The target is re-placed 5 ahead every frame so the moving enemy keeps chasing. 100 frames
    // give one growl per 10, played at the enemy's position.
    for (int i = 0; i < 100; ++i) {
        target_at(0.0f, 0.0f, 5.0f);
        enemy_.update();
    }
    EXPECT_EQ(sounds_.plays("enemy"), 10);
    EXPECT_EQ(sounds_.sound("enemy")->position[0], enemy_.position_.x);
}

TEST(Items, BobbingItemsFloatAboutTheirStartHeightAndTurn) {
    Stage stage;
    pinwheel::Balloon balloon;
    pinwheel::Umbrella umbrella;
    for (ActiveObject* item : {static_cast<ActiveObject*>(&balloon), static_cast<ActiveObject*>(&umbrella)}) {
        item->set_stage(&stage);
        item->start_position_ = vector3(5.0f, 10.0f, 5.0f);
        item->restart();
        EXPECT_EQ(item->position_.y, 10.0f);
    }
    for (int n = 1; n <= 50; ++n) {
        balloon.update();
        umbrella.update();
    }
    EXPECT_NEAR(balloon.position_.y, 10.0f + std::sin(0.02f * 50), 1e-4);
    EXPECT_NEAR(umbrella.position_.y, 10.0f + std::sin(0.01f * 50), 1e-4);
    EXPECT_FLOAT_EQ(balloon.direction_, 50.0f);
    EXPECT_NEAR(balloon.aabb_list_[0].max.y, balloon.position_.y + 4.0f, 1e-5);

    // Restart zeroes the bob phase and puts the balloon back at its start height.
    balloon.restart();
    EXPECT_EQ(balloon.bob_phase_, 0.0f);
    EXPECT_EQ(balloon.position_.y, 10.0f);
}

// 370 updates at a degree a frame wrap to 10, so the heading stays within one turn. The goal does
// not turn, and none of these four bob, so each stays at height 1.
TEST(Items, TurningItemsHaveTheirBoxesAndTurnADegreeAFrame) {
    Stage stage;
    pinwheel::Rocket rocket;
    pinwheel::Medal medal;
    pinwheel::Poison poison;
    pinwheel::Goal goal;
    struct Case {
        ActiveObject* item;
        float width, height;
        bool turns;
    };
    const Case cases[] = {{&rocket, 3, 3, true}, {&medal, 2, 2, true}, {&poison, 1, 2, true}, {&goal, 4, 2, false}};
    for (const Case& c : cases) {
        c.item->set_stage(&stage);
        c.item->start_position_ = vector3(5.0f, 1.0f, 5.0f);
        c.item->restart();
        for (int i = 0; i < 370; ++i) c.item->update();
        EXPECT_FLOAT_EQ(c.item->direction_, c.turns ? 10.0f : 0.0f);
        EXPECT_EQ(c.item->position_.y, 1.0f);
        ASSERT_EQ(c.item->aabb_list_.size(), 1u);
        EXPECT_FLOAT_EQ(c.item->aabb_list_[0].max.x - c.item->aabb_list_[0].min.x, c.width);
        EXPECT_FLOAT_EQ(c.item->aabb_list_[0].max.y - c.item->aabb_list_[0].min.y, c.height);
    }
}
