// The stage editor on a stage of 1,000 pieces: what placing and undoing a
// piece costs (the command, the occupancy the cursor's colour and the next
// placement read, and the live problem list), and a frame of the editor at
// 640 × 480 beside a frame of the same stage played, through the autoplay
// harness.
//
// The frame benchmarks need a display and the generated media; run under
// xvfb-run with LIBGL_ALWAYS_SOFTWARE=1, as the game-play frame benchmark.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include <unistd.h>

#include "stage_editing/StageEditor.h"
#include "stage_editing/StageOccupancy.h"
#include "stage_editing/StageProblems.h"
#include "stages/StageReader.h"
#include "stages/StageWriter.h"
#include "world/GridDataManager.h"

namespace {

namespace fs = std::filesystem;

// 1,024 pieces on a 32 × 32 grid of 10-cell plots, towers and houses in turn,
// with a start and a goal.
std::string thousand_piece_stage() {
    std::string text = "player 195 0 195\ngoal 185 0 195\n";
    for (int z = 0; z < 32; ++z)
        for (int x = 0; x < 32; ++x)
            text += std::string("object ") + ((x + z) % 3 == 0 ? "building-50" : (x + z) % 3 == 1 ? "house-a" : "road") +
                    " " + std::to_string(200 + x * 10) + " 0 " + std::to_string(200 + z * 10) + " 0\n";
    return text;
}

// The benchmarks read media/ from the source folder.
class InSourceFolder {
public:
    InSourceFolder() : previous_(fs::current_path()) { fs::current_path(PINWHEEL_SOURCE_DIR); }
    ~InSourceFolder() { fs::current_path(previous_); }

private:
    fs::path previous_;
};

// A piece placed beside the city, as the editor's command does it: the
// occupancy asked first, the line appended, its piece stamped on the map.
void PlacePiece(benchmark::State& state) {
    InSourceFolder source;
    pinwheel::StageEditor editor(pinwheel::read_stage_text(thousand_piece_stage()));
    pinwheel::GridDataManager pieces;
    pinwheel::StageOccupancy occupancy(pieces);
    occupancy.build(editor.stage());
    int x = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(occupancy.would_place("house-a", x, 600, 90));
        editor.place_piece("house-a", x, 0, 600, 90);
        occupancy.add_last_line(editor.stage());
        x = (x + 10) % 1000;
    }
}
BENCHMARK(PlacePiece)->Unit(benchmark::kMicrosecond);

// Undoing a placement as the editor does: the line taken out, and its piece
// taken off the occupancy map alone.
void UndoPiece(benchmark::State& state) {
    InSourceFolder source;
    pinwheel::StageEditor editor(pinwheel::read_stage_text(thousand_piece_stage()));
    pinwheel::GridDataManager pieces;
    pinwheel::StageOccupancy occupancy(pieces);
    occupancy.build(editor.stage());
    for (auto _ : state) {
        state.PauseTiming();
        editor.place_piece("house-a", 600, 0, 600, 90);
        occupancy.add_last_line(editor.stage());
        state.ResumeTiming();
        editor.undo();
        benchmark::DoNotOptimize(occupancy.take_back_last_line());
    }
}
BENCHMARK(UndoPiece)->Unit(benchmark::kMicrosecond);

// The occupancy made again after any other change (once, in the next frame).
void RebuildOccupancy(benchmark::State& state) {
    InSourceFolder source;
    const pinwheel::StageDescription stage = pinwheel::read_stage_text(thousand_piece_stage());
    pinwheel::GridDataManager pieces;
    pinwheel::StageOccupancy occupancy(pieces);
    for (auto _ : state) occupancy.build(stage);
}
BENCHMARK(RebuildOccupancy)->Unit(benchmark::kMicrosecond);

// The live problem list after a change: the stage checker's rules and more,
// with the pieces kept from the check before, as the editor keeps them.
void CheckProblems(benchmark::State& state) {
    InSourceFolder source;
    const pinwheel::StageDescription stage = pinwheel::read_stage_text(thousand_piece_stage());
    pinwheel::GridDataManager pieces;
    for (auto _ : state) benchmark::DoNotOptimize(pinwheel::stage_problems(stage, pieces));
}
BENCHMARK(CheckProblems)->Unit(benchmark::kMillisecond);

// The frame of the editor, or of the play, on the 1,000-piece stage.
bool measure(const std::string& script, double& wall_ms, double& cpu_ms) {
    static int runs = 0;
    const fs::path folder =
        fs::temp_directory_path() / ("pinwheel-bench-editor-" + std::to_string(getpid()) + "-" + std::to_string(++runs));
    fs::remove_all(folder);
    fs::create_directories(folder / "save");
    fs::create_directories(folder / "log");
    fs::create_directories(folder / "stage_ext");
    fs::create_symlink(fs::path(PINWHEEL_SOURCE_DIR) / "media", folder / "media");
    // The render scale held at 100 %: Auto would lower the play's on a busy
    // machine (the editor's view keeps its own), and the two would not compare.
    std::ofstream(folder / "pinwheel.config") << "video.width 640\nvideo.height 480\naudio.mute 1\nvideo.render_scale 100\n";
    std::ofstream(folder / "save/pinwheel.save") << "stage-select.page 3\n";
    std::ofstream(folder / "stage_ext/thousand.stage") << thousand_piece_stage();
    std::ofstream(folder / "bench.script") << script;
    const std::string command =
        "cd '" + folder.string() + "' && '" + std::string(PINWHEEL_AUTOPLAY) + "' bench.script > run.log 2>&1";
    const bool ran = std::system(command.c_str()) == 0;
    std::ifstream log(folder / "run.log");
    std::stringstream text;
    text << log.rdbuf();
    const std::string output = text.str();
    fs::remove_all(folder);
    std::smatch found;
    const std::regex report(R"(a frame: wall ([0-9.]+) ms, cpu ([0-9.]+) ms)");
    if (!ran || !std::regex_search(output, found, report)) return false;
    wall_ms = std::stod(found[1]);
    cpu_ms = std::stod(found[2]);
    return true;
}

void Frame(benchmark::State& state, const std::string& script) {
    for (auto _ : state) {
        double wall_ms = 0, cpu_ms = 0;
        if (!measure(script, wall_ms, cpu_ms)) {
            state.SkipWithError("the game failed (is there a display, and are the media generated?)");
            return;
        }
        state.SetIterationTime(wall_ms / 1000.0);
        state.counters["cpu_ms"] = cpu_ms;
    }
}

// The editor from the player's eye at the start, the view the play has; and
// looking over the city from above its corner, as an author would.
BENCHMARK_CAPTURE(Frame, EditorOnThousandPieces,
                  std::string("editor thousand\nframes 2\nedit camera 195 1.6 195 0 0\n"
                              "frames 150\nmeasure 200\nquit\n"))
    ->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Frame, EditorOverThousandPieces,
                  std::string("editor thousand\nframes 2\nedit camera 190 40 190 45 25\n"
                              "frames 150\nmeasure 200\nquit\n"))
    ->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Frame, PlayOnThousandPieces, std::string("play thousand\nframes 150\nmeasure 200\nquit\n"))
    ->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
