#pragma once

// Where the game keeps the files it writes. Every path the game writes is made
// here, so that no other file spells a folder of its own.

#include <string>

namespace pinwheel {

// The settings file, "pinwheel.config" in the working folder.
std::string settings_file_path();

// The folder of the save file and of anything kept beside it, ending in '/'.
std::string save_folder();

// The save file, "pinwheel.save" in the save folder.
std::string save_file_path();

// The best run of a stage, kept beside the save under the stage's record key
// ("stage.0-1" gives "stage.0-1.replay").
std::string replay_file_path(const std::string& record_key);

// The last clear of the random city, which has no best time.
std::string random_city_replay_path();

// The folder of the diagnostics and error logs, ending in '/'.
std::string log_folder();

}  // namespace pinwheel
