// What reading every key costs a frame: Input::update with and without the
// all-key scan the front-end screens ask for (the options screen waits for
// any key; the title and the stage select read O). The real SDL key state is
// read, so run it on a display or under xvfb-run.

#include <benchmark/benchmark.h>

#include "input/Input.h"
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

}  // namespace
