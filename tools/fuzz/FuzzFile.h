#pragma once

// What the fuzz targets share: the input as a file the game's reader can
// open, and the game folder for readers that look things up in media/.

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// Writes the input to this process's own scratch file (with the extension
// given, for readers that go by it) and returns its path.
const std::string& input_file(const std::uint8_t* data, std::size_t size, const std::string& extension = "");

// Makes the source folder, which holds media/, the working folder.
void enter_game_folder();

}  // namespace fuzz
