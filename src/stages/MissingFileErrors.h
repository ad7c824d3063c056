#pragma once

#include <string>

namespace pinwheel {

// Stage files are shared between players, so a name in one that would leave
// the media tree is refused with the very error its missing file would give.
[[noreturn]] void throw_missing_music(const std::string& path);
[[noreturn]] void throw_missing_picture();

}  // namespace pinwheel
