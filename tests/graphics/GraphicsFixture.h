#pragma once

// A game folder with the font and the effect, a hidden window, and the
// device wrapper on it; pictures are read back from what was presented.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "graphics/Direct3D9.h"
#include "platform/autoplay.h"
#include "support/TestSupport.h"

namespace graphics_test {

constexpr const char* system_font = "/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf";

// 0xAARRGGBB of a pixel of a presented picture.
std::uint32_t pixel(const platform::Picture& picture, int x, int y);
// Writes a PNG whose pixel (x, y) is colour(x, y) as 0xAARRGGBB.
void write_png(const std::filesystem::path& path, int width, int height,
               const std::function<std::uint32_t(int, int)>& colour);

class GraphicsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates the device wrapper for a back buffer of this size.
    Direct3D9* create(int width = 64, int height = 64, const char* adapter_format = "x8r8g8b8",
                      const char* depth_stencil_format = "d24x8", int multi_sample_type = 0,
                      int multi_sample_quality = 0);
    // Loads the game's effect file.
    void load_game_effect();
    platform::Picture present();
    std::filesystem::path path(const std::string& name) const { return folder_->path() / name; }
    void write(const std::string& name, const std::string& text) const { folder_->write(name, text); }

    static HWND window();

    std::unique_ptr<test_support::TempFolder> folder_;
    std::filesystem::path previous_folder_;
    Direct3D9* direct_3d_ = nullptr;
};

}  // namespace graphics_test
