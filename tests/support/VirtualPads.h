#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/autoplay.h"

namespace test_support {

// Turns the harness's side of the platform on, with a driver that does
// nothing: time is virtual, keys are scripted, and of the pads and joysticks
// only virtual ones are read (a pad on the desk cannot disturb a test).
void use_scripted_devices();

// Tests with the harness's virtual pads, each pulled out again at the end.
class VirtualPadTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { use_scripted_devices(); }
    void TearDown() override;

    // Plugs a pad in and lets the pad functions see it; its number.
    int plug(platform::autoplay::VirtualPadKind kind = platform::autoplay::VirtualPadKind::standard,
             bool rumble = false);
    void pull(int pad);
    // Hands SDL's events (a pad plugged in, pulled out, used) on, as the message loop does.
    static void pump();

    std::vector<int> plugged_;
};

}  // namespace test_support
