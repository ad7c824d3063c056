#pragma once

// What the process knows about where it runs.

#include <string>

namespace platform {

// The folder the program was started in: the current folder until the game
// first moves elsewhere with SetCurrentDirectoryA, the folder it left then.
std::string starting_folder();

}  // namespace platform
