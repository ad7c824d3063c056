/*
 * Screens names read from stage files before they are joined under a media folder. Refused names
 * raise the same exceptions that the music and texture loaders raise for a missing file.
 */
#include "scenes/MediaPath.h"

#include <boost/algorithm/string/classification.hpp>
#include <boost/algorithm/string/split.hpp>
#include <cctype>
#include <vector>

#include "app/Exception.h"
#include "platform/hresult.h"

namespace pinwheel {

bool leaves_media_folder(const std::string& name) {
    if (!name.empty() && (name[0] == '/' || name[0] == '\\')) return true;
    // A drive letter is refused even without a separator, as in "C:x.png".
    if (name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':') return true;
    std::vector<std::string> parts;
    // Splitting on both separators catches "a/../b" and "a\..\b"; a part such as "..x" still
    // passes.
    boost::algorithm::split(parts, name, boost::algorithm::is_any_of("\\/"));
    for (const std::string& part : parts) {
        if (part == "..") return true;
    }
    return false;
}

void throw_missing_music(const std::string& path) {
    throw common::exception<std::string>("OggVorbisFile", 16, "load ogg file \"" + path + "\", error code : -1");
}

void throw_missing_picture() { throw common::exception<long>("Direct3D9TextureManager", 34, D3DERR_NOTFOUND); }

}  // namespace pinwheel
