// Reading the game's models with its .x reader: every model of media/model,
// the way a stage's first frame loads its pieces (files already in memory,
// so that the figure is the reader's own).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/d3d9/x_file.h"

namespace {

std::vector<std::string> shipped_models() {
    std::vector<std::string> texts;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(PINWHEEL_SOURCE_DIR) / "media/model")) {
        if (entry.path().extension() != ".x") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        texts.push_back(text.str());
    }
    return texts;
}

void BM_ReadEveryShippedModel(benchmark::State& state) {
    const std::vector<std::string> texts = shipped_models();
    if (texts.empty()) {
        state.SkipWithError("no models: make the media with: cmake --build build --target media");
        return;
    }
    size_t bytes = 0;
    for (const std::string& text : texts) bytes += text.size();
    for (auto _ : state) {
        for (const std::string& text : texts) {
            platform::d3d9::XModel model;
            std::string error;
            benchmark::DoNotOptimize(platform::d3d9::read_x_file(text, model, error));
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_ReadEveryShippedModel)->Unit(benchmark::kMillisecond);

}  // namespace
