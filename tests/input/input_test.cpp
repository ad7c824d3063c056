/*
 * Tests Input against scripted devices: keys are set through platform::autoplay and a virtual
 * clock moves time forward. The tests cover each button's history over update and age, default and
 * configured key bindings, scanning all keys, and joystick masks, and also check that FrameTimer
 * paces ticks at its interval. Each test calls load_config before the first update.
 */
#include <gtest/gtest.h>

#include "game/FrameTimer.h"
#include "input/Input.h"
#include "platform/autoplay.h"
#include "platform/mmsystem.h"
#include "settings/Config.h"
#include "support/VirtualPads.h"

namespace {

// Scripted input and the virtual clock stand in for the devices.
class ScriptedDevices : public ::testing::Test {
protected:
    // Runs once for the whole suite, before any test, so every test reads scripted keys and the
    // virtual clock.
    static void SetUpTestSuite() { test_support::use_scripted_devices(); }

    // Releases every virtual key from 1 to 255 so that a key one test left down does not count as
    // held in the next.
    void TearDown() override {
        for (int vk = 1; vk < 256; ++vk) platform::autoplay::set_key(vk, false);
    }
};

// Five frames with W down, down, down, up, up. The checks run in the order pressed, released,
// held, so the first one that holds names the frame's state.
TEST_F(ScriptedDevices, HistoriesTellPressedHeldAndReleased) {
    Input input;
    game::Config config;
    input.load_config(&config);

    const bool down_per_frame[] = {true, true, true, false, false};
    const char* expected[] = {"pressed", "held", "held", "released", "idle"};
    for (int frame = 0; frame < 5; ++frame) {
        platform::autoplay::set_key('W', down_per_frame[frame]);
        input.update();
        const char* state = Input::is_pressed(input.up_)    ? "pressed"
                            : Input::is_released(input.up_) ? "released"
                            : Input::is_held(input.up_)     ? "held"
                                                            : "idle";
        EXPECT_STREQ(state, expected[frame]) << "frame " << frame;
    }
}

// Two updates take the left button from pressed to held. Each age then moves the button one step
// further with no update in between.
TEST_F(ScriptedDevices, AgingReleasesHeldButtonsForOneFrame) {
    Input input;
    game::Config config;
    input.load_config(&config);
    platform::autoplay::set_key(VK_LBUTTON, true);
    input.update();
    input.update();
    EXPECT_TRUE(Input::is_held(input.a_));
    input.age();
    EXPECT_TRUE(Input::is_released(input.a_));
    input.age();
    // After the second age, the low two bits of the history are zero, as they are for a button
    // that was never down.
    EXPECT_EQ(input.a_ & 3u, 0u);
}

TEST_F(ScriptedDevices, DefaultBindingsMapKeysAndMouseButtons) {
    struct Case {
        int virtual_key;
        // A pointer to a member, so one loop can check whichever button field each key should set.
        std::uint32_t Input::*button;
    };
    const Case cases[] = {
        {'A', &Input::left_}, {'D', &Input::right_}, {'W', &Input::up_},      {'S', &Input::down_},
        {VK_LBUTTON, &Input::a_}, {VK_RBUTTON, &Input::b_}, {'1', &Input::x_}, {'2', &Input::y_},
        {'Q', &Input::l_},    {'E', &Input::r_},     {VK_ESCAPE, &Input::escape_},
    };
    for (const Case& c : cases) {
        // A fresh Input and Config for each case, so no history carries over from the previous
        // key.
        Input input;
        game::Config config;
        input.load_config(&config);
        platform::autoplay::set_key(c.virtual_key, true);
        input.update();
        // The key is released only after update has read it; is_pressed below checks the history
        // of that update.
        platform::autoplay::set_key(c.virtual_key, false);
        EXPECT_TRUE(Input::is_pressed(input.*c.button)) << "virtual key " << c.virtual_key;
    }
}

// The settings bind up to 'I' and a to the space bar. 'W' is also held, but held alone would not
// show that the new binding is read.
TEST_F(ScriptedDevices, BindingsComeFromTheSettings) {
    game::Config config;
    config.set<char>("input.key.up", 'I');
    config.set<int>("input.key.a", VK_SPACE);
    Input input;
    input.load_config(&config);
    platform::autoplay::set_key('I', true);
    platform::autoplay::set_key(VK_SPACE, true);
    platform::autoplay::set_key('W', true);
    input.update();
    EXPECT_TRUE(Input::is_held(input.up_));
    EXPECT_TRUE(Input::is_held(input.a_));
    EXPECT_EQ(input.key_up_, 'I');
}

// A screen waiting for any key: what was held when scanning began is not a
// press; then the lowest key that goes down is.
TEST_F(ScriptedDevices, ScanningAllKeysReportsKeysThatGoDown) {
    Input input;
    game::Config config;
    input.load_config(&config);
    // 'O' goes down before scanning starts, so once scanning is on it reads as held but never as a
    // press.
    platform::autoplay::set_key('O', true);
    input.update();
    input.set_scan_all_keys(true);
    input.update();
    EXPECT_TRUE(input.is_key_held('O'));
    EXPECT_FALSE(input.is_key_pressed('O'));
    EXPECT_EQ(input.first_pressed_key(), 0);

    platform::autoplay::set_key('Z', true);
    platform::autoplay::set_key(VK_LBUTTON, true);
    input.update();
    // 'Z' (0x5A) and the left mouse button (0x01) go down in the same frame, and the lower code
    // wins.
    EXPECT_EQ(input.first_pressed_key(), VK_LBUTTON);
    EXPECT_TRUE(input.is_key_pressed('Z'));
    input.update();
    // Both keys are still down, so there is no new press and the result is 0.
    EXPECT_EQ(input.first_pressed_key(), 0);

    // Away from the game every key is let go; coming back is a new press.
    input.age();
    EXPECT_FALSE(input.is_key_held('Z'));
    input.update();
    EXPECT_TRUE(input.is_key_pressed('Z'));

    input.set_scan_all_keys(false);
    input.update();
    // With scanning off, update no longer records individual keys, so 'Z' is not held even though
    // it is still down.
    EXPECT_FALSE(input.is_key_held('Z'));
    EXPECT_EQ(input.first_pressed_joystick_button(), 0);
}

// Button n maps to bit (n − 1) taken modulo 32. So 32 and 0 both give bit 31, and 33 wraps round
// to bit 0.
TEST(JoystickMask, ButtonNumbersAreOneBasedAndWrap) {
    struct Case {
        int number;
        std::uint32_t mask;
    };
    const Case cases[] = {{1, 1u}, {3, 4u}, {6, 32u}, {32, 0x80000000u}, {0, 0x80000000u}, {33, 1u}};
    for (const Case& c : cases) EXPECT_EQ(Input::joystick_mask(c.number), c.mask) << c.number;
}

TEST_F(ScriptedDevices, FrameTimerPacesAtTheIntervalAndCountsFramesPerSecond) {
    FrameTimer timer;
    timer.start();
    EXPECT_EQ(timer.interval_, 20);
    timer.interval_ = 15;
    // Virtual time is far past 15 ms since time 0: the first check is due.
    EXPECT_TRUE(timer.tick());
    EXPECT_FALSE(timer.tick());
    Sleep(14);
    // 14 ms is short of the 15 ms interval; one more millisecond makes the tick due.
    EXPECT_FALSE(timer.tick());
    Sleep(1);
    EXPECT_TRUE(timer.tick());
    int frames = 0;
    // Over 2000 virtual ms, a tick falls due every 15 ms: 133 × 15 = 1995, so 133 ticks.
    for (int ms = 0; ms < 2000; ++ms) {
        Sleep(1);
        if (timer.tick()) ++frames;
    }
    EXPECT_EQ(frames, 133);
    // 1000 / 15 ≈ 66.7 ticks a second, so the count reads 66 or 67 depending on where its
    // one-second window falls.
    EXPECT_GE(timer.fps_, 66);
    EXPECT_LE(timer.fps_, 67);
    // Sleep only advances the virtual clock, so the timer's stored time equals the clock exactly.
    EXPECT_EQ(timer.current_time_, timeGetTime());
}

}  // namespace
