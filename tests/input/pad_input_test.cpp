// The game pad as Input reads it: the logical buttons its buttons and left
// stick give, bound by the pad's button names in the settings; the right
// stick turning the view as the mouse does; the shoulders as the wheel; a pad
// pulled out; and a joystick SDL cannot map, read as before.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/Input.h"
#include "input/PadLook.h"
#include "input/PadNames.h"
#include "platform/autoplay.h"
#include "platform/gamepad.h"
#include "settings/Config.h"
#include "support/VirtualPads.h"

namespace {

using platform::autoplay::VirtualPadKind;

class PadInput : public test_support::VirtualPadTest {
protected:
    void SetUp() override { input_.load_config(&config_); }
    // One frame of what the pads do now, read by the input.
    void frame() {
        pump();
        input_.update();
    }

    game::Config config_;
    Input input_;
};

TEST_F(PadInput, ButtonsAndTheLeftStickGiveTheLogicalButtons) {
    struct Case {
        const char* control;  // a button, or an axis with its value
        int value;
        std::uint32_t Input::*button;
    };
    const Case cases[] = {
        {"leftx", -20000, &Input::left_},  {"leftx", 20000, &Input::right_},  {"lefty", -20000, &Input::up_},
        {"lefty", 20000, &Input::down_},   {"dpleft", 1, &Input::left_},      {"dpup", 1, &Input::up_},
        {"a", 1, &Input::a_},              {"x", 1, &Input::b_},              {"b", 1, &Input::x_},
        {"y", 1, &Input::y_},              {"leftshoulder", 1, &Input::l_},   {"rightshoulder", 1, &Input::r_},
        {"back", 1, &Input::escape_},      {"start", 1, &Input::start_},      {"b", 1, &Input::cancel_},
        {"a", 1, &Input::a_not_mouse_},    {"x", 1, &Input::b_not_mouse_},
    };
    const int pad = plug();
    for (const Case& c : cases) {
        const bool axis = std::string(c.control).find("left") == 0 && std::string(c.control).size() == 5;
        auto set = [&](bool on) {
            if (axis) {
                platform::autoplay::set_pad_axis(pad, c.control, on ? c.value : 0);
            } else {
                platform::autoplay::set_pad_button(pad, c.control, on);
            }
        };
        set(true);
        frame();
        EXPECT_TRUE(Input::is_pressed(input_.*c.button)) << c.control << " " << c.value;
        set(false);
        frame();
        EXPECT_TRUE(Input::is_released(input_.*c.button)) << c.control << " " << c.value;
    }
    // A stick short of half way walks nowhere.
    platform::autoplay::set_pad_axis(pad, "leftx", 15000);
    frame();
    EXPECT_FALSE(Input::is_held(input_.right_));
}

TEST_F(PadInput, BindingsNameThePadsButtons) {
    config_.set<std::string>("input.pad.a", "righttrigger");
    config_.set<std::string>("input.pad.b", "paddle1");
    // Unknown names, and buttons that keep their own work, fall back to the default.
    config_.set<std::string>("input.pad.l", "start");
    config_.set<std::string>("input.pad.r", "trigger");
    input_.load_config(&config_);
    EXPECT_EQ(config_.get<std::string>("input.pad.l", ""), "leftshoulder");
    EXPECT_EQ(config_.get<std::string>("input.pad.r", ""), "rightshoulder");

    const int pad = plug();
    platform::autoplay::set_pad_button(pad, "righttrigger", true);
    platform::autoplay::set_pad_button(pad, "paddle1", true);
    platform::autoplay::set_pad_button(pad, "a", true);
    frame();
    EXPECT_TRUE(Input::is_held(input_.a_));
    EXPECT_TRUE(Input::is_held(input_.b_));
    platform::autoplay::set_pad_button(pad, "righttrigger", false);
    frame();
    EXPECT_FALSE(Input::is_held(input_.a_));  // A itself is no longer the action button
}

// The right stick gives the motion the mouse would, which the game play turns
// 90 degrees a unit: the stick's degrees a frame, as PadLook works them out.
TEST_F(PadInput, TheRightStickLooksAroundAsTheMouseDoes) {
    const int pad = plug();
    platform::autoplay::set_pad_axis(pad, "rightx", 32767);
    platform::autoplay::set_pad_axis(pad, "righty", -16000);
    frame();
    const pinwheel::PadLook look = pinwheel::pad_look(32767, -16000, 1.0f, false);
    EXPECT_FLOAT_EQ(input_.mouse_dx_ * Input::degrees_per_motion, look.turn_degrees);
    EXPECT_FLOAT_EQ(input_.mouse_dy_ * Input::degrees_per_motion, look.pitch_degrees);

    config_.set<float>("input.pad.look_sensitivity", 2.0f);
    config_.set<int>("input.pad.invert_y", 1);
    input_.load_config(&config_);
    frame();
    const pinwheel::PadLook faster = pinwheel::pad_look(32767, -16000, 2.0f, true);
    EXPECT_FLOAT_EQ(input_.mouse_dy_ * Input::degrees_per_motion, faster.pitch_degrees);
    EXPECT_GT(input_.mouse_dy_, 0.0f);  // pushed up, inverted: looks down

    // Let go, the view stands still.
    platform::autoplay::set_pad_axis(pad, "rightx", 0);
    platform::autoplay::set_pad_axis(pad, "righty", 0);
    frame();
    EXPECT_EQ(input_.mouse_dx_, 0.0f);
    EXPECT_EQ(input_.mouse_dy_, 0.0f);
}

TEST(PadLook, ADeadZoneThenACurveThatAimsFinely) {
    struct Case {
        int x, y;
        float sensitivity;
        bool invert;
        float turn, pitch;
    };
    const Case cases[] = {
        {0, 0, 1.0f, false, 0.0f, 0.0f},
        {4900, 0, 1.0f, false, 0.0f, 0.0f},          // inside the dead zone
        {32767, 0, 1.0f, false, 3.0f, 0.0f},         // full right: the fastest turn
        {-32768, 0, 1.0f, false, -3.0f, 0.0f},
        {0, 32767, 1.0f, false, 0.0f, 2.0f},         // full down
        {0, 32767, 1.0f, true, 0.0f, -2.0f},
        {0, 32767, 0.5f, false, 0.0f, 1.0f},
        {18841, 0, 1.0f, false, 0.75f, 0.0f},        // 57.5 % out: t = 0.5, a quarter of the rate
        {32767, 32767, 1.0f, false, 2.1213203f, 1.4142135f},  // a corner counts as full out
    };
    for (const Case& c : cases) {
        const pinwheel::PadLook look = pinwheel::pad_look(c.x, c.y, c.sensitivity, c.invert);
        EXPECT_NEAR(look.turn_degrees, c.turn, 1e-3f) << c.x << ", " << c.y;
        EXPECT_NEAR(look.pitch_degrees, c.pitch, 1e-3f) << c.x << ", " << c.y;
    }
    // No jump at the dead zone's edge, and finer near it than further out.
    const float just_out = pinwheel::pad_look(5000, 0, 1.0f, false).turn_degrees;
    EXPECT_LT(just_out, 0.001f);
    EXPECT_LT(pinwheel::pad_look(8000, 0, 1.0f, false).turn_degrees, 0.05f);
}

// The shoulders select items as the wheel does, but only while a stage is played.
TEST_F(PadInput, TheShouldersTurnTheWheelOnlyWhereTheWheelIsRead) {
    const int pad = plug();
    for (bool in_play : {false, true}) {
        input_.set_pad_shoulders_turn_wheel(in_play);
        input_.take_mouse_wheel();
        platform::autoplay::set_pad_button(pad, "rightshoulder", true);
        frame();
        frame();  // held, not pressed again
        platform::autoplay::set_pad_button(pad, "rightshoulder", false);
        platform::autoplay::set_pad_button(pad, "leftshoulder", true);
        frame();
        platform::autoplay::set_pad_button(pad, "leftshoulder", false);
        platform::autoplay::set_pad_button(pad, "rightshoulder", true);
        frame();
        platform::autoplay::set_pad_button(pad, "rightshoulder", false);
        frame();
        EXPECT_EQ(input_.take_mouse_wheel(), in_play ? 1 : 0) << in_play;
    }
}

TEST_F(PadInput, PullingThePadOutLetsItsButtonsGo) {
    const int pad = plug();
    platform::autoplay::set_pad_button(pad, "a", true);
    platform::autoplay::set_pad_axis(pad, "rightx", 32767);
    frame();
    ASSERT_TRUE(Input::is_held(input_.a_));
    EXPECT_FALSE(input_.pad_pulled_out());

    pull(pad);
    frame();
    EXPECT_TRUE(input_.pad_pulled_out());
    EXPECT_TRUE(Input::is_released(input_.a_));
    EXPECT_FALSE(input_.pad_present_);
    EXPECT_EQ(input_.mouse_dx_, 0.0f);
    frame();
    EXPECT_FALSE(input_.pad_pulled_out());  // said once
}

// A joystick SDL cannot map keeps its joystick bindings, also when it comes
// after the game started.
TEST_F(PadInput, AnUnmappableJoystickIsReadAsBefore) {
    frame();
    EXPECT_FALSE(input_.joystick_present_);
    const int joystick = plug(VirtualPadKind::joystick);
    platform::autoplay::set_pad_button(joystick, "3", true);
    platform::autoplay::set_pad_axis(joystick, "y", -32768);
    frame();
    EXPECT_TRUE(input_.joystick_present_);
    EXPECT_FALSE(input_.pad_present_);
    EXPECT_TRUE(Input::is_held(input_.b_));  // button 3: the second button
    EXPECT_TRUE(Input::is_held(input_.up_));
    EXPECT_EQ(input_.first_pressed_joystick_button(), 3);
}

TEST_F(PadInput, RumbleFollowsTheSetting) {
    const int pad = plug(VirtualPadKind::standard, true);
    frame();
    input_.rumble(0xFFFF, 0xFFFF, 100);
    EXPECT_EQ(platform::autoplay::pad_rumbles(pad), 1);
    config_.set<int>("input.pad.rumble", 0);
    input_.load_config(&config_);
    input_.rumble(0xFFFF, 0xFFFF, 100);
    EXPECT_EQ(platform::autoplay::pad_rumbles(pad), 1);
}

TEST(PadNames, ButtonsAreNamedAsPrintedOnThePad) {
    struct Case {
        int button;
        DWORD family;
        const char* label;
    };
    const Case cases[] = {
        {GAMEPAD_BUTTON_A, GAMEPAD_FAMILY_STANDARD, "A"},       {GAMEPAD_BUTTON_Y, GAMEPAD_FAMILY_STANDARD, "Y"},
        {GAMEPAD_BUTTON_LEFT_SHOULDER, GAMEPAD_FAMILY_STANDARD, "LB"},
        {GAMEPAD_BUTTON_RIGHT_TRIGGER, GAMEPAD_FAMILY_STANDARD, "RT"},
        {GAMEPAD_BUTTON_A, GAMEPAD_FAMILY_PS4, "Cross"},        {GAMEPAD_BUTTON_B, GAMEPAD_FAMILY_PS5, "Circle"},
        {GAMEPAD_BUTTON_X, GAMEPAD_FAMILY_PS3, "Square"},       {GAMEPAD_BUTTON_Y, GAMEPAD_FAMILY_PS4, "Triangle"},
        {GAMEPAD_BUTTON_LEFT_SHOULDER, GAMEPAD_FAMILY_PS4, "L1"}, {GAMEPAD_BUTTON_BACK, GAMEPAD_FAMILY_PS5, "Create"},
    };
    for (const Case& c : cases) EXPECT_EQ(pinwheel::pad_button_label(c.button, c.family), c.label);
    // The settings hold the mapping data's names, which read back as the same button.
    for (int button = 0; button < static_cast<int>(GAMEPAD_BUTTON_COUNT); ++button) {
        EXPECT_EQ(pinwheel::pad_button_from_name(pinwheel::pad_button_name(button)), button) << button;
    }
    EXPECT_EQ(pinwheel::pad_button_name(GAMEPAD_BUTTON_LEFT_SHOULDER), "leftshoulder");
    EXPECT_EQ(pinwheel::pad_button_from_name("jump"), -1);
}

}  // namespace
