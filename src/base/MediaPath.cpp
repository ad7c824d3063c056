/*
 * Flags names from data files that would escape their media folder, checking leading separators,
 * drive prefixes and ".." parts.
 */
#include "base/MediaPath.h"

#include <boost/algorithm/string/classification.hpp>
#include <boost/algorithm/string/split.hpp>
#include <cctype>
#include <vector>

namespace pinwheel {

bool leaves_media_folder(const std::string& name) {
    if (!name.empty() && (name[0] == '/' || name[0] == '\\')) return true;
    if (name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':') return true;
    std::vector<std::string> parts;
    // Splitting on both separators catches "a\..\b" as well as "a/../b"; "a..b" stays one part and
    // passes.
    boost::algorithm::split(parts, name, boost::algorithm::is_any_of("\\/"));
    for (const std::string& part : parts) {
        if (part == "..") return true;
    }
    return false;
}

}  // namespace pinwheel
