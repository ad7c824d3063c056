#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace test_support {

// A screenshot the harness wrote, decoded to 0xRRGGBB pixels, top row first.
struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Empty (0 × 0) when the file cannot be read as a picture.
Screenshot read_screenshot(const std::filesystem::path& png);

}  // namespace test_support
