/*
 * Builds a game folder for front-end runs and reads back the screenshots those runs leave in it. A
 * local Canvas paints solid rectangles into an RGBA buffer and saves it as PNG or JPEG through
 * stb_image_write. The FrontEndFolder constructor links the game's own media into its temporary
 * folder, then paints the title sprite sheet, the title background, the noise picture and the
 * default stage preview in the FrontEndFolder colours. add_stage adds stage files afterwards. The
 * pixel helpers read a screenshot once per call and throw when it is unreadable or a looked-up
 * pixel lies outside it.
 */
#include "support/FrontEndFolder.h"

#include <stb_image_write.h>

#include <filesystem>
#include <stdexcept>
#include <vector>

#include "support/Screenshot.h"

namespace front_end_test {

namespace {

class Canvas {
public:
    // Four bytes a pixel, zero-filled, so unpainted areas stay transparent black; the size is
    // computed in size_t, so 2048 × 2048 × 4 = 16,777,216 bytes is never counted in int.
    Canvas(int width, int height) : width_(width), height_(height), rgba_(static_cast<size_t>(width) * height * 4) {}

    // Right and bottom are exclusive and clipped to the canvas: fill(0, 0, 400, 128) paints
    // columns 0 to 399 and rows 0 to 127; a colour 0xRRGGBB is split into its three bytes and
    // alpha is always opaque.
    void fill(int left, int top, int right, int bottom, std::uint32_t color) {
        for (int y = top; y < bottom && y < height_; ++y) {
            for (int x = left; x < right && x < width_; ++x) {
                std::uint8_t* p = &rgba_[(static_cast<size_t>(y) * width_ + x) * 4];
                p[0] = static_cast<std::uint8_t>(color >> 16);
                p[1] = static_cast<std::uint8_t>(color >> 8);
                p[2] = static_cast<std::uint8_t>(color);
                p[3] = 255;
            }
        }
    }

    void save_png(const std::filesystem::path& path) const {
        std::filesystem::create_directories(path.parent_path());
        // Rows are width × 4 bytes apart; stb returns 0 when it fails, which becomes an exception.
        if (!stbi_write_png(path.string().c_str(), width_, height_, 4, rgba_.data(), width_ * 4)) {
            throw std::runtime_error("cannot write " + path.string());
        }
    }

