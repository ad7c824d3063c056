#pragma once

#include <string>

namespace pinwheel {

// The name the options screen shows for a virtual-key code: letters and
// digits as they are written on the key, others by a short English name
// ("Space", "Mouse L", "Num 5", "F1"), unknown ones by their code.
std::string key_name(int virtual_key);

}  // namespace pinwheel
