// PNG and JPEG pictures as textures are made from them, with the largest
// texture size a software renderer offers.
#include "FuzzFile.h"
#include "platform/d3d9/picture_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::d3d9::DecodedPicture picture;
    if (!platform::d3d9::decode_picture_file(fuzz::input_file(data, size), 8192, 8192, picture)) return 0;
    // Every pixel must be there: the sanitizer sees a short buffer.
    const std::size_t bytes = static_cast<std::size_t>(picture.width) * picture.height * 4;
    volatile std::uint8_t last = picture.rgba.get()[bytes - 1];
    (void)last;
    return 0;
}
