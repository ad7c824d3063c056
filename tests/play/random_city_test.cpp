/*
 * Checks the randomly generated city stage built through RecordingGamePlay. It covers a 100 × 100
 * grid of pieces on multiples of 10, a player start on the first tall building, one enemy and
 * thirty balloons around that start, an error when piece data is missing, and the enemy's reset
 * after a retry. Random draws come either from pinwheel's seeded generator or from a source
 * installed with set_random_source, which TearDown clears so that later tests use the generator
 * again. SetUp writes the piece files that generation reads.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "base/Exception.h"
#include "base/Random.h"
#include "play/Balloon.h"
#include "play/Enemy.h"
#include "play/Goal.h"
#include "play/Player.h"
#include "support/GamePlayFixture.h"
#include "world/GridData.h"

using pinwheel::ActiveObject;
using pinwheel::Balloon;
using pinwheel::Enemy;
using pinwheel::GridObject;

namespace {

// Draws that never choose the tall building: a house, a road, and a
// building-50, over and over.
int cycle_without_tall_building() {
    // The index is static, so the cycle continues from call to call. After the 10000 grid draws (3
    // × 3333 + 1), one piece type has the extra cell.
    static const int draws[] = {0, 16384, 32767};
    static int next = 0;
    int value = draws[next];
    next = (next + 1) % 3;
    return value;
}

}  // namespace

class RandomCity : public GamePlayFixture {
public:
    void SetUp() override {
        GamePlayFixture::SetUp();
        write_random_city_pieces();
    }
    void TearDown() override {
        // Removes the draw cycle so later tests draw from the seeded generator again.
        pinwheel::set_random_source(nullptr);
        GamePlayFixture::TearDown();
    }

    RecordingGamePlay& generate() {
        // A fresh game play each time, generated and then restarted, so every object is at its
        // start.
        play_ = std::make_unique<RecordingGamePlay>(context());
        play_->generate_random_stage();
        play_->restart_all();
        return *play_;
    }

    // The city's one enemy and its balloons.
    void split_objects(Enemy*& enemy, std::vector<Balloon*>& balloons, int& others) {
        enemy = nullptr;
        others = 0;
        for (ActiveObject* object : active_objects_) {
            if (auto* found = dynamic_cast<Enemy*>(object)) {
                others += enemy != nullptr;
                enemy = found;
            } else if (auto* balloon = dynamic_cast<Balloon*>(object)) {
                balloons.push_back(balloon);
            } else {
                ++others;
            }
        }
    }
};

TEST_F(RandomCity, HoldsOneEnemyThirtyBalloonsAndPiecesOnTheTenGrid) {
    // TearDown and SetUp at the end of each pass rebuild the fixture, so each seed starts from
    // clean piece files and object lists.
    for (unsigned seed : {1u, 2u, 20261216u}) {
        SCOPED_TRACE(seed);
        pinwheel::seed_random(seed);
        RecordingGamePlay& play = generate();

        // The player starts on the corner of the first tall building in the
        // order the grid is walked: z rows, x inside.
        const GridObject* first_tall = nullptr;
        for (const GridObject* object : grid_objects_) {
            EXPECT_EQ(object->get_x() % 10, 0);
            EXPECT_EQ(object->get_z() % 10, 0);
            EXPECT_EQ(object->get_y(), 0);
            EXPECT_EQ(object->get_rotation(), 0);
            EXPECT_EQ(object->get_color()[0], 1.0f);
            if (object->get_grid_data()->get_name() != "building-100") continue;
            // Comparing (z, x) pairs picks the earliest building in z-then-x order.
            if (!first_tall || std::pair(object->get_z(), object->get_x()) <
                                   std::pair(first_tall->get_z(), first_tall->get_x())) {
                first_tall = object;
            }
        }
        EXPECT_EQ(grid_objects_.size(), 100u * 100u);
        ASSERT_NE(first_tall, nullptr);
        const vector3 start(static_cast<float>(first_tall->get_x()), 100.0f, static_cast<float>(first_tall->get_z()));
        EXPECT_EQ(play.player_->position_, start);
        EXPECT_EQ(play.goal_->position_, start + vector3(0, 0, 10));

        Enemy* enemy;
        std::vector<Balloon*> balloons;
        int others;
        split_objects(enemy, balloons, others);
        EXPECT_EQ(others, 0);
        ASSERT_NE(enemy, nullptr);
        EXPECT_EQ(balloons.size(), 30u);

        EXPECT_EQ(enemy->position_.x, start.x);
        EXPECT_EQ(enemy->position_.y, 300.0f);
        // The enemy stands 300 up, above the start in x, a whole number of units from 0 to 100
        // further along z.
        float k = enemy->position_.z - start.z;
        EXPECT_GE(k, 0.0f);
        EXPECT_LE(k, 100.0f);
        EXPECT_EQ(k, static_cast<float>(static_cast<int>(k)));
        EXPECT_EQ(enemy->direction_, 180.0f);
        EXPECT_EQ(enemy->target_, play.player_);

        for (Balloon* balloon : balloons) {
            EXPECT_EQ(balloon->position_, balloon->start_position_);
            EXPECT_GE(balloon->position_.y, 30.0f);
            EXPECT_LE(balloon->position_.y, 150.0f);
            // Balloons lie within 50 of the start in x and z, never at negative coordinates, and
            // at heights from 30 to 150.
            EXPECT_LE(std::abs(balloon->position_.x - start.x), 50.0f);
            EXPECT_LE(std::abs(balloon->position_.z - start.z), 50.0f);
            EXPECT_GE(balloon->position_.x, 0.0f);
            EXPECT_GE(balloon->position_.z, 0.0f);
        }
        EXPECT_EQ(play.models.front(), "enemy media/model/enemy-a.x");
        EXPECT_EQ(play.models.back(), "balloon media/model/balloon.x");
        EXPECT_TRUE(play.music.empty());
        TearDown();
        SetUp();
    }
}

TEST_F(RandomCity, WithoutATallBuildingThePlayerStartsAtHeightThree) {
    pinwheel::set_random_source(cycle_without_tall_building);
    RecordingGamePlay& play = generate();
    // The 10000 grid draws end the cycle after its first value: Z takes the
    // second (16384) and X the third (32767).
    EXPECT_EQ(play.player_->start_position_, vector3(100.0f, 3.0f, 16384 / 32767.0f * 100.0f));
    int counts[3] = {0, 0, 0};
    for (const GridObject* object : grid_objects_) {
        const std::string& name = object->get_grid_data()->get_name();
        counts[0] += name == "building-50";
        counts[1] += name == "house-a";
        counts[2] += name == "road";
    }
    EXPECT_EQ(counts[0], 3334);
    EXPECT_EQ(counts[1], 3333);
    EXPECT_EQ(counts[2], 3333);
}

TEST_F(RandomCity, AMissingPieceEndsWithTheGridDataError) {
    // Deletes one piece's data file, so generation throws an error tagged with "GridData" and
    // leaves no grid objects behind.
    std::filesystem::remove("media/object/road-curve");
    play_ = std::make_unique<RecordingGamePlay>(context());
    try {
        play_->generate_random_stage();
        FAIL() << "no error";
    } catch (const common::exception<std::string>& e) {
        EXPECT_STREQ(e.file_, "GridData");
    }
    EXPECT_TRUE(grid_objects_.empty());
}

TEST_F(RandomCity, AfterARetryTheEnemyStartsAboveThePlayerAgain) {
    pinwheel::seed_random(7);
    RecordingGamePlay& play = generate();
    Enemy* enemy;
    std::vector<Balloon*> balloons;
    int others;
    split_objects(enemy, balloons, others);
    ASSERT_NE(enemy, nullptr);
    const vector3 start = enemy->start_position_;

    play.player_->kill();
    // 120 frames after the death the enemy has moved; the action press restarts the player and
    // puts the enemy back at its start, facing 180.
    step(120);
    EXPECT_NE(enemy->position_, start);  // it has fallen meanwhile
    press_action();
    EXPECT_FALSE(play.player_->is_dead());
    EXPECT_EQ(enemy->position_, start);
    EXPECT_EQ(enemy->start_position_, start);
    EXPECT_EQ(enemy->direction_, 180.0f);
}
