// Frame cost (update and render) of the random city at 640 × 480, measured
// on the game's own media through the autoplay harness: one run builds the
// city and stops, a second plays N frames more; the difference over N is the
// cost of one frame. Needs a display and the generated media (run under
// xvfb-run with LIBGL_ALWAYS_SOFTWARE=1 for the software renderer's figure).
// PINWHEEL_BENCH_MEDIA names another media folder to play on.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

fs::path media_folder() {
    if (const char* other = std::getenv("PINWHEEL_BENCH_MEDIA")) return other;
    return fs::path(PINWHEEL_SOURCE_DIR) / "media";
}

class GameFolder {
public:
    GameFolder() {
        path_ = fs::temp_directory_path() / ("pinwheel-bench-play-" + std::to_string(std::rand()));
        fs::create_directories(path_ / "save");
        fs::create_directories(path_ / "log");
        fs::create_symlink(media_folder(), path_ / "media");
        std::ofstream(path_ / "pinwheel.config") << "video.width 640\nvideo.height 480\naudio.mute 1\n";
    }
    ~GameFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }

    // Seconds the harness takes to play the random city for `frames` frames.
    double play(int frames) const {
        std::ofstream(path_ / "bench.script") << "play\nframes " << frames << "\nquit\n";
        std::string command = "cd '" + path_.string() + "' && '" PINWHEEL_AUTOPLAY "' bench.script > /dev/null 2>&1";
        auto start = std::chrono::steady_clock::now();
        int result = std::system(command.c_str());
        auto end = std::chrono::steady_clock::now();
        if (result != 0) return -1.0;
        return std::chrono::duration<double>(end - start).count();
    }

private:
    fs::path path_;
};

void RandomCityFrame(benchmark::State& state) {
    const fs::path media = media_folder();
    if (!fs::exists(media / "object/building-100") || !fs::exists(media / "model/sky-box.x")) {
        state.SkipWithError("the game's media are not generated (build the target media)");
        return;
    }
    const int frames = static_cast<int>(state.range(0));
    GameFolder folder;
    for (auto _ : state) {
        double set_up = folder.play(1);
        double played = folder.play(1 + frames);
        if (set_up < 0 || played < 0) {
            state.SkipWithError("the game failed (is there a display?)");
            return;
        }
        state.SetIterationTime((played - set_up) / frames);
    }
}

}  // namespace

// Iteration time is one frame.
BENCHMARK(RandomCityFrame)->Arg(200)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
