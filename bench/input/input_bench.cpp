// What reading the input costs a frame: Input::update with and without the
// all-key scan the front-end screens ask for (the options screen waits for
// any key; the title and the stage select read O), and with a game pad
// plugged in (an SDL virtual pad, its stick and a button held) against none.
// The real SDL key state is read, so run it on a display or under xvfb-run.

#include <benchmark/benchmark.h>

#include <memory>

#include "input/Input.h"
#include "platform/autoplay.h"
#include "platform/gamepad.h"
#include "settings/Config.h"

namespace {

void BM_InputUpdate(benchmark::State& state) {
    Input input;
    game::Config config;
    input.load_config(&config);
    input.set_scan_all_keys(state.range(0) != 0);
    for (auto _ : state) {
        input.update();
        benchmark::DoNotOptimize(input.first_pressed_key());
    }
}
BENCHMARK(BM_InputUpdate)->ArgName("scan_all_keys")->Arg(0)->Arg(1);

// A virtual pad for the benchmark's lifetime, plugged in and held as a player would.
class HeldPad {
public:
    HeldPad() {
        if (!platform::autoplay::attach_pad(platform::autoplay::VirtualPadKind::standard, true, number_).empty()) return;
        platform::autoplay::set_pad_axis(number_, "lefty", -32768);
        platform::autoplay::set_pad_axis(number_, "rightx", 20000);
        platform::autoplay::set_pad_button(number_, "a", true);
        // The message loop hands SDL's "plugged in" to the pad functions.
        MSG message{};
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        }
    }
    ~HeldPad() {
        if (number_) platform::autoplay::detach_pad(number_);
    }
    bool plugged_in() const {
        GAMEPAD_STATE state{};
        return GamepadGetState(&state) == ERROR_SUCCESS;
    }

private:
    int number_ = 0;
};

// The whole input a frame, with no pad and with one: the difference is what the pad costs.
void BM_InputUpdateWithPad(benchmark::State& state) {
    std::unique_ptr<HeldPad> pad;
    if (state.range(0) != 0) {
        pad = std::make_unique<HeldPad>();
        if (!pad->plugged_in()) {
            state.SkipWithError("no virtual pad could be plugged in");
            return;
        }
    }
    Input input;
    game::Config config;
    input.load_config(&config);
    input.set_pad_shoulders_turn_wheel(true);
    for (auto _ : state) {
        input.update();
        benchmark::DoNotOptimize(input.mouse_dx_);
    }
}
BENCHMARK(BM_InputUpdateWithPad)->ArgName("pad")->Arg(0)->Arg(1);

// The pad's own read: the buttons, sticks and triggers of the pad in use.
void BM_GamepadGetState(benchmark::State& state) {
    HeldPad pad;
    if (!pad.plugged_in()) {
        state.SkipWithError("no virtual pad could be plugged in");
        return;
    }
    GAMEPAD_STATE read{};
    for (auto _ : state) {
        benchmark::DoNotOptimize(GamepadGetState(&read));
        benchmark::DoNotOptimize(read.dwButtons);
    }
}
BENCHMARK(BM_GamepadGetState);

}  // namespace
