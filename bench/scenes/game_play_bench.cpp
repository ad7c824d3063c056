// Game-play frames of the real game through the autoplay harness: the random
// city, the extension stage "city" and the heaviest main stage (2-4). Each
// iteration is one harness run. The steady frames (GamePlayFrame) come after
// the start's fades are over (150 frames); the stage from its start
// (GamePlayFromStart) takes its first 350 frames, the start's cross-fades
// included (not the frame that loads the stage). The iteration time is the
// wall time of a frame; the counters are the CPU time of a frame (all threads
// of the process, the software renderer's included, and the game's own
// thread alone), draw calls and triangles a frame, the run's peak memory, and
// the spread of the frames' wall times (p50_ms … max_ms).
//
// The random city at 640 × 480 is also set beside what any picture must cost:
// the raw-GL reference program (bench/quad_reference) draws one full-screen
// quad with the city's shader into the same target and shows it the same way,
// in the same game folder right after the game's run; quad_cpu_ms is its CPU
// time of a frame and cpu_vs_quad the game's CPU time of a frame over it.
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

constexpr int steady_warm_up_frames = 150;
constexpr int steady_frames = 200;
constexpr int from_start_frames = 350;
constexpr int quad_frames = 300;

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
    double p50_ms = 0, p95_ms = 0, p99_ms = 0, max_ms = 0;
};

std::string read_file(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A game folder on the media with the given picture size, no sound, and the
// stage select on the page the stage's folder needs.
class GameFolder {
public:
    GameFolder(bool extension_stage, int width, int height) : width_(width), height_(height) {
        // A name of this process and run, so that a folder left by a killed run is never in the way.
        static int runs = 0;
        path_ = fs::temp_directory_path() /
                ("pinwheel-bench-play-" + std::to_string(getpid()) + "-" + std::to_string(++runs));
        fs::remove_all(path_);
        fs::create_directories(path_ / "save");
        fs::create_directories(path_ / "log");
        fs::create_symlink(media_folder(), path_ / "media");
        std::ofstream(path_ / "pinwheel.config")
            << "video.width " << width << "\nvideo.height " << height << "\naudio.mute 1\n";
        std::ofstream(path_ / "save/pinwheel.save") << "stage-select.page " << (extension_stage ? 3 : 0) << "\n";
    }
    ~GameFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }

    // Plays the stage ("" the random city), lets `warm_up` frames pass after
    // the one that loads it, measures `frames` and reads the harness's
    // measurement; false if the run failed.
    bool play(const std::string& stage, int warm_up, int frames, FrameCost& cost) const {
        std::ofstream(path_ / "bench.script") << "play " << stage << "\nframes " << 1 + warm_up << "\nmeasure "
                                              << frames << "\nquit\n";
        if (!run("'" + harness() + "' bench.script")) return false;
        const std::string output = read_file(path_ / "run.log");
        std::smatch found;
        // A harness from before the game's own thread or the spread of the
        // frames were measured leaves those figures out.
        const std::regex report(R"(a frame: wall ([0-9.]+) ms, cpu ([0-9.]+) ms(?: \(main thread ([0-9.]+) ms\))?, )"
                                R"(draws ([0-9.]+), triangles ([0-9]+); peak memory ([0-9.]+) MB)"
                                R"((?:; frame time p50 ([0-9.]+) ms, p95 ([0-9.]+) ms, p99 ([0-9.]+) ms, max ([0-9.]+) ms)?)");
        if (!std::regex_search(output, found, report)) return false;
        auto number = [&](int group) { return found[group].matched ? std::stod(found[group]) : 0.0; };
        cost = {number(1), number(2), number(3), number(4), number(5), number(6),
                number(7), number(8), number(9), number(10)};
        return true;
    }

    // The reference quad's CPU time of a frame, drawn at the folder's size; false if it failed.
    bool quad_cpu_ms(double& cpu_ms) const {
        const std::string command = "'" + std::string(PINWHEEL_QUAD_REFERENCE) + "' --width " +
                                    std::to_string(width_) + " --height " + std::to_string(height_) + " --frames " +
                                    std::to_string(quad_frames);
        if (!run(command)) return false;
        std::smatch found;
        const std::string output = read_file(path_ / "run.log");
        if (!std::regex_search(output, found, std::regex(R"(quad: .* cpu ([0-9.]+) ms)"))) return false;
        cpu_ms = std::stod(found[1]);
        return true;
    }

private:
    bool run(const std::string& command) const {
        const std::string line = "cd '" + path_.string() + "' && " + command + " > run.log 2>&1";
        return std::system(line.c_str()) == 0;
    }

    fs::path path_;
    int width_, height_;
};

struct Run {
    std::string stage;  // "" for the random city
    bool extension_stage;
    int width, height;
    bool from_start;
    bool beside_quad;
};

void GamePlayFrame(benchmark::State& state, const Run& run) {
    const fs::path media = media_folder();
    if (!fs::exists(media / "object/building-100") || !fs::exists(media / "model/sky-box.x")) {
        state.SkipWithError("the game's media are not generated (build the target media)");
        return;
    }
    GameFolder folder(run.extension_stage, run.width, run.height);
    for (auto _ : state) {
        FrameCost cost;
        const bool played = run.from_start ? folder.play(run.stage, 0, from_start_frames, cost)
                                           : folder.play(run.stage, steady_warm_up_frames, steady_frames, cost);
        if (!played) {
            state.SkipWithError("the game failed (is there a display?)");
            return;
        }
        state.SetIterationTime(cost.wall_ms / 1000.0);
        state.counters["cpu_ms"] = cost.cpu_ms;
        state.counters["main_cpu_ms"] = cost.main_thread_cpu_ms;
        state.counters["draws"] = cost.draws;
        state.counters["triangles"] = cost.triangles;
        state.counters["peak_MB"] = cost.peak_mb;
        state.counters["p50_ms"] = cost.p50_ms;
        state.counters["p95_ms"] = cost.p95_ms;
        state.counters["p99_ms"] = cost.p99_ms;
        state.counters["max_ms"] = cost.max_ms;
        if (run.beside_quad) {
            double quad_cpu_ms = 0;
            if (!folder.quad_cpu_ms(quad_cpu_ms) || !(quad_cpu_ms > 0)) {
                state.SkipWithError("the reference quad failed");
                return;
            }
            state.counters["quad_cpu_ms"] = quad_cpu_ms;
            state.counters["cpu_vs_quad"] = cost.cpu_ms / quad_cpu_ms;
        }
    }
}

double smallest(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }

}  // namespace

// Iteration time is the wall time of one frame. Run with --benchmark_repetitions=N
// for the min and median of N runs.
#define PINWHEEL_GAME_PLAY(name, ...)                 \
    BENCHMARK_CAPTURE(GamePlayFrame, name, Run{__VA_ARGS__}) \
        ->UseManualTime()                             \
        ->Iterations(1)                               \
        ->Unit(benchmark::kMillisecond)               \
        ->ComputeStatistics("min", smallest)

PINWHEEL_GAME_PLAY(RandomCity, "", false, 640, 480, false, true);
PINWHEEL_GAME_PLAY(ExtensionCity, "city", true, 640, 480, false, false);
PINWHEEL_GAME_PLAY(Stage2_4, "2-4", false, 640, 480, false, false);
PINWHEEL_GAME_PLAY(RandomCityFromStart, "", false, 640, 480, true, false);
PINWHEEL_GAME_PLAY(RandomCity_1280x720, "", false, 1280, 720, false, false);
PINWHEEL_GAME_PLAY(RandomCity_1920x1080, "", false, 1920, 1080, false, false);
