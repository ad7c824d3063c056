// The running game presents its frames: screenshots, the frame-rate text and
// the full-screen switch, through the autoplay harness.

#include "GraphicsFixture.h"
#include "support/Screenshot.h"

namespace graphics_test {
namespace {

using test_support::Screenshot;

int dark_pixels(const Screenshot& shot, int left, int top, int right, int bottom) {
    int count = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            std::uint32_t c = shot.at(x, y);
            if (((c >> 16) & 0xFF) < 64 && ((c >> 8) & 0xFF) < 64 && (c & 0xFF) < 64) ++count;
        }
    }
    return count;
}

TEST(GameFrameTest, FrameRateTextAndFullScreenSwitch) {
    if (!test_support::has_display()) GTEST_SKIP() << "no display";
    test_support::TempFolder folder;
    folder.prepare_game_folder();
    std::filesystem::create_directories(folder.path() / "screenshots");
    folder.write("pinwheel.config", "video.display_fps 1\n");
    auto result = test_support::run_autoplay(folder,
                                             "frames 10\n"
                                             "shot screenshots/windowed.png\n"
                                             "key F5 down\nframes 1\nkey F5 up\nframes 5\n"
                                             "shot screenshots/full_screen.png\n"
                                             "key F5 down\nframes 1\nkey F5 up\nframes 5\n"
                                             "shot screenshots/windowed_again.png\n"
                                             "quit\n");
    ASSERT_EQ(result.exit_code, 0) << result.output;
    for (const char* name : {"windowed", "full_screen", "windowed_again"}) {
        Screenshot shot = test_support::read_screenshot(folder.path() / "screenshots" / (std::string(name) + ".png"));
        ASSERT_EQ(shot.width, 640) << name;
        ASSERT_EQ(shot.height, 480) << name;
        // "FPS : …" with its dark shadow in the title's lower left corner
        // (the title's flash is white), nothing dark anywhere else.
        EXPECT_GT(dark_pixels(shot, 0, 450, 120, 480), 20) << name;
        EXPECT_EQ(dark_pixels(shot, 0, 0, 640, 450), 0) << name;
        EXPECT_EQ(dark_pixels(shot, 120, 450, 640, 480), 0) << name;
    }
    // The switch back restored the windowed setting that is written at exit.
    EXPECT_NE(folder.read("pinwheel.config").find("video.full_screen 0"), std::string::npos);
}

}  // namespace
}  // namespace graphics_test
