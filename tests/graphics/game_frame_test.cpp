// The running game presents its frames: screenshots, the frame-rate text and
// the full-screen switch, through the autoplay harness.

#include <stb_image.h>

#include "GraphicsFixture.h"

namespace graphics_test {
namespace {

struct Shot {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;  // 0xAARRGGBB
    std::uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

Shot load_shot(const std::filesystem::path& file) {
    Shot shot;
    int channels = 0;
    stbi_uc* data = stbi_load(file.c_str(), &shot.width, &shot.height, &channels, 4);
    if (!data) return shot;
    for (int i = 0; i < shot.width * shot.height; ++i) {
        const stbi_uc* p = data + i * 4;
        shot.pixels.push_back((static_cast<std::uint32_t>(p[3]) << 24) | (p[0] << 16) | (p[1] << 8) | p[2]);
    }
    stbi_image_free(data);
    return shot;
}

int dark_pixels(const Shot& shot, int left, int top, int right, int bottom) {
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
        Shot shot = load_shot(folder.path() / "screenshots" / (std::string(name) + ".png"));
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
