// The city drawn in few instanced draws looks as it does drawn piece by
// piece: the same harness script runs twice on the game's own media, once
// each way, and every picture it takes is compared. The scripts pass through
// a cross-fade between levels of detail, turns, a look down, a walk, the
// scope's narrow view and a lens.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "support/Screenshot.h"
#include "support/TestSupport.h"

namespace {

struct DrawingCase {
    const char* name;
    const char* stage;  // "" for the random city
    bool extension_stage;
    const char* script;  // after "play"; its shots go to shots/
    std::vector<const char*> shots;
};

const DrawingCase cases[] = {
    {"RandomCity", "", false,
     "frames 60\nshot shots/fade.png\n"  // the start's cross-fade from the far to the near models
     "frames 90\nshot shots/start.png\n"
     "move 320 0\nframes 60\nshot shots/right.png\n"  // a quarter turn
     "move 0 100\nframes 40\nshot shots/down.png\n"
     "key W down\nframes 40\nkey W up\nframes 10\nshot shots/walked.png\n"
     "wheel 1\nframes 1\nclick left\nframes 30\nwheel 1\nframes 40\nshot shots/scope.png\n"  // zoomed in
     // To full screen and back: the device is reset and the instance buffers are made again.
     "key F5 down\nframes 1\nkey F5 up\nframes 3\nkey F5 down\nframes 1\nkey F5 up\nframes 3\nshot shots/reset.png\n",
     {"fade", "start", "right", "down", "walked", "scope", "reset"}},
    {"MainStage", "2-4", false, "frames 110\nshot shots/start.png\nmove -320 0\nframes 60\nshot shots/left.png\n",
     {"start", "left"}},
    {"LensStage", "fish-eye", true, "frames 110\nshot shots/start.png\nmove 640 0\nframes 60\nshot shots/back.png\n",
     {"start", "back"}},
};

void PrintTo(const DrawingCase& drawing_case, std::ostream* out) { *out << drawing_case.name; }

class CityDrawing : public ::testing::TestWithParam<DrawingCase> {
protected:
    // Plays the case's script with the city drawn one way; the folder keeps its shots.
    void play(const test_support::TempFolder& folder, const char* drawing) {
        const DrawingCase& c = GetParam();
        folder.prepare_game_folder();
        std::filesystem::create_directories(folder.path() / "shots");
        folder.write("pinwheel.config", "video.width 640\nvideo.height 480\naudio.mute 1\n");
        folder.write("save/pinwheel.save", c.extension_stage ? "stage-select.page 3\n" : "stage-select.page 0\n");
        auto result = test_support::run_autoplay(
            folder, std::string("city-drawing ") + drawing + "\nplay " + c.stage + "\n" + c.script + "quit\n");
        ASSERT_EQ(result.exit_code, 0) << drawing << ": " << result.output;
        test_support::keep_screenshots(folder.path() / "shots", std::string(c.name) + "-" + drawing + "-");
    }
};

TEST_P(CityDrawing, LooksAsWhenDrawnPieceByPiece) {
    if (!test_support::has_display()) GTEST_SKIP() << "no display";
    test_support::TempFolder pieces, batches;
    ASSERT_NO_FATAL_FAILURE(play(pieces, "pieces"));
    ASSERT_NO_FATAL_FAILURE(play(batches, "batches"));
    for (const char* shot : GetParam().shots) {
        SCOPED_TRACE(shot);
        const std::string file = std::string("shots/") + shot + ".png";
        const test_support::Screenshot reference = test_support::read_screenshot(pieces.path() / file);
        const test_support::Screenshot picture = test_support::read_screenshot(batches.path() / file);
        ASSERT_EQ(reference.width, 640);
        ASSERT_EQ(reference.height, 480);
        ASSERT_EQ(picture.width, reference.width);
        ASSERT_EQ(picture.height, reference.height);
        // The same pixels but for rounding: a tiny average difference and
        // hardly a pixel that differs visibly.
        double total = 0;
        int visibly_different = 0;
        for (size_t i = 0; i < reference.pixels.size(); ++i) {
            int largest = 0;
            for (int shift : {0, 8, 16}) {
                const int d = std::abs(static_cast<int>((reference.pixels[i] >> shift) & 0xFF) -
                                       static_cast<int>((picture.pixels[i] >> shift) & 0xFF));
                total += d;
                largest = std::max(largest, d);
            }
            if (largest > 24) ++visibly_different;
        }
        const int pixels = reference.width * reference.height;
        EXPECT_LT(total / (pixels * 3.0), 0.5);
        // In a cross-fade the old models are drawn with the opaque city,
        // nearest first and writing depth, where piece by piece paints them
        // farthest first: where two pieces' outlines cross, the nearer now
        // wins as it does once the fade is over.
        const bool cross_fade = std::string(shot) == "fade";
        EXPECT_LT(visibly_different, cross_fade ? pixels / 250 : pixels / 1000);
    }
}

INSTANTIATE_TEST_SUITE_P(Stages, CityDrawing, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<DrawingCase>& info) { return std::string(info.param.name); });

}  // namespace
