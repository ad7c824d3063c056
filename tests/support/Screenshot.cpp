/*
 * Decodes a PNG with stb_image into a Screenshot whose pixels pack each RGB triple as 0xRRGGBB,
 * row by row from the top; an unreadable file gives a fresh 0 × 0 Screenshot.
 */
#include "support/Screenshot.h"

#include <stb_image.h>

namespace test_support {

Screenshot read_screenshot(const std::filesystem::path& png) {
    Screenshot screenshot;
    int channels = 0;
    // Asking for 3 channels makes stb_image return RGB bytes whatever the file holds, so each
    // pixel is p[0], p[1], p[2].
    unsigned char* data = stbi_load(png.string().c_str(), &screenshot.width, &screenshot.height, &channels, 3);
    if (!data) return Screenshot{};
    const size_t count = static_cast<size_t>(screenshot.width) * screenshot.height;
    screenshot.pixels.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const unsigned char* p = data + i * 3;
        screenshot.pixels.push_back((std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2]);
    }
    stbi_image_free(data);
    return screenshot;
}

}  // namespace test_support
