#pragma once

#include <string>

namespace pinwheel {

// True when a name read from a data file (a stage, a story text) would, joined
// to its media folder, name a file outside that folder: an absolute path, a
// drive letter or a ".." part, with either separator. Such names are refused
// like missing files, since players share data files.
bool leaves_media_folder(const std::string& name);

}  // namespace pinwheel
