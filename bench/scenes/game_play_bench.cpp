// One game-play frame of the real game at 640 × 480, through the autoplay
// harness: the random city, the extension stage "city" and the heaviest main
// stage (2-4). Each iteration is one harness run that plays the stage for a
// while (so that the start's fades are over), then measures 200 frames; the
// iteration time is the wall time of a frame, and the counters are the CPU
// time of a frame (all threads of the process, the software renderer's
// included, and the game's own thread alone), draw calls and triangles a
// frame, and the run's peak memory.
//
// Needs a display and the generated media; for the software renderer's
// figures run under xvfb-run with LIBGL_ALWAYS_SOFTWARE=1 (README, "Frame
// time"). PINWHEEL_BENCH_MEDIA names another media folder to play on and
// PINWHEEL_BENCH_AUTOPLAY another harness to play with (one that knows the
// script line "measure"), for comparing with another build of the game.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr int warm_up_frames = 150;
constexpr int measured_frames = 200;

fs::path media_folder() {
    if (const char* other = std::getenv("PINWHEEL_BENCH_MEDIA")) return other;
    return fs::path(PINWHEEL_SOURCE_DIR) / "media";
}

std::string harness() {
    if (const char* other = std::getenv("PINWHEEL_BENCH_AUTOPLAY")) return other;
    return PINWHEEL_AUTOPLAY;
}

struct FrameCost {
    double wall_ms = 0, cpu_ms = 0, main_thread_cpu_ms = 0, draws = 0, triangles = 0, peak_mb = 0;
};

// A game folder on the media with 640 × 480, no sound, and the stage select on
// the page the stage's folder needs.
class GameFolder {
public:
    explicit GameFolder(bool extension_stage) {
        // A name of this process and run, so that a folder left by a killed run is never in the way.
        static int runs = 0;
        path_ = fs::temp_directory_path() /
                ("pinwheel-bench-play-" + std::to_string(getpid()) + "-" + std::to_string(++runs));
        fs::remove_all(path_);
        fs::create_directories(path_ / "save");
        fs::create_directories(path_ / "log");
        fs::create_symlink(media_folder(), path_ / "media");
        std::ofstream(path_ / "pinwheel.config") << "video.width 640\nvideo.height 480\naudio.mute 1\n";
        std::ofstream(path_ / "save/pinwheel.save") << "stage-select.page " << (extension_stage ? 3 : 0) << "\n";
    }
    ~GameFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }

    // Plays the stage ("" the random city) and reads the harness's measurement; false if the run failed.
    bool play(const std::string& stage, FrameCost& cost) const {
        std::ofstream(path_ / "bench.script") << "play " << stage << "\nframes " << warm_up_frames << "\nmeasure "
                                              << measured_frames << "\nquit\n";
        std::string command = "cd '" + path_.string() + "' && '" + harness() + "' bench.script > run.log 2>&1";
        if (std::system(command.c_str()) != 0) return false;
        std::ifstream log(path_ / "run.log");
        std::stringstream text;
        text << log.rdbuf();
        std::smatch found;
        const std::string output = text.str();
        // A harness from before the game's own thread was measured leaves that figure out.
        const std::regex report(R"(a frame: wall ([0-9.]+) ms, cpu ([0-9.]+) ms(?: \(main thread ([0-9.]+) ms\))?, )"
                                R"(draws ([0-9.]+), triangles ([0-9]+); peak memory ([0-9.]+) MB)");
        if (!std::regex_search(output, found, report)) return false;
        cost = {std::stod(found[1]), std::stod(found[2]), found[3].matched ? std::stod(found[3]) : 0.0,
                std::stod(found[4]), std::stod(found[5]), std::stod(found[6])};
        return true;
    }

private:
    fs::path path_;
};

void GamePlayFrame(benchmark::State& state, const std::string& stage, bool extension_stage) {
    const fs::path media = media_folder();
    if (!fs::exists(media / "object/building-100") || !fs::exists(media / "model/sky-box.x")) {
        state.SkipWithError("the game's media are not generated (build the target media)");
        return;
    }
    GameFolder folder(extension_stage);
    for (auto _ : state) {
        FrameCost cost;
        if (!folder.play(stage, cost)) {
            state.SkipWithError("the game failed (is there a display?)");
            return;
        }
        state.SetIterationTime(cost.wall_ms / 1000.0);
        state.counters["cpu_ms"] = cost.cpu_ms;
        state.counters["main_cpu_ms"] = cost.main_thread_cpu_ms;
        state.counters["draws"] = cost.draws;
        state.counters["triangles"] = cost.triangles;
        state.counters["peak_MB"] = cost.peak_mb;
    }
}

double smallest(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }

}  // namespace

// Iteration time is the wall time of one frame. Run with --benchmark_repetitions=N
// for the min and median of N runs.
BENCHMARK_CAPTURE(GamePlayFrame, RandomCity, std::string(), false)
    ->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", smallest);
BENCHMARK_CAPTURE(GamePlayFrame, ExtensionCity, std::string("city"), true)
    ->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", smallest);
BENCHMARK_CAPTURE(GamePlayFrame, Stage2_4, std::string("2-4"), false)
    ->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", smallest);
