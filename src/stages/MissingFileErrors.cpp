/*
 * Builds exceptions from the source names, numbers and codes given here, so a refused music or
 * picture name fails with the same exception types as a missing file.
 */
#include "stages/MissingFileErrors.h"

#include "base/Exception.h"
#include "platform/hresult.h"

namespace pinwheel {

void throw_missing_music(const std::string& path) {
    throw common::exception<std::string>("OggVorbisFile", 16, "load ogg file \"" + path + "\", error code : -1");
}

void throw_missing_picture() { throw common::exception<long>("Direct3D9TextureManager", 34, D3DERR_NOTFOUND); }

}  // namespace pinwheel
