// One game-play frame of the real game at 640 × 480, through the autoplay
// harness: the random city, the extension stage "city" and the heaviest main
// stage (2-4). Each iteration is one harness run that plays the stage for a
// while (so that the start's fades are over), then measures 200 frames; the
// iteration time is the wall time of a frame, and the counters are the CPU
// time of a frame (all threads of the process, the software renderer's
// included, and the game's own thread alone), draw calls and triangles a
// frame, and the run's peak memory. The variants "with a ghost" play the same
// with a kept run in the save folder, which races along as a ghost: for the
// random city a clear the harness makes first (the same city: both runs
// start it on the harness's first frame, from the same seed), standing a few
// units ahead of the player for most of the measured frames; for stage 2-4 a
// restless run of ten minutes (RestlessRun.h) kept on its stage file.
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

constexpr int warm_up_frames = 150;
constexpr int measured_frames = 200;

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

    // Plays the stage ("" the random city) and reads the harness's measurement; false if the run failed, or
    // if a ghost was wanted (`ghost`) and not there.
    bool play(const std::string& stage, bool ghost, FrameCost& cost) const {
        std::ostringstream script;
        script << "play " << stage << "\nframes " << warm_up_frames << "\nmeasure " << measured_frames
               << "\nreport after.txt\nquit\n";
        if (!run_script(script.str())) return false;
        if (ghost != (read(path_ / "after.txt").find(" ghost ") != std::string::npos)) return false;
        std::smatch found;
        const std::string output = read(path_ / "run.log");
        // A harness from before the game's own thread was measured leaves that figure out.
        const std::regex report(R"(a frame: wall ([0-9.]+) ms, cpu ([0-9.]+) ms(?: \(main thread ([0-9.]+) ms\))?, )"
                                R"(draws ([0-9.]+), triangles ([0-9]+); peak memory ([0-9.]+) MB)");
        if (!std::regex_search(output, found, report)) return false;
        cost = {std::stod(found[1]), std::stod(found[2]), found[3].matched ? std::stod(found[3]) : 0.0,
                std::stod(found[4]), std::stod(found[5]), std::stod(found[6])};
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
};

void GamePlayFrame(benchmark::State& state, const std::string& stage, bool extension_stage, bool ghost) {
    const fs::path media = media_folder();
    if (!fs::exists(media / "object/building-100") || !fs::exists(media / "model/sky-box.x")) {
        state.SkipWithError("the game's media are not generated (build the target media)");
        return;
    }
    GameFolder folder(extension_stage);
    if (ghost && !folder.keep_run(stage)) {
        state.SkipWithError("no run to race could be kept (is there a display?)");
        return;
    }
    for (auto _ : state) {
        FrameCost cost;
        if (!folder.play(stage, ghost, cost)) {
            state.SkipWithError("the game failed (is there a display?), or the ghost was missing");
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
BENCHMARK_CAPTURE(GamePlayFrame, RandomCity, std::string(), false, false)
    ->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", smallest);
BENCHMARK_CAPTURE(GamePlayFrame, ExtensionCity, std::string("city"), true, false)
    ->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", smallest);
BENCHMARK_CAPTURE(GamePlayFrame, Stage2_4, std::string("2-4"), false, false)
    ->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", smallest);
BENCHMARK_CAPTURE(GamePlayFrame, RandomCityWithGhost, std::string(), false, true)
    ->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", smallest);
BENCHMARK_CAPTURE(GamePlayFrame, Stage2_4WithGhost, std::string("2-4"), false, true)
    ->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", smallest);
