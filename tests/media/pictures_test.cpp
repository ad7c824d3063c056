// The 2-D pictures: each sheet holds a drawing in every rectangle the scenes
// cut out of it.
#include <gtest/gtest.h>

#include "MediaFiles.h"
#include "MediaNames.h"

namespace media_test {
namespace {

// Checks that the picture sheets hold something wherever the scenes draw from them. Each Cut names
// a sheet, a pixel rectangle whose right and bottom edges are exclusive, and a label. The first
// test loads the sheet for every row, checks that it loaded and contains the rectangle, and then
// requires opaque_share to exceed 5%. The second test checks the background's size, a wholly white
// square, and that two backgrounds are fully opaque.
struct Cut {
    const char* file;
    int left, top, right, bottom;
    const char* what;
};

// Each row is checked on its own, and its sheet is loaded again every time, so the order of rows
// does not matter.
const Cut cuts[] = {
    {"image/item.png", 0, 0, 202, 200, "rocket icon"},
    {"image/item.png", 256, 0, 332, 80, "crosshair"},
    {"image/item.png", 0, 256, 186, 476, "umbrella icon"},
    {"image/item.png", 256, 256, 448, 396, "scope icon"},
    {"image/item.png", 384, 0, 448, 64, "medal icon"},
    {"image/title.png", 0, 0, 400, 128, "first logo"},
    {"image/title.png", 0, 128, 540, 448, "second logo"},
    {"image/title.png", 512, 0, 784, 128, "waiting image"},
    {"image/title.png", 0, 512, 128, 640, "flash square"},
    {"image/title.png", 256, 512, 384, 652, "cleared mark 1"},
    {"image/title.png", 384, 512, 544, 642, "cleared mark 2"},
    {"image/title.png", 576, 512, 720, 626, "cleared mark 3"},
    {"image/title.png", 768, 512, 914, 632, "cleared mark 4"},
    {"image/title.png", 576, 384, 640, 448, "medal mark 1"},
    {"image/title.png", 640, 384, 704, 448, "medal mark 2"},
    {"image/title.png", 704, 384, 768, 448, "medal mark 3"},
    {"image/title.png", 768, 384, 832, 448, "medal mark 4"},
    {"image/title.png", 0, 702, 92, 838, "pointer"},
    {"image/title.png", 128, 702, 220, 838, "pressed pointer"},
    {"image/title.png", 256, 704, 338, 830, "previous arrow"},
    {"image/title.png", 512, 704, 594, 830, "previous arrow under the pointer"},
    {"image/title.png", 384, 704, 470, 830, "next arrow"},
    {"image/title.png", 640, 704, 726, 830, "next arrow under the pointer"},
    {"image/replay-button.png", 0, 0, 64, 64, "play button"},
    {"image/replay-button.png", 64, 0, 128, 64, "play button under the pointer"},
    {"image/title-bg.png", 0, 1024, 2048, 2048, "base background"},
    {"image/title-bg.png", 0, 0, 2048, 1024, "zooming picture"},
    {"image/noise.jpg", 0, 0, 800, 600, "story background"},
    {"stage/default.png", 0, 0, 512, 512, "fallback stage preview"},
};

// Share of the rectangle's pixels that are at least half opaque.
double opaque_share(const Picture& picture, const Cut& cut) {
    size_t opaque = 0;
    // Rows run from top to bottom − 1 and columns from left to right − 1; channel 3 of each pixel
    // is its alpha.
    for (int y = cut.top; y < cut.bottom; ++y)
        for (int x = cut.left; x < cut.right; ++x) opaque += picture.at(x, y)[3] >= 128;
    // The divisor is the rectangle's area in pixels: for the medal icon it is 64 × 64 = 4096.
    return double(opaque) / ((cut.right - cut.left) * (cut.bottom - cut.top));
}

TEST(Pictures, EveryRectangleTheScenesDrawHoldsADrawing) {
    for (const Cut& cut : cuts) {
        // Names the row in every failure the loop reports.
        SCOPED_TRACE(std::string(cut.file) + ": " + cut.what);
        const Picture picture = load_picture(media_folder() / cut.file);
        // An empty rgba means the sheet did not load, and this stops the whole test at the first
        // such row.
        ASSERT_FALSE(picture.rgba.empty()) << "(make the media with: cmake --build build --target media)";
        // Must hold before opaque_share, which reads every pixel of the rectangle.
        ASSERT_LE(cut.right, picture.width);
        ASSERT_LE(cut.bottom, picture.height);
        // For the 4096-pixel medal icon, at least 205 pixels must be half opaque.
        EXPECT_GT(opaque_share(picture, cut), 0.05);
    }
}

TEST(Pictures, SheetsHaveTheSizesTheScenesCountOn) {
    // The title background is addressed in halves of a 2048 × 2048 sheet.
    const Picture background = load_picture(media_folder() / "image/title-bg.png");
    EXPECT_EQ(background.width, 2048);
    EXPECT_EQ(background.height, 2048);
    // The flash square also makes the stage cards: wholly opaque white.
    const Picture sheet = load_picture(media_folder() / "image/title.png");
    ASSERT_FALSE(sheet.rgba.empty());
    // This is the "flash square" rectangle from the table, 128 × 128 pixels from (0, 512), where
    // every channel must be 255.
    for (int y = 512; y < 640; ++y)
        for (int x = 0; x < 128; ++x)
            for (int channel = 0; channel < 4; ++channel) ASSERT_EQ(sheet.at(x, y)[channel], 255) << x << "," << y;
    // Full-screen backgrounds are opaque.
    const Picture noise = load_picture(media_folder() / "image/noise.jpg");
    // Reaching 1.0 needs only every alpha to be at least 128, not 255.
    EXPECT_DOUBLE_EQ(opaque_share(noise, {"", 0, 0, 800, 600, ""}), 1.0);
    EXPECT_DOUBLE_EQ(opaque_share(background, {"", 0, 0, 2048, 2048, ""}), 1.0);
}

}  // namespace
}  // namespace media_test
