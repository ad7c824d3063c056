/*
 * Drives whole frames of game play through GamePlayFixture. load() builds a stage from text lines
 * naming the player and each object with its coordinates, and step() runs frames with the
 * fixture's scripted input, sounds and save data. The tests then read back the player, camera and
 * active objects. Tests that loop over cases call TearDown() and SetUp() between them so each
 * stage starts from a fresh fixture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "play/Camera.h"
#include "play/Enemy.h"
#include "play/Goal.h"
#include "play/Player.h"
#include "play/Rocket.h"
#include "support/GamePlayFixture.h"

using pinwheel::ActiveObject;
using pinwheel::Player;

class GamePlayUpdate : public GamePlayFixture {
public:
    // The one active object of the set that is of type T.
    template <typename T>
    T* find() {
        for (ActiveObject* object : active_objects_) {
            if (auto* found = dynamic_cast<T*>(object)) return found;
        }
        // No object of type T is present; callers check for nullptr.
        return nullptr;
    }
    Player& player() { return *play_->player_; }
    pinwheel::Camera& camera() { return *play_->camera_; }
};

// Walking from z 5 toward a block at z 9 sets the camera's pitch target to 60. The player stops
// more than 0.2 short of the block, and hit_wall_ is not set.
TEST_F(GamePlayUpdate, WalkingIntoAWallTipsTheViewDown) {
    load("player 5 0 5\nobject block 4 0 9 0\n");
    input_.up_ = 1;
    bool tipped = false;
    for (int frame = 0; frame < 300 && !tipped; ++frame) {
        step();
        tipped = camera().rotation_target_.x == 60.0f;
    }
    EXPECT_TRUE(tipped);
    EXPECT_FALSE(player().hit_wall_);
    EXPECT_LT(player().position_.z + 0.2f, 9.0f);
    // The view then eases down toward the tip.
    float before = camera().rotation_.x;
    input_.up_ = 0;
    step();
    EXPECT_GT(camera().rotation_.x, before);
}

// Each object sits on the player's start, so the first step touches it; of these, only the enemy
// survives the touch.
TEST_F(GamePlayUpdate, TouchingAnObjectDoesWhatItsClassSays) {
    struct Case {
        const char* key;
        bool object_dies;
        std::function<void(const Player&)> check;
    };
    const Case cases[] = {
        {"balloon", true, [](const Player& p) { EXPECT_EQ(p.action_mode_, Player::balloon); }},
        {"rocket", true,
         [](const Player& p) {
             EXPECT_EQ(p.get_item_count(0), 1);
             EXPECT_EQ(p.selected_item_, 0);
         }},
        {"umbrella", true, [](const Player& p) { EXPECT_EQ(p.get_item_count(1), 1); }},
        {"medal", true, [](const Player& p) { EXPECT_TRUE(p.has_medal_); }},
        {"poison", true, [](const Player& p) { EXPECT_TRUE(p.is_dead()); }},
        {"enemy", false, [](const Player& p) { EXPECT_TRUE(p.is_dead()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        load(std::string("player 5 0 5\n") + c.key + " 5 0 5 0\n");
        step();
        ASSERT_EQ(active_objects_.size(), 1u);
        ActiveObject* object = *active_objects_.begin();
        EXPECT_EQ(object->is_dead(), c.object_dies);
        c.check(player());
        if (c.object_dies) {
            // A taken object is neither moved nor touched again.
            vector3 left_at = object->position_;
            step(5);
            EXPECT_EQ(object->position_, left_at);
        }
        TearDown();
        SetUp();
    }
}

// In the first step the rocket is taken into slot 0 and the poison kills the player.
TEST_F(GamePlayUpdate, DeathTipsTheViewOverAndTheRetryBringsEverythingBack) {
    load("player 5 0 5\nrocket 5 0 5\npoison 5 0 5\nballoon 40 0 40\n");
    step();
    ASSERT_TRUE(player().is_dead());
    auto* rocket = find<pinwheel::Rocket>();
    ASSERT_NE(rocket, nullptr);
    EXPECT_TRUE(rocket->is_dead());
    EXPECT_EQ(player().get_item_count(0), 1);

    // The view falls over at 0.8 degrees a frame: 113 frames in all.
    step(111);
    EXPECT_LT(camera().rotation_.z, 90.0f);
    // The press runs a frame of its own, the 113th, during which the roll lands on 90.
    press_action();  // too early: nothing happens
    EXPECT_TRUE(player().is_dead());
    EXPECT_EQ(camera().rotation_.z, 90.0f);
    EXPECT_LT(play_->brightness_, 0.0f);

    // Mouse turning still works while dead.
    float heading = player().direction_;
    // A mouse dx of 0.1 turns the heading by 9 degrees, 90 per unit.
    input_.mouse_dx_ = 0.1f;
    step();
    input_.mouse_dx_ = 0.0f;
    EXPECT_EQ(player().direction_, heading + 9.0f);

    // The retry puts taken objects back where they started and empties slot 0, while slot 2 holds
    // one. It also resets the view rotation, the field of view and the brightness.
    press_action();
    EXPECT_FALSE(player().is_dead());
    EXPECT_FALSE(rocket->is_dead());
    EXPECT_EQ(rocket->position_, vector3(5, 0, 5));
    EXPECT_EQ(player().get_item_count(0), 0);
    EXPECT_EQ(player().get_item_count(2), 1);
    EXPECT_EQ(camera().rotation_, vector3());
    EXPECT_EQ(camera().fov_, camera().default_fov_);
    EXPECT_EQ(play_->brightness_, 1.0f);
}

TEST_F(GamePlayUpdate, BrightnessSettlesAtZeroAboutFiftyFramesAfterTheStart) {
    load("player 5 0 5\n");
    step(49);
    EXPECT_NEAR(play_->brightness_, 0.02f, 1e-5f);
    // Single-precision steps of 0.02 leave a crumb for one more frame.
    step(2);
    EXPECT_EQ(play_->brightness_, 0.0f);
}

TEST_F(GamePlayUpdate, TheGoalRecordsTheBestResultAtTheTouchAndAsksForTheOutro) {
    struct Case {
        int page;
        bool medal;
        int previous;
        const char* key;
        int recorded;
    };
    // Page 0 without the medal records 1, and page 3 with the medal records 2 under its own key. A
    // stored 2 is kept over a new 1.
    const Case cases[] = {
        {0, false, 0, "stage.test", 1},
        {3, true, 0, "stage_ext.test", 2},
        {1, false, 2, "stage.test", 2},  // never worse than before
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        save_data_.set<int>("stage-select.page", c.page);
        if (c.previous) save_data_.set<int>(c.key, c.previous);
        std::string stage = "player 5 0 5\ngoal 5 0 5\n";
        if (c.medal) stage += "medal 5 0 5\n";
        RecordingGamePlay& play = load(stage);
        ScriptedSound& fin = play.sounds["fin"];
        ScriptedSound& door = play.sounds["door"];
        // Read before the touch, which cuts gravity to a tenth.
        float gravity = player().gravity_;

        std::string next_scene;
        step(next_scene);
        EXPECT_TRUE(play.is_goal_);
        EXPECT_EQ(play.stop_all_count, 1);
        EXPECT_EQ(fin.plays, 1);
        EXPECT_FALSE(fin.looping);
        EXPECT_FLOAT_EQ(player().gravity_, gravity * 0.1f);
        // The clear is recorded at the touch, before the jingle ends.
        EXPECT_EQ(save_data_.get<int>(c.key, -1), c.recorded);

        // The door stays silent while the jingle is under 6 and sounds within two frames once it
        // reaches 6. After that play has stopped, it sounds again.
        fin.time = 5.9f;
        step(next_scene);
        EXPECT_EQ(door.plays, 0);
        fin.time = 6.0f;
        step(next_scene);
        step(next_scene);
        EXPECT_EQ(door.plays, 1);
        door.playing = false;  // the door has ended: it sounds again
        step(next_scene);
        EXPECT_EQ(door.plays, 2);

        // Until 9 the scene stays put, with the player's heading and the camera's rotation target
        // held at zero. At 9 the outro is asked for, and the record is unchanged.
        fin.time = 8.9f;
        step(next_scene);
        EXPECT_EQ(next_scene, "");
        EXPECT_EQ(player().direction_, 0.0f);
        EXPECT_EQ(camera().rotation_target_, vector3());

        fin.time = 9.0f;
        step(next_scene);
        EXPECT_EQ(next_scene, "stage_outro");
        EXPECT_EQ(save_data_.get<int>(c.key, -1), c.recorded);
        EXPECT_EQ(fin.plays, 1);
        TearDown();
        SetUp();
        // Clears the save data so one case's record does not seed the next.
        save_data_ = game::Config();
    }
}

TEST_F(GamePlayUpdate, TheGlideToTheGoalHeadsForItsCentre) {
    RecordingGamePlay& play = load("player 5 0 5\ngoal 5 0 5\n");
    ScriptedSound& fin = play.sounds["fin"];
    step();
    // 400 frames then bring the player within 0.001 of the goal's centre at 5, 5 and the
    // brightness back to 1.
    fin.time = 8.0f;  // the target point has reached the goal's centre
    step(400);
    EXPECT_NEAR(player().position_.x, 5.0f, 1e-3f);
    EXPECT_NEAR(player().position_.z, 5.0f, 1e-3f);
    EXPECT_NEAR(play.brightness_, 1.0f, 1e-6f);
}

TEST_F(GamePlayUpdate, TheScopeZoomsWithTheWheelWithinOneToFifty) {
    load("player 5 0 5\n");
    // Selecting slot 2 and pressing action enters the scope at a field of view of 50. The wheel
    // then takes the target from 50 to 25, is zeroed once read, and leaves the selection alone.
    player().selected_item_ = 2;
    press_action();
    ASSERT_EQ(player().action_mode_, Player::scope);

    EXPECT_EQ(camera().fov_, 50.0f);
    input_.mouse_wheel_ = 3;  // several notches make one step
    step();
    EXPECT_FLOAT_EQ(camera().fov_target_, 25.0f);
    EXPECT_EQ(player().selected_item_, 2);
    EXPECT_EQ(input_.mouse_wheel_, 0);
    for (int i = 0; i < 8; ++i) {
        input_.mouse_wheel_ = 1;
        step(20);
        EXPECT_GE(camera().fov_, 1.0f);
        EXPECT_LE(camera().fov_, 50.0f);
    }
    // Zooming out lets the target climb to 100 while the drawn field of view stays capped at 50.
    for (int i = 0; i < 8; ++i) {
        input_.mouse_wheel_ = -1;
        step(20);
    }
    EXPECT_EQ(camera().fov_target_, 100.0f);
    EXPECT_EQ(camera().fov_, 50.0f);

    press_action();  // leaving the scope restores the normal view at once
    EXPECT_NE(player().action_mode_, Player::scope);
    EXPECT_EQ(camera().fov_, camera().default_fov_);
}

// Outside the scope the wheel changes selected_item_ rather than the zoom, and the rocket given
// here is something for it to select.
TEST_F(GamePlayUpdate, TheWheelSelectsItemsOutsideTheScope) {
    load("player 5 0 5\n");
    player().get_rocket();
    player().selected_item_ = -1;
    input_.mouse_wheel_ = 2;
    step();
    EXPECT_NE(player().selected_item_, -1);
}

TEST_F(GamePlayUpdate, TheCameraAndTheListenerFollowThePlayersEyes) {
    RecordingGamePlay& play = load("player 5 0 5\n");
    step(3);
    // The camera and the sound listener sit at the player's position raised by eye_height_, and
    // the listener faces along front_.
    const vector3 eyes = player().position_ + vector3(0, player().eye_height_, 0);
    EXPECT_EQ(camera().position_, eyes);
    EXPECT_EQ(play.listener_position, eyes);
    EXPECT_EQ(play.listener_front, camera().front_);

    // The rocket shakes the eye by at most a hundredth, not the point looked at.
    player().action_mode_ = Player::rocket;
    step();
    const vector3 flying_eyes = player().position_ + vector3(0, player().eye_height_, 0);
    for (int axis = 0; axis < 3; ++axis) EXPECT_LE(std::abs(camera().position_[axis] - flying_eyes[axis]), 0.01f);
    // The listener takes the shaken camera position, not the steady eyes.
    EXPECT_EQ(play.listener_position, camera().position_);
}

// The pad shakes for a landing from high up and for poison; an ordinary
// jump's landing is no news.
TEST_F(GamePlayUpdate, ThePadShakesForAHardLandingAndForPoison) {
    using Shake = RecordingGamePlay::PadShake;
    struct Case {
        const char* name;
        const char* stage;
        bool jump;
        std::vector<Shake> shakes;
    };
    // The shakes are compared as a whole list, so an extra or missing shake fails a case. The jump
    // is pressed after 10 settling frames.
    const Case cases[] = {
        {"a drop of 30", "player 5 30 5\n", false, {Shake::hard_landing}},
        {"a jump on flat ground", "player 5 0 5\n", true, {}},
        {"poison", "player 5 0 5\npoison 5 0 5 0\n", false, {Shake::poison}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(c.stage);
        if (c.jump) {
            step(10);
            press_action();
        }
        step(400);
        EXPECT_EQ(play_->shakes, c.shakes);
        TearDown();
        SetUp();
    }
}
