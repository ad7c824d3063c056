#include "platform/d3d9/picture_file.h"

#include <stb_image.h>

#include <climits>
#include <fstream>
#include <iterator>
#include <vector>

namespace platform::d3d9 {
namespace {

// stb_image builds a JPEG Huffman table from 16 code counts without checking
// that they add up to at most 256 codes, and writes past its tables when they
// do not. Every place a table could be read from — each "FF C4" (define
// Huffman tables) in the file — is tried the way stb reads it (bytes past the
// end read as 0), and a file with an oversized table is refused before stb
// sees it. A stray "FF C4" inside other data can only refuse a picture that
// holds such a table, never let one through.
bool huffman_tables_fit(const std::vector<std::uint8_t>& file) {
    auto byte = [&](size_t at) -> unsigned { return at < file.size() ? file[at] : 0; };
    for (size_t marker = 0; marker + 1 < file.size(); ++marker) {
        if (file[marker] != 0xFF || file[marker + 1] != 0xC4) continue;
        size_t at = marker + 2;
        long left = static_cast<long>(byte(at) << 8 | byte(at + 1)) - 2;
        at += 2;
        while (left > 0) {
            const unsigned kind = byte(at++);
            if ((kind >> 4) > 1 || (kind & 15) > 3) break;  // stb stops at this header
            unsigned codes = 0;
            for (int i = 0; i < 16; ++i) codes += byte(at++);
            if (codes > 256) return false;
            at += codes;
            left -= 17 + static_cast<long>(codes);
        }
    }
    return true;
}

}  // namespace

void free_picture_pixels(std::uint8_t* pixels) { stbi_image_free(pixels); }

bool decode_picture_file(const std::string& path, unsigned max_width, unsigned max_height, DecodedPicture& picture) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    const std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (file.empty() || file.size() > INT_MAX) return false;
    const bool jpeg = file.size() >= 2 && file[0] == 0xFF && file[1] == 0xD8;
    if (jpeg && !huffman_tables_fit(file)) return false;
    const int size = static_cast<int>(file.size());
    int width = 0, height = 0, channels = 0;
    // A picture larger than any texture is refused before it is decoded.
    if (!stbi_info_from_memory(file.data(), size, &width, &height, &channels)) return false;
    if (width <= 0 || height <= 0 || static_cast<unsigned>(width) > max_width || static_cast<unsigned>(height) > max_height) {
        return false;
    }
    picture.rgba.reset(stbi_load_from_memory(file.data(), size, &picture.width, &picture.height, &picture.channels, 4));
    return picture.rgba != nullptr;
}

}  // namespace platform::d3d9
