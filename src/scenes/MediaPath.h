#pragma once

#include <string>

namespace pinwheel {

// True when a name taken from a stage file, once put below a "media/" folder,
// would name a file outside it: an absolute path, a drive letter or a ".."
// part, with either separator.
bool leaves_media_folder(const std::string& name);

// Stage files are shared between players, so a name that would leave the
// media tree is refused with the very error its missing file would give.
[[noreturn]] void throw_missing_music(const std::string& path);
[[noreturn]] void throw_missing_picture();

}  // namespace pinwheel
