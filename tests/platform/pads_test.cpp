// Game pads and joysticks through SDL, driven with SDL's virtual joysticks: a
// pad is opened when it is plugged in and let go when it is pulled out, the
// one that last gave input is read, and a joystick SDL cannot map stays
// joystick 1.

#include <gtest/gtest.h>

#include <string>

#include "platform/autoplay.h"
#include "platform/gamepad.h"
#include "platform/mmsystem.h"
#include "platform/sdl/host.h"
#include "support/FrontEndFolder.h"
#include "support/TestSupport.h"
#include "support/VirtualPads.h"

namespace {

using platform::autoplay::VirtualPadKind;

class VirtualPads : public test_support::VirtualPadTest {
protected:
    static void press(int pad, const char* button, bool down) {
        EXPECT_EQ(platform::autoplay::set_pad_button(pad, button, down), "");
        pump();
    }
    static GAMEPAD_STATE state() {
        GAMEPAD_STATE read{};
        EXPECT_EQ(GamepadGetState(&read), ERROR_SUCCESS);
        return read;
    }
};

TEST_F(VirtualPads, APlugInIsReadAtOnceAndAPullOutLetsGo) {
    GAMEPAD_STATE read{};
    ASSERT_EQ(GamepadGetState(&read), ERROR_DEVICE_NOT_CONNECTED);
    const DWORD removals = GamepadGetRemovalCount();

    const int pad = plug(VirtualPadKind::standard);
    press(pad, "a", true);
    press(pad, "lefttrigger", true);
    EXPECT_EQ(platform::autoplay::set_pad_axis(pad, "rightx", -20000), "");
    EXPECT_EQ(platform::autoplay::set_pad_axis(pad, "lefty", 32767), "");
    pump();
    read = state();
    EXPECT_EQ(read.dwButtons, (1u << GAMEPAD_BUTTON_A) | (1u << GAMEPAD_BUTTON_LEFT_TRIGGER));
    EXPECT_EQ(read.sRightX, -20000);
    EXPECT_EQ(read.sLeftY, 32767);
    EXPECT_EQ(read.sLeftTrigger, 32767);

    pull(pad);
    EXPECT_EQ(GamepadGetState(&read), ERROR_DEVICE_NOT_CONNECTED);
    EXPECT_EQ(read.dwButtons, 0u);
    EXPECT_EQ(GamepadGetRemovalCount(), removals + 1);
    EXPECT_EQ(GamepadSetRumble(100, 100, 10), ERROR_DEVICE_NOT_CONNECTED);
}

TEST_F(VirtualPads, ThePadThatLastGaveInputIsRead) {
    const int first = plug(VirtualPadKind::standard);
    const int second = plug(VirtualPadKind::playstation);
    // The pad plugged in last is the one meant.
    GAMEPAD_INFO info{};
    ASSERT_EQ(GamepadGetInfo(&info), ERROR_SUCCESS);
    EXPECT_EQ(info.dwFamily, GAMEPAD_FAMILY_PS4);

    press(first, "y", true);
    EXPECT_EQ(state().dwButtons, 1u << GAMEPAD_BUTTON_Y);
    ASSERT_EQ(GamepadGetInfo(&info), ERROR_SUCCESS);
    EXPECT_EQ(info.dwFamily, GAMEPAD_FAMILY_STANDARD);

    // A stick barely touched does not take the lead; one pushed does.
    EXPECT_EQ(platform::autoplay::set_pad_axis(second, "leftx", 3000), "");
    pump();
    EXPECT_EQ(state().dwButtons, 1u << GAMEPAD_BUTTON_Y);
    EXPECT_EQ(platform::autoplay::set_pad_axis(second, "leftx", 30000), "");
    pump();
    EXPECT_EQ(state().sLeftX, 30000);

    // Pulling out the pad in use leaves the other one in use.
    pull(second);
    EXPECT_EQ(state().dwButtons, 1u << GAMEPAD_BUTTON_Y);
}

TEST_F(VirtualPads, RumbleRunsOnlyOnAPadThatHasMotors) {
    const int plain = plug(VirtualPadKind::standard);
    GAMEPAD_INFO info{};
    ASSERT_EQ(GamepadGetInfo(&info), ERROR_SUCCESS);
    EXPECT_EQ(info.dwCaps & GAMEPAD_CAPS_RUMBLE, 0u);
    EXPECT_EQ(GamepadSetRumble(0xFFFF, 0xFFFF, 100), ERROR_NOT_SUPPORTED);

    const int shaking = plug(VirtualPadKind::standard, true);
    ASSERT_EQ(GamepadGetInfo(&info), ERROR_SUCCESS);
    EXPECT_NE(info.dwCaps & GAMEPAD_CAPS_RUMBLE, 0u);
    EXPECT_EQ(GamepadSetRumble(0xFFFF, 0x8000, 100), ERROR_SUCCESS);
    EXPECT_EQ(platform::autoplay::pad_rumbles(shaking), 1);
    EXPECT_EQ(platform::autoplay::pad_rumbles(plain), 0);
}

// A joystick SDL has no mapping for is no pad: the joystick functions read it
// as joystick 1, with their own positions and button bits.
TEST_F(VirtualPads, AJoystickWithoutAMappingIsJoystickOne) {
    JOYINFOEX info{};
    info.dwSize = sizeof info;
    info.dwFlags = JOY_RETURNALL;
    const int pad = plug(VirtualPadKind::standard);
    EXPECT_EQ(joyGetPosEx(JOYSTICKID1, &info), JOYERR_UNPLUGGED);

    const int joystick = plug(VirtualPadKind::joystick);
    press(joystick, "3", true);
    EXPECT_EQ(platform::autoplay::set_pad_axis(joystick, "x", -32768), "");
    pump();
    ASSERT_EQ(joyGetPosEx(JOYSTICKID1, &info), JOYERR_NOERROR);
    EXPECT_EQ(info.dwButtons, 1u << 2);
    EXPECT_EQ(info.dwXpos, 0u);
    EXPECT_EQ(info.dwYpos, 32768u);
    // The pad is still what the pad functions read.
    press(pad, "b", true);
    EXPECT_EQ(state().dwButtons, 1u << GAMEPAD_BUTTON_B);

    pull(joystick);
    EXPECT_EQ(joyGetPosEx(JOYSTICKID1, &info), JOYERR_UNPLUGGED);
}

TEST_F(VirtualPads, TheHarnessRefusesWhatAPadDoesNotHave) {
    const int pad = plug(VirtualPadKind::standard);
    const int joystick = plug(VirtualPadKind::joystick);
    EXPECT_NE(platform::autoplay::set_pad_button(pad, "3", true), "");
    EXPECT_NE(platform::autoplay::set_pad_axis(pad, "z", 0), "");
    EXPECT_NE(platform::autoplay::set_pad_button(joystick, "a", true), "");
    EXPECT_NE(platform::autoplay::set_pad_button(joystick, "9", true), "");
    EXPECT_NE(platform::autoplay::set_pad_button(99, "a", true), "");
    pull(pad);
    EXPECT_NE(platform::autoplay::detach_pad(pad), "");
}

// SDL_GAMECONTROLLERCONFIG gives an unusual pad its mapping: the harness's
// joystick, mapped with its button 3 as Start, opens the options screen from
// the title as a pad's Start does (as a joystick, button 3 is the second
// button, which does nothing there).
TEST_F(VirtualPads, AMappingFromTheEnvironmentMakesAJoystickAPad) {
    if (!test_support::has_display()) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    plug(VirtualPadKind::joystick);
    std::string guid;
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
        if (std::string(SDL_JoystickNameForIndex(index)) != "pinwheel virtual joystick") continue;
        char text[64];
        SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(index), text, sizeof text);
        guid = text;
    }
    ASSERT_EQ(guid.size(), 32u);
    // The GUID carries a checksum of the name, which a mapping leaves out.
    guid.replace(4, 4, "0000");
    front_end_test::FrontEndFolder game;
    const std::string script =
        "pad attach joystick\nframes 2\npad press 1\nframes 2\npad press 3\nframes 1\nuntil scene options 5\n";
    for (bool mapped : {false, true}) {
        if (mapped) {
            const std::string mapping = guid + ",pinwheel virtual joystick,a:b0,b:b1,start:b2,leftx:a0,lefty:a1,";
            setenv("SDL_GAMECONTROLLERCONFIG", mapping.c_str(), 1);
        }
        const test_support::RunResult result = test_support::run_autoplay(game.folder(), script);
        unsetenv("SDL_GAMECONTROLLERCONFIG");
        EXPECT_EQ(result.exit_code, mapped ? 0 : 1) << result.output;
    }
}

}  // namespace
