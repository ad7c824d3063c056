// Game-play frames of the real game through the autoplay harness: the random
// city, the extension stage "city" and the heaviest main stage (2-4). Each
// iteration is one harness run. The steady frames come after the start's
// fades are over (150 frames); the stage from its start (RandomCityFromStart)
// takes its first 350 frames, the start's cross-fades included (not the frame
// that loads the stage). The iteration time is the wall time of a frame; the
// counters are the CPU time of a frame (all threads of the process, the
// software renderer's included, and the game's own thread alone), draw calls
// and triangles a frame, the run's peak memory, and the spread of the frames'
// wall times (p50_ms … max_ms). The variants "with a ghost" play the same
// with a kept run in the save folder, which races along as a ghost: for the
// random city a clear the harness makes first (the same city: both runs
// start it on the harness's first frame, from the same seed), standing a few
// units ahead of the player for most of the measured frames; for stage 2-4 a
// restless run of ten minutes (RestlessRun.h) kept on its stage file.
//
// The random city at 640 × 480 is also set beside what any picture must cost:
// the raw-GL reference program (bench/quad_reference) draws one full-screen
// quad with the city's shader into the same target and shows it the same way
// (straight into the window's framebuffer, showing it by the swap alone), in
// the same game folder right after the game's run; quad_cpu_ms is its CPU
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

#include "../replay/RestlessRun.h"
#include "replay/Replay.h"

namespace {

namespace fs = std::filesystem;

constexpr int steady_warm_up_frames = 150;
constexpr int steady_frames = 200;
constexpr int from_start_frames = 350;
constexpr int quad_frames = 300;

// A clear of the random city that walks a few units, stands, and walks on
// into the goal once the measured frames are over.
constexpr const char* random_city_clear =
    "play\nframes 60\nkey W down\nframes 120\nkey W up\nframes 250\nkey W down\nuntil goal 1000\nkey W up\n"
    "until scene stage_outro 1000\nframes 2\n";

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

    // Keeps a run of the stage ("" the random city) in the save folder, to race as a ghost; false if that failed.
    bool keep_run(const std::string& stage) const {
        if (!stage.empty()) {
            const std::string digest = pinwheel::stage_file_digest((media_folder() / "stage" / (stage + ".stage")).string());
            std::ofstream(path_ / "save" / ("stage." + stage + ".replay"))
                << pinwheel::replay_to_text(bench::restless_kept_run(stage, digest));
            return !digest.empty();
        }
        // Made once for all repetitions: a clear through the harness takes a while.
        static std::string kept_clear;
        if (kept_clear.empty()) {
            if (!run_script(random_city_clear)) return false;
            kept_clear = read(path_ / "save/random-city.replay");
        } else {
            std::ofstream(path_ / "save/random-city.replay") << kept_clear;
        }
        return !kept_clear.empty();
    }

    // Plays the stage ("" the random city), lets `warm_up` frames pass after
    // the one that loads it, measures `frames` and reads the harness's
    // measurement; false if the run failed, or if a ghost was wanted
    // (`ghost`) and not there.
    bool play(const std::string& stage, bool ghost, int warm_up, int frames, FrameCost& cost) const {
        std::ostringstream script;
        script << "play " << stage << "\nframes " << 1 + warm_up << "\nmeasure " << frames
               << "\nreport after.txt\nquit\n";
        if (!run_script(script.str())) return false;
        if (ghost != (read(path_ / "after.txt").find(" ghost ") != std::string::npos)) return false;
        std::smatch found;
        const std::string output = read(path_ / "run.log");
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
        const std::string command = "cd '" + path_.string() + "' && '" + std::string(PINWHEEL_QUAD_REFERENCE) +
                                    "' --width " + std::to_string(width_) + " --height " + std::to_string(height_) +
                                    " --frames " + std::to_string(quad_frames) + " --show window > run.log 2>&1";
        if (std::system(command.c_str()) != 0) return false;
        std::smatch found;
        const std::string output = read(path_ / "run.log");
        if (!std::regex_search(output, found, std::regex(R"(quad: .* cpu ([0-9.]+) ms)"))) return false;
        cpu_ms = std::stod(found[1]);
        return true;
    }

private:
    bool run_script(const std::string& script) const {
        std::ofstream(path_ / "bench.script") << script;
        std::error_code ignored;
        fs::remove(path_ / "after.txt", ignored);
        std::string command = "cd '" + path_.string() + "' && '" + harness() + "' bench.script > run.log 2>&1";
        return std::system(command.c_str()) == 0;
    }
    static std::string read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path path_;
    int width_, height_;
};

struct Run {
    std::string stage;  // "" for the random city
    bool extension_stage;
    bool ghost;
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
    if (run.ghost && !folder.keep_run(run.stage)) {
        state.SkipWithError("no run to race could be kept (is there a display?)");
        return;
    }
    for (auto _ : state) {
        FrameCost cost;
        const bool played = run.from_start
                                ? folder.play(run.stage, run.ghost, 0, from_start_frames, cost)
                                : folder.play(run.stage, run.ghost, steady_warm_up_frames, steady_frames, cost);
        if (!played) {
            state.SkipWithError("the game failed (is there a display?), or the ghost was missing");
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
#define PINWHEEL_GAME_PLAY(name, ...)                        \
    BENCHMARK_CAPTURE(GamePlayFrame, name, Run{__VA_ARGS__}) \
        ->UseManualTime()                                    \
        ->Iterations(1)                                      \
        ->Unit(benchmark::kMillisecond)                      \
        ->ComputeStatistics("min", smallest)

//                 name                  stage  ext.   ghost  width height from start beside the quad
PINWHEEL_GAME_PLAY(RandomCity,           "",    false, false, 640,  480,   false,     true);
PINWHEEL_GAME_PLAY(ExtensionCity,        "city", true, false, 640,  480,   false,     false);
PINWHEEL_GAME_PLAY(Stage2_4,             "2-4", false, false, 640,  480,   false,     false);
PINWHEEL_GAME_PLAY(RandomCityWithGhost,  "",    false, true,  640,  480,   false,     false);
PINWHEEL_GAME_PLAY(Stage2_4WithGhost,    "2-4", false, true,  640,  480,   false,     false);
PINWHEEL_GAME_PLAY(RandomCityFromStart,  "",    false, false, 640,  480,   true,      false);
PINWHEEL_GAME_PLAY(RandomCity_1280x720,  "",    false, false, 1280, 720,   false,     false);
PINWHEEL_GAME_PLAY(RandomCity_1920x1080, "",    false, false, 1920, 1080,  false,     false);
