// Whole runs of the game-play scene through the autoplay harness, on the
// small stand-in media of StageMedia, with the pictures it draws.

#include <gtest/gtest.h>

#include <stb_image.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "StageMedia.h"
#include "support/TestSupport.h"

using test_support::TempFolder;

namespace {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // 0xAARRGGBB
    std::uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    // How many pixels of a rectangle are near a colour.
    int count(std::uint32_t color, int left, int top, int right, int bottom, int tolerance = 24) const {
        int n = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) n += stage_media::near(at(x, y), color, tolerance);
        }
        return n;
    }
};

Picture read_picture(const std::filesystem::path& path) {
    Picture picture;
    int channels = 0;
    unsigned char* data = stbi_load(path.string().c_str(), &picture.width, &picture.height, &channels, 4);
    if (!data) return picture;
    for (int i = 0; i < picture.width * picture.height; ++i) {
        const unsigned char* p = data + i * 4;
        picture.pixels.push_back(0xFF000000u | (p[0] << 16) | (p[1] << 8) | p[2]);
    }
    stbi_image_free(data);
    return picture;
}

class GamePlayScene : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test_support::has_display()) GTEST_SKIP() << "no display";
        stage_media::write(folder_);
    }

    // Plays a stage: the script's lines run after the brightness of the
    // start has settled (60 frames).
    test_support::RunResult play(const std::string& stage, const std::string& lines) {
        folder_.write("media/stage/fixture.stage", stage);
        return test_support::run_autoplay(folder_, "play fixture\nframes 61\n" + lines + "quit\n");
    }
    // Set PINWHEEL_SHOT_FOLDER to keep the pictures for looking at them.
    Picture shot(const std::string& name) {
        if (const char* keep = std::getenv("PINWHEEL_SHOT_FOLDER")) {
            std::filesystem::copy_file(folder_ / name, std::filesystem::path(keep) / name,
                                       std::filesystem::copy_options::overwrite_existing);
        }
        return read_picture(folder_ / name);
    }

    TempFolder folder_;
};

}  // namespace

TEST_F(GamePlayScene, SkyAboveGroundBelowAndABuildingOnTheLeft) {
    auto result = play("player 50 0 50\nobject block 40 0 80 0\n", "shot level.png\n");
    ASSERT_EQ(result.exit_code, 0) << result.output;
    Picture picture = shot("level.png");
    ASSERT_EQ(picture.width, 640);
    ASSERT_EQ(picture.height, 480);
    // The upper edge is the sky's upper colour, the lower edge the ground.
    EXPECT_GT(picture.count(stage_media::sky_upper, 320, 0, 640, 20), 320 * 20 * 9 / 10);
    EXPECT_GT(picture.count(stage_media::ground, 0, 460, 640, 480, 40), 640 * 20 * 9 / 10);
    // The block stands left of the player's line of sight, not right.
    int left = picture.count(stage_media::block, 0, 0, 320, 480, 40);
    int right = picture.count(stage_media::block, 320, 0, 640, 480, 40);
    EXPECT_GT(left, 1000);
    EXPECT_EQ(right, 0);
}
