/*
 * Wraps the harness's virtual pads for gtest: the suite turns scripted devices on once, plug and
 * pull keep plugged_ in step, and TearDown pulls whatever is left, each step followed by pump.
 */
#include "support/VirtualPads.h"

#include <algorithm>

#include "platform/win32.h"

namespace test_support {

void use_scripted_devices() {
    struct NoDriver : platform::autoplay::Driver {
        void before_frame() override {}
    };
    // Static, so the driver outlives this call while the platform keeps its address.
    static NoDriver driver;
    platform::autoplay::enable(&driver);
}

void VirtualPadTest::TearDown() {
    for (int pad : plugged_) platform::autoplay::detach_pad(pad);
    plugged_.clear();
    pump();
}

int VirtualPadTest::plug(platform::autoplay::VirtualPadKind kind, bool rumble) {
    int number = 0;
    EXPECT_EQ(platform::autoplay::attach_pad(kind, rumble, number), "");
    plugged_.push_back(number);
    pump();
    return number;
}

void VirtualPadTest::pull(int pad) {
    EXPECT_EQ(platform::autoplay::detach_pad(pad), "");
    plugged_.erase(std::remove(plugged_.begin(), plugged_.end(), pad), plugged_.end());
    pump();
}

void VirtualPadTest::pump() {
    MSG message{};
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
}

}  // namespace test_support
