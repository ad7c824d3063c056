/*
 * Tests how ActiveObject moves, collides, turns, restarts and plays sounds, using a Probe subclass
 * that counts each collision hook and a fixture that places probes on a Stage. Movement tests set
 * position_ and velocity_ directly and call update(), which only moves the object. They then check
 * where the object ended up and which hooks fired. The tests expect the stage volume to run from 0
 * to 1000 horizontally and from 0 to 300 vertically.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "FakeSound.h"
#include "play/ActiveObject.h"
#include "world/Stage.h"

using pinwheel::ActiveObject;
using pinwheel::GridCell;
using pinwheel::Stage;

namespace {

// A plain object of a given size that records its collisions.
class Probe : public ActiveObject {
public:
    // The box is built from size_, which the initialiser list sets before the call. Inside Probe's
    // own constructor the virtual get_width and get_depth resolve to Probe's overrides.
    explicit Probe(float size = 0.4f) : size_(size) { update_local_aabb_list(); }
    float get_width() const override { return size_; }
    float get_depth() const override { return size_; }
    void on_collision_x(GridCell&) override { ++hits_x; }
    // Keeps the cell it landed on, so a landing test can compare its address with the stage's own
    // cell.
    void on_collision_y(GridCell& cell) override {
        ++hits_y;
        landed_on = &cell;
    }
    void on_collision_z(GridCell&) override { ++hits_z; }
    // There is no gravity or friction here, so the velocity a test sets is the whole step.
    void update() override { update_position(); }

    float size_;
    int hits_x = 0, hits_y = 0, hits_z = 0;
    GridCell* landed_on = nullptr;
};

class ActiveObjectMovement : public ::testing::Test {
protected:
    // The probe holds a pointer to stage_. It is returned into the test body, so it is destroyed
    // before the fixture's stage.
    std::unique_ptr<Probe> probe_at(float x, float y, float z, float size = 0.4f) {
        auto probe = std::make_unique<Probe>(size);
        probe->set_stage(&stage_);
        probe->position_ = vector3(x, y, z);
        return probe;
    }
    Stage stage_;
};

}  // namespace

// First step: x 0.1 − 0.5 = −0.4 is clamped to 0. There is no x hit, because the height-0 cell is
// not above feet at y 0.
TEST_F(ActiveObjectMovement, ClampsAtZeroAndAtTheStageEdge) {
    auto probe = probe_at(0.1f, 0.0f, 500.0f);
    stage_.get_cell(0, 500).height = 0;
    stage_.get_cell(999, 500).height = 9;  // not reached: the clamped right corners lie outside
    probe->velocity_ = vector3(-0.5f, 0.0f, 0.0f);
    probe->update();
    EXPECT_EQ(probe->position_.x, 0.0f);
    EXPECT_EQ(probe->hits_x, 0);

    // Both axes overshoot: 999.9 + 0.5 and 1000.5 + 0.5 are each clamped to 1000, even though z
    // already started outside.
    probe->position_ = vector3(999.9f, 0.0f, 1000.5f);
    probe->velocity_ = vector3(0.5f, 0.0f, 0.5f);
    stage_.get_cell(999, 999).height = 0;
    probe->update();
    EXPECT_EQ(probe->position_.x, 1000.0f);
    EXPECT_EQ(probe->position_.z, 1000.0f);
}

// At x 0 the left corners would fall left of column 0. The test expects column 0, and z 5.5 gives
// row 5.
TEST_F(ActiveObjectMovement, TheLeftCornersAtZeroProbeColumnZeroNotMinusOne) {
    auto probe = probe_at(0.0f, 0.0f, 5.5f);
    stage_.get_cell(0, 5).height = 4;
    EXPECT_EQ(probe->get_cell_left_front().height, 4);
    EXPECT_EQ(&probe->get_cell_left_back(), &stage_.get_cell(0, 5));
}

// A cell exactly as high as the feet (2 == 2) is walked onto, so x reaches 10.5 + 0.5 = 11.
TEST_F(ActiveObjectMovement, ACellAtTheFeetNeitherBlocksNorLifts) {
    stage_.get_cell(11, 10).height = 2;
    auto probe = probe_at(10.5f, 2.0f, 10.5f);
    probe->velocity_ = vector3(0.5f, 0.0f, 0.0f);
    probe->update();
    EXPECT_FLOAT_EQ(probe->position_.x, 11.0f);
    EXPECT_EQ(probe->position_.y, 2.0f);
    EXPECT_EQ(probe->hits_x + probe->hits_y, 0);
}

TEST_F(ActiveObjectMovement, AHigherCellIsAWallAndTheHookSeesTheMovedPosition) {
    stage_.get_cell(11, 10).height = 3;
    struct Watcher : Probe {
        void on_collision_x(GridCell& cell) override {
            Probe::on_collision_x(cell);
            seen_x = position_.x;
        }
        float seen_x = 0.0f;
    } probe;
    probe.set_stage(&stage_);
    probe.position_ = vector3(10.5f, 2.0f, 10.5f);
    probe.velocity_ = vector3(0.5f, 0.0f, 0.0f);
    probe.update();
    EXPECT_EQ(probe.hits_x, 1);
    EXPECT_FLOAT_EQ(probe.seen_x, 11.0f);
    EXPECT_FLOAT_EQ(probe.position_.x, 10.5f);
    EXPECT_FLOAT_EQ(probe.velocity_.x, 0.5f);  // stopping is the hooks' work
}

// A free fall from 5.3 by −0.9 would reach 4.4. The test expects the top at 5 instead, a single y
// hit, and the world box already at 5 in the same step.
TEST_F(ActiveObjectMovement, AFallingObjectLandsOnATopInOneStep) {
    stage_.get_cell(10, 10).height = 5;
    auto probe = probe_at(10.5f, 5.3f, 10.5f);
    probe->velocity_ = vector3(0.0f, -0.9f, 0.0f);
    probe->update();
    EXPECT_EQ(probe->position_.y, 5.0f);
    EXPECT_EQ(probe->hits_y, 1);
    EXPECT_EQ(probe->landed_on, &stage_.get_cell(10, 10));
    EXPECT_EQ(probe->aabb_list_[0].min.y, 5.0f);
}

// Resting at 0 with zero velocity gives no hit, and any downward speed does. At the top, 299.5 +
// 0.8 = 300.3 is cut to 300 and the y velocity is cleared, unlike a wall hit.
TEST_F(ActiveObjectMovement, TheGroundIsReachedOnlyBelowZeroAndTheCeilingStopsARise) {
    auto probe = probe_at(10.5f, 0.0f, 10.5f);
    probe->update();
    EXPECT_EQ(probe->hits_y, 0);
    probe->velocity_.y = -0.01f;
    probe->update();
    EXPECT_EQ(probe->hits_y, 1);
    EXPECT_EQ(probe->position_.y, 0.0f);

    probe->position_.y = 299.5f;
    probe->velocity_.y = 0.8f;
    probe->update();
    EXPECT_EQ(probe->position_.y, 300.0f);
    EXPECT_EQ(probe->velocity_.y, 0.0f);
}

TEST_F(ActiveObjectMovement, ALargeObjectProbesOnlyWithin095OfItsCentre) {
    // A 4-unit object at x 10.5: cells 9 and 11 lie within 0.95, 8 and 12 do not.
    for (int z = 0; z < 20; ++z) {
        stage_.get_cell(8, z).height = 20;
        stage_.get_cell(12, z).height = 20;
    }
    auto probe = probe_at(10.5f, 0.0f, 10.5f, 4.0f);
    probe->velocity_ = vector3(0.3f, 0.0f, 0.3f);
    probe->update();
    EXPECT_EQ(probe->hits_x + probe->hits_z + probe->hits_y, 0);
    EXPECT_EQ(probe->position_.y, 0.0f);

    // With the probe back at its centre, a raised cell within reach is reported by
    // get_highest_cell.
    stage_.get_cell(11, 11).height = 20;
    probe->position_ = vector3(10.5f, 0.0f, 10.5f);
    EXPECT_EQ(probe->get_highest_cell().height, 20);
}

// At (10, 10) the corners straddle columns 9–10 and rows 9–10. When heights are equal, the last
// corner checked in the order left-front, right-front, left-back, right-back wins, and
// highest_cell_ caches it.
TEST_F(ActiveObjectMovement, TheHighestCellTieGoesToTheLastCorner) {
    auto probe = probe_at(10.0f, 0.0f, 10.0f);
    // left-front (9, 10), right-front (10, 10), left-back (9, 9), right-back (10, 9)
    stage_.get_cell(9, 10).height = 4;
    stage_.get_cell(10, 10).height = 4;
    stage_.get_cell(9, 9).height = 4;
    stage_.get_cell(10, 9).height = 2;
    EXPECT_EQ(&probe->get_highest_cell(), &stage_.get_cell(9, 9));
    EXPECT_EQ(probe->highest_cell_, &stage_.get_cell(9, 9));
    stage_.get_cell(10, 9).height = 4;
    EXPECT_EQ(&probe->get_highest_cell(), &stage_.get_cell(10, 9));
}

// −90 wraps to 270, but 720 becomes 360, not 0. The index counts 90° sectors with 45 rounding up,
// so 44.9 → 0, 45 → 1 and 315 → 0. right_ is (front.z, −front.x).
TEST(ActiveObject, SetDirectionWrapsAndQuantises) {
    struct Case {
        float degrees, direction;
        int index;
        float front_x, front_z;
    };
    const Case cases[] = {
        {-90, 270, 3, -1, 0}, {720, 360, 0, 0, 1}, {45, 45, 1, 0.7071068f, 0.7071068f},
        {44.9f, 44.9f, 0, 0.7059f, 0.7083f}, {180, 180, 2, 0, -1}, {315, 315, 0, -0.7071068f, 0.7071068f},
    };
    Probe probe;
    for (const Case& c : cases) {
        probe.set_direction(c.degrees);
        EXPECT_FLOAT_EQ(probe.direction_, c.direction) << c.degrees;
        EXPECT_EQ(probe.direction_index_, c.index) << c.degrees;
        EXPECT_NEAR(probe.front_.x, c.front_x, 1e-3) << c.degrees;
        EXPECT_NEAR(probe.front_.z, c.front_z, 1e-3) << c.degrees;
        EXPECT_NEAR(probe.right_.x, c.front_z, 1e-3) << c.degrees;
        EXPECT_NEAR(probe.right_.z, -c.front_x, 1e-3) << c.degrees;
    }
}

// Even for infinity, NaN or 1e30 the direction stays in [0, 360] and front_ stays a unit vector.
TEST(ActiveObject, HugeOrNonFiniteDirectionsEndOnTheCircle) {
    Probe probe;
    for (float degrees : {1e30f, -1e30f, 3e9f, std::numeric_limits<float>::infinity(),
                          std::numeric_limits<float>::quiet_NaN()}) {
        probe.set_direction(degrees);
        EXPECT_GE(probe.direction_, 0.0f) << degrees;
        EXPECT_LE(probe.direction_, 360.0f) << degrees;
        EXPECT_NEAR(probe.front_.x * probe.front_.x + probe.front_.z * probe.front_.z, 1.0f, 1e-5) << degrees;
    }
}

// Touching counts as a hit. A vertical offset of 1.5 hits and 1.51 misses, and the result is the
// same from either side.
TEST(ActiveObject, BoxesThatOnlyTouchHit) {
    Stage stage;
    Probe a(2.0f), b(2.0f);
    struct Case {
        vector3 offset;
        bool hit;
    };
    const Case cases[] = {
        {{2.0f, 0.0f, 0.0f}, true},    // faces touch
        {{2.0f, 1.5f, 2.0f}, true},    // an edge and a corner touch
        {{2.01f, 0.0f, 0.0f}, false},
        {{0.0f, 1.51f, 0.0f}, false},
        {{0.0f, -1.5f, 0.0f}, true},
    };
    for (const Case& c : cases) {
        a.position_ = vector3(10.0f, 0.0f, 10.0f);
        b.position_ = a.position_ + c.offset;
        a.update_aabb_list();
        b.update_aabb_list();
        EXPECT_EQ(a.is_hit(b), c.hit) << c.offset.x << "," << c.offset.y << "," << c.offset.z;
        EXPECT_EQ(b.is_hit(a), c.hit);
    }
    // An object with no local boxes never hits anything.
    Probe empty;
    empty.local_aabb_list_.clear();
    empty.update_aabb_list();
    EXPECT_FALSE(empty.is_hit(a));
}

TEST(ActiveObject, ClampPositionKeepsItInsideTheStageVolume) {
    Stage stage;
    Probe probe;
    probe.set_stage(&stage);
    probe.position_ = vector3(-3.0f, 400.0f, 1200.0f);
    probe.clamp_position();
    EXPECT_EQ(probe.position_.x, 0.0f);
    EXPECT_EQ(probe.position_.y, 300.0f);
    EXPECT_EQ(probe.position_.z, 1000.0f);
}

// restart puts the object at start_position_ facing 0 and refreshes the world boxes to the start y
// of 5, but leaves velocity_ as it was.
TEST(ActiveObject, RestartReturnsToTheStartFacingZero) {
    Stage stage;
    Probe probe;
    probe.set_stage(&stage);
    probe.start_position_ = vector3(4.0f, 5.0f, 6.0f);
    probe.set_direction(123.0f);
    probe.velocity_ = vector3(1.0f, 0.0f, 0.0f);
    probe.kill();
    EXPECT_TRUE(probe.is_dead());
    probe.restart();
    EXPECT_FALSE(probe.is_dead());
    EXPECT_EQ(probe.position_.x, 4.0f);
    EXPECT_EQ(probe.direction_, 0.0f);
    EXPECT_EQ(probe.velocity_.x, 1.0f);  // not touched
    EXPECT_EQ(probe.aabb_list_[0].min.y, 5.0f);
}

// The sound takes the object's position, and its velocity scaled by 60 (0.5 → 30, −0.25 → −15). An
// unforced call while the sound is playing does not start it again; a forced one does.
TEST(ActiveObjectSound, PlaysAtTheObjectUnlessAlreadyPlayingAndNotForced) {
    FakeSoundManager sounds;
    Probe probe;
    probe.position_ = vector3(1.0f, 2.0f, 3.0f);
    probe.velocity_ = vector3(0.5f, 0.0f, -0.25f);
    probe.play_sound("walk", true, false);
    auto* walk = sounds.sound("walk");
    EXPECT_TRUE(walk->looping);
    EXPECT_EQ(walk->position, (std::vector<float>{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(walk->velocity, (std::vector<float>{30.0f, 0.0f, -15.0f}));

    probe.play_sound("walk", true, false);
    EXPECT_EQ(sounds.plays("walk"), 1);
    probe.play_sound("walk", false, true);
    EXPECT_EQ(sounds.plays("walk"), 2);
    probe.stop_sound("walk");
    EXPECT_FALSE(walk->playing);
}

// Only checks that playing and stopping without an installed manager return without failing.
TEST(ActiveObjectSound, WithoutASoundManagerEverythingIsSilent) {
    Probe probe;
    probe.play_sound("walk", true, true);
    probe.stop_sound("walk");
    SUCCEED();
}
