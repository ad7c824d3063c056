// Every moving object steps through the stage map every frame; these measure
// one step of the enemy (three highest-cell probes) and stamping a piece.
#include <benchmark/benchmark.h>

#include <memory>

#include "play/Enemy.h"
#include "world/Stage.h"

namespace {

struct Standing : pinwheel::ActiveObject {
    void update() override {}
};

void BM_EnemyStep(benchmark::State& state) {
    pinwheel::Stage stage;
    for (int x = 0; x < 1000; x += 7) {
        for (int z = 0; z < 1000; z += 5) stage.get_cell(x, z).height = 4;
    }
    Standing target;
    target.position_ = vector3(520.0f, 0.0f, 520.0f);
    pinwheel::Enemy enemy;
    enemy.set_stage(&stage);
    enemy.set_target(&target);
    enemy.start_position_ = vector3(500.5f, 0.0f, 500.5f);
    enemy.restart();
    for (auto _ : state) {
        enemy.update();
        benchmark::DoNotOptimize(enemy.position_);
    }
}
BENCHMARK(BM_EnemyStep);

void BM_StagePut(benchmark::State& state) {
    pinwheel::GridData piece(8, 8);
    for (int i = 0; i < 8; ++i) piece.get_cell(i, i).height = 10;
    auto stage = std::make_unique<pinwheel::Stage>();
    int n = 0;
    for (auto _ : state) {
        int x = (n % 100) * 10;
        int z = (n / 100 % 100) * 10;
        if (n % 10000 == 0) {
            // A fresh, flat stage, so that every put stamps its piece.
            state.PauseTiming();
            stage = std::make_unique<pinwheel::Stage>();
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(stage->put(x + 8, 0, z + 8, 90 * (n % 4), piece));
        ++n;
    }
}
BENCHMARK(BM_StagePut);

}  // namespace