    void save_jpg(const std::filesystem::path& path) const {
        std::filesystem::create_directories(path.parent_path());
        // The JPEG is written at quality 95, so its colours come back only near the painted value.
        if (!stbi_write_jpg(path.string().c_str(), width_, height_, 4, rgba_.data(), 95)) {
            throw std::runtime_error("cannot write " + path.string());
        }
    }

private:
    int width_;
    int height_;
    std::vector<std::uint8_t> rgba_;
};

// The sprite sheet every front-end screen draws from, its parts where the
// screens look for them.
void write_sprite_sheet(const std::filesystem::path& path) {
    // Each rectangle sits where the screens look for that part; the two pointer rectangles share a
    // colour, as do each pair of arrow rectangles, and the cleared marks and medals get colours
    // outside the named constants.
    Canvas sheet(1024, 1024);
    sheet.fill(0, 0, 400, 128, FrontEndFolder::first_logo);
    sheet.fill(0, 128, 540, 448, FrontEndFolder::second_logo);
    sheet.fill(512, 0, 784, 128, FrontEndFolder::waiting_image);
    sheet.fill(0, 512, 128, 640, FrontEndFolder::white_square);
    sheet.fill(256, 512, 914, 652, 0xC0C0C0);   // cleared marks
    sheet.fill(576, 384, 832, 448, 0xFFD700);   // medals
    sheet.fill(0, 702, 92, 838, FrontEndFolder::pointer);
    sheet.fill(128, 702, 220, 838, FrontEndFolder::pointer);
    sheet.fill(256, 704, 338, 830, FrontEndFolder::arrow);
    sheet.fill(384, 704, 470, 830, FrontEndFolder::arrow);
    sheet.fill(512, 704, 594, 830, FrontEndFolder::arrow_hover);
    sheet.fill(640, 704, 726, 830, FrontEndFolder::arrow_hover);
    sheet.save_png(path);
}

void write_background_sheet(const std::filesystem::path& path) {
    Canvas sheet(2048, 2048);
    sheet.fill(0, 0, 2048, 1024, 0x3366CC);     // the zooming picture
    sheet.fill(0, 0, 512, 256, 0xCC3333);       // its top-left corner, to see it turned
    sheet.fill(0, 1024, 2048, 2048, 0xFFFFFF);  // the base background (tinted when drawn)
    sheet.save_png(path);
}

}  // namespace

void write_marked_png(const std::string& path, int width, int height, std::uint32_t color, std::uint32_t mark) {
    Canvas canvas(width, height);
    canvas.fill(0, 0, width, height, color);
    // The mark's side is width / 4 in both directions, so on a 512 × 512 picture it is a 128 × 128
    // square.
    canvas.fill(0, 0, width / 4, width / 4, mark);
    canvas.save_png(path);
}

FrontEndFolder::FrontEndFolder() {
    namespace fs = std::filesystem;
    const fs::path root = folder_.path();
    fs::create_directories(root / "save");
    fs::create_directories(root / "log");
    fs::create_directories(root / "media/image");
    fs::create_directories(root / "media/stage");
    // The game's own media, but for the front-end pictures and the stages
    // (the tests' stages go in folders of their own, never into the source tree's).
    const fs::path source_media = fs::path(PINWHEEL_SOURCE_DIR) / "media";
    // Each top-level subdirectory of the source media except image, stage and stage_ext becomes a
    // directory link; plain files at that level are left out.
    for (const auto& entry : fs::directory_iterator(source_media)) {
        const fs::path name = entry.path().filename();
        if (!entry.is_directory() || name == "image" || name == "stage" || name == "stage_ext") continue;
        fs::create_directory_symlink(entry.path(), root / "media" / name);
    }
    for (const auto& entry : fs::directory_iterator(source_media / "image")) {
        const fs::path name = entry.path().filename();
        // The three pictures painted below are not linked, since writing to a link's path would
        // overwrite the file in the source tree.
        if (name == "title.png" || name == "title-bg.png" || name == "noise.jpg") continue;
        fs::create_symlink(entry.path(), root / "media/image" / name);
    }

    write_sprite_sheet(root / "media/image/title.png");
    write_background_sheet(root / "media/image/title-bg.png");
    Canvas noise(800, 600);
    noise.fill(0, 0, 800, 600, FrontEndFolder::noise);
    noise.save_jpg(root / "media/image/noise.jpg");
    // The preview shown for stages that have none of their own.
    write_marked_png((root / "media/stage/default.png").string(), 512, 512, default_preview, 0xFFFFFF);
}

void FrontEndFolder::add_stage(const std::string& directory, const std::string& name, bool with_preview) const {
    // The directory is joined by plain concatenation, so it must end with a separator:
    // "media/stage/" and "a" give "media/stage/a.stage".
    folder_.write(directory + name + ".stage", stage_with_goal_ahead);
    if (with_preview) {
        write_marked_png((folder_.path() / (directory + name + ".png")).string(), 512, 512, preview, 0xFFFFFF);
    }
}

namespace {

// A screenshot that must be there: a test that reads a missing one fails loudly.
test_support::Screenshot screenshot_at(const std::string& path) {
    test_support::Screenshot screenshot = test_support::read_screenshot(path);
    // An empty pixel list is taken to mean the file could not be read.
    if (screenshot.pixels.empty()) throw std::runtime_error("cannot read " + path);
    return screenshot;
}

std::uint32_t checked_pixel(const test_support::Screenshot& screenshot, int x, int y) {
    if (x < 0 || y < 0 || x >= screenshot.width || y >= screenshot.height) {
        throw std::runtime_error("pixel outside the screenshot");
    }
    return screenshot.at(x, y);
}

}  // namespace

std::uint32_t pixel(const std::string& png_path, int x, int y) { return checked_pixel(screenshot_at(png_path), x, y); }

std::vector<std::uint32_t> edge_pixels(const std::string& png_path, int depth) {
    const test_support::Screenshot screenshot = screenshot_at(png_path);
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < screenshot.height; ++y) {
        for (int x = 0; x < screenshot.width; ++x) {
            // With depth 2 on a 640 × 480 screenshot this keeps columns 0, 1, 638, 639 and rows 0,
            // 1, 478, 479; a corner pixel is pushed once, since each pixel is visited once.
            const bool edge = x < depth || y < depth || x >= screenshot.width - depth || y >= screenshot.height - depth;
            if (edge) pixels.push_back(screenshot.at(x, y));
        }
    }
    return pixels;
}

bool area_has_color(const std::string& png_path, int left, int top, int right, int bottom, std::uint32_t color) {
    const test_support::Screenshot screenshot = screenshot_at(png_path);
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            // A pixel outside the screenshot throws once the scan reaches it, unless the colour
            // was already found earlier in the area.
            if (checked_pixel(screenshot, x, y) == color) return true;
        }
    }
    return false;
}

}  // namespace front_end_test
