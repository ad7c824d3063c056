// The random city with the Auto render scale, through the autoplay harness at
// 640 × 480, 1280 × 720 and 1920 × 1080: the time the game really spends on a
// frame passes on the harness's clock ("work-time real"), so that Auto sees
// the machine's pace and lowers the scale as the frames need. Each iteration
// is one harness run; the iteration time is the wall time of a frame of the
// measured frames — at 640 × 480 the first 150 frames of the stage (its
// start's cross-fade included), at the larger sizes 200 frames after the
// first 150 — and the counters are the CPU time of a frame (all threads), the
// frame-time percentiles when the harness prints them, and the scale reached
// (percent a side). The "Full" variants play at a fixed 100 % for comparison.
//
// Auto starts each stage where it settled before (from stage to stage, and
// from run to run through the settings file), so the first 150 frames are
// measured three ways at 640 × 480: a fresh install's first stage
// ("FromStart": Auto has learnt nothing and starts at 100 %), the second
// stage of a run ("SecondStage": 300 frames of the same city first, then the
// city again, measured from its start), and the first stage of the next run
// ("NextRun": a whole run of 300 frames first, whose settings file the
// measured run starts from, shaders built again as in any new run).
//
// Needs a display and the generated media; for the software renderer's
// figures run under xvfb-run with LIBGL_ALWAYS_SOFTWARE=1 on an otherwise
// idle machine:
//
//   xvfb-run -a -s "-screen 0 1920x1200x24" env LIBGL_ALWAYS_SOFTWARE=1
//       build/bench/pinwheel_bench --benchmark_filter=RandomCityRenderScale
//       --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
//
// (one command line).

#include <benchmark/benchmark.h>

#include <algorithm>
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

struct Size {
    int width;
    int height;
};

struct Measured {
    double wall_ms = 0, cpu_ms = 0, p95_ms = -1, max_ms = -1;
    int scale_percent = 0;
};

fs::path media_folder() {
    if (const char* other = std::getenv("PINWHEEL_BENCH_MEDIA")) return other;
    return fs::path(PINWHEEL_SOURCE_DIR) / "media";
}

std::string read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// What comes before the measured stage.
enum class Before { nothing, a_stage, a_run };

bool run_harness(const fs::path& folder, const std::string& script) {
    std::ofstream(folder / "bench.script") << script;
    const std::string command = "cd '" + folder.string() + "' && '" PINWHEEL_AUTOPLAY "' bench.script > run.log 2>&1";
    return std::system(command.c_str()) == 0;
}

// One harness run of the random city at the size and render scale ("auto" or a percent).
bool play_random_city(Size size, const std::string& render_scale, Before before, Measured& measured) {
    static int runs = 0;
    const fs::path folder = fs::temp_directory_path() / ("pinwheel-bench-scale-" + std::to_string(getpid()) + "-" +
                                                         std::to_string(++runs));
    fs::remove_all(folder);
    fs::create_directories(folder / "save");
    fs::create_directories(folder / "log");
    fs::create_symlink(media_folder(), folder / "media");
    std::ofstream(folder / "pinwheel.config") << "video.width " << size.width << "\nvideo.height " << size.height
                                              << "\naudio.mute 1\n";
    // At 640 × 480 the measured frames start with the stage; at the larger
    // sizes after its first 150 frames, with Auto settled.
    const bool from_start = size.width == 640;
    const std::string start = "work-time real\nrender-scale " + render_scale + "\nseed 7\nplay\nframes 1\n";
    bool ran = true;
    std::ostringstream script;
    if (before == Before::a_run) ran = run_harness(folder, start + "frames 300\nquit\n");
    script << start << (before == Before::a_stage ? "frames 300\nseed 7\nplay\nframes 1\n" : "")
           << (from_start ? "" : "frames 150\n") << "measure " << (from_start ? 150 : 200)
           << "\nreport after.txt\nquit\n";
    ran = ran && run_harness(folder, script.str());
    const std::string output = read(folder / "run.log");
    const std::string report = read(folder / "after.txt");
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    if (!ran) return false;

    std::smatch found;
    if (!std::regex_search(output, found, std::regex(R"(a frame: wall ([0-9.]+) ms, cpu ([0-9.]+) ms)"))) return false;
    measured.wall_ms = std::stod(found[1]);
    measured.cpu_ms = std::stod(found[2]);
    // The percentiles, from a harness that prints them.
    if (std::regex_search(output, found, std::regex(R"(p95[^0-9]*([0-9.]+))"))) measured.p95_ms = std::stod(found[1]);
    if (std::regex_search(output, found, std::regex(R"(max[^0-9]*([0-9.]+))"))) measured.max_ms = std::stod(found[1]);
    if (!std::regex_search(report, found, std::regex(R"( scale ([0-9]+))"))) return false;
    measured.scale_percent = std::stoi(found[1]);
    return true;
}

void RandomCityRenderScale(benchmark::State& state, Size size, const std::string& render_scale,
                           Before before = Before::nothing) {
    if (!fs::exists(media_folder() / "object/building-100")) {
        state.SkipWithError("the game's media are not generated (build the target media)");
        return;
    }
    for (auto _ : state) {
        Measured measured;
        if (!play_random_city(size, render_scale, before, measured)) {
            state.SkipWithError("the game failed (is there a display large enough?)");
            return;
        }
        state.SetIterationTime(measured.wall_ms / 1000.0);
        state.counters["cpu_ms"] = measured.cpu_ms;
        if (measured.p95_ms >= 0) state.counters["p95_ms"] = measured.p95_ms;
        if (measured.max_ms >= 0) state.counters["max_ms"] = measured.max_ms;
        state.counters["scale_percent"] = measured.scale_percent;
    }
}

double smallest(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }

}  // namespace

#define PINWHEEL_SCALE_BENCH(name, width, height, ...)                                                    \
    BENCHMARK_CAPTURE(RandomCityRenderScale, name, Size{width, height}, __VA_ARGS__)                       \
        ->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", smallest)

PINWHEEL_SCALE_BENCH(Auto640x480FromStart, 640, 480, "auto");
PINWHEEL_SCALE_BENCH(Auto640x480SecondStageFromStart, 640, 480, "auto", Before::a_stage);
PINWHEEL_SCALE_BENCH(Auto640x480NextRunFromStart, 640, 480, "auto", Before::a_run);
PINWHEEL_SCALE_BENCH(Auto1280x720, 1280, 720, "auto");
PINWHEEL_SCALE_BENCH(Auto1920x1080, 1920, 1080, "auto");
PINWHEEL_SCALE_BENCH(Full640x480FromStart, 640, 480, "100");
PINWHEEL_SCALE_BENCH(Full1280x720, 1280, 720, "100");
PINWHEEL_SCALE_BENCH(Full1920x1080, 1920, 1080, "100");
