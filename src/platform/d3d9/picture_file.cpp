#include "platform/d3d9/picture_file.h"

#include <stb_image.h>

namespace platform::d3d9 {

void free_picture_pixels(std::uint8_t* pixels) { stbi_image_free(pixels); }

bool decode_picture_file(const std::string& path, unsigned max_width, unsigned max_height, DecodedPicture& picture) {
    int width = 0, height = 0, channels = 0;
    // A picture larger than any texture is refused before it is decoded.
    if (!stbi_info(path.c_str(), &width, &height, &channels)) return false;
    if (width <= 0 || height <= 0 || static_cast<unsigned>(width) > max_width || static_cast<unsigned>(height) > max_height) {
        return false;
    }
    picture.rgba.reset(stbi_load(path.c_str(), &picture.width, &picture.height, &picture.channels, 4));
    return picture.rgba != nullptr;
}

}  // namespace platform::d3d9
