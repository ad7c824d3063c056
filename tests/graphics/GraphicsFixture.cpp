/*
 * Helpers for the graphics tests: reading pixels out of presented pictures, writing PNG files, and
 * a fixture that builds a throwaway game folder holding the font and the effect, makes it the
 * working directory, and turns on keeping presented pictures so they can be read back. Every test
 * shares one hidden window and owns at most one device wrapper at a time; create replaces it, and
 * TearDown deletes it and restores the previous working directory.
 */
#include "GraphicsFixture.h"

#include <stb_image_write.h>

#include <vector>

namespace graphics_test {

// Rows are width × 4 bytes in R, G, B, A order; x and y must lie inside the picture. Bytes 11 22
// 33 FF come back as 0xFF112233.
std::uint32_t pixel(const platform::Picture& picture, int x, int y) {
    const std::uint8_t* p = picture.rgba.data() + (static_cast<size_t>(y) * picture.width + x) * 4;
    return (static_cast<std::uint32_t>(p[3]) << 24) | (p[0] << 16) | (p[1] << 8) | p[2];
}

void write_png(const std::filesystem::path& path, int width, int height,
               const std::function<std::uint32_t(int, int)>& colour) {
    // The size is computed in size_t, so the width × height × 4 product is not formed in int.
    std::vector<std::uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint32_t c = colour(x, y);
            std::uint8_t* p = rgba.data() + (static_cast<size_t>(y) * width + x) * 4;
            // This is the reverse of pixel: 0xAARRGGBB is unpacked into R, G, B, A bytes.
            p[0] = (c >> 16) & 0xFF;
            p[1] = (c >> 8) & 0xFF;
            p[2] = c & 0xFF;
            p[3] = (c >> 24) & 0xFF;
        }
    }
    std::filesystem::create_directories(path.parent_path());
    stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4);
}

HWND GraphicsTest::window() {
    // The static local registers the class and creates the 64 × 64 popup window once per process,
    // and every test reuses it.
    static HWND created = [] {
        WNDCLASSEXA window_class{};
        window_class.cbSize = sizeof window_class;
        window_class.lpfnWndProc = DefWindowProcA;
        window_class.lpszClassName = "pinwheel_graphics_test";
        RegisterClassExA(&window_class);
        return CreateWindowExA(0, "pinwheel_graphics_test", "graphics test", WS_POPUP, 0, 0, 64, 64, nullptr,
                               nullptr, nullptr, nullptr);
    }();
    return created;
}

void GraphicsTest::SetUp() {
    // A skip here leaves previous_folder_ empty, and TearDown checks that before it restores the
    // working directory.
    if (!test_support::has_display()) GTEST_SKIP() << "no display";
    folder_ = std::make_unique<test_support::TempFolder>();
    std::filesystem::create_directories(path("log"));
    std::filesystem::create_directories(path("media/font"));
    std::filesystem::create_directories(path("media/shader"));
    std::filesystem::copy_file(system_font, path("media/font/uzura.ttf"));
    std::filesystem::copy_file(std::filesystem::path(PINWHEEL_SOURCE_DIR) / "media/shader/pinwheel.fx",
                               path("media/shader/pinwheel.fx"));
    // The old working directory is saved before the switch, so the relative media and log paths
    // resolve inside the temporary folder.
    previous_folder_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_->path());
    // These tests read the pictures they present.
    platform::keep_presented_pictures(true);
    ASSERT_NE(window(), nullptr);
}

void GraphicsTest::TearDown() {
    platform::keep_presented_pictures(false);
    delete direct_3d_;
    direct_3d_ = nullptr;
    if (!previous_folder_.empty()) std::filesystem::current_path(previous_folder_);
}

Direct3D9* GraphicsTest::create(int width, int height, const char* adapter_format, const char* depth_stencil_format,
                                int multi_sample_type, int multi_sample_quality) {
    // The pointer is cleared before construction, so a constructor that throws leaves it null and
    // TearDown's delete does nothing.
    delete direct_3d_;
    direct_3d_ = nullptr;
    direct_3d_ = new Direct3D9(window(), width, height, false, adapter_format, depth_stencil_format, multi_sample_type,
                               multi_sample_quality);
    return direct_3d_;
}

void GraphicsTest::load_game_effect() { direct_3d_->load_effect("media/shader/pinwheel.fx"); }

platform::Picture GraphicsTest::present() {
    platform::Picture picture;
    // EXPECT rather than ASSERT: a picture is still returned, possibly empty, after a failure.
    EXPECT_EQ(direct_3d_->get_device()->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    EXPECT_TRUE(platform::read_back_buffer(picture));
    return picture;
}

}  // namespace graphics_test
