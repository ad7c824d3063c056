#pragma once

// Telling the player that a file the game keeps (the settings, the save file,
// anything kept beside it) could not be written. The game goes on; the file
// keeps what it held before.

#include <string>

namespace pinwheel {

// The log every such failure is also written to, below the log folder.
std::string write_failure_log_path();

// After each write of a kept file: when it failed, says so in one line on
// standard error and in the write-failure log, once until a write of the same
// file succeeds again. `failure` is what the writer said went wrong. A file
// whose folder does not exist is passed over in silence: without its folder
// the game keeps no such file (the folders come with the game).
void report_file_write(const std::string& path, bool written, const std::string& failure);

}  // namespace pinwheel
