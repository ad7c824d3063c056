#pragma once

// Decoding the PNG and JPEG files textures are made from (stb_image), apart
// from the device, so that it can be tried on damaged files on its own.

#include <cstdint>
#include <memory>
#include <string>

namespace platform::d3d9 {

void free_picture_pixels(std::uint8_t* pixels);

struct DecodedPicture {
    int width = 0;
    int height = 0;
    int channels = 0;  // in the file: 1 grey, 2 grey and alpha, 3 RGB, 4 RGBA
    // width × height RGBA pixels, rows from the top.
    std::unique_ptr<std::uint8_t, void (*)(std::uint8_t*)> rgba{nullptr, free_picture_pixels};
};

// False when the file is no picture stb_image reads, or is wider or higher
// than the limits (checked from its header, before anything is decoded).
bool decode_picture_file(const std::string& path, unsigned max_width, unsigned max_height, DecodedPicture& picture);

}  // namespace platform::d3d9
