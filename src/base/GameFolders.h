#pragma once

// Where the game keeps the files it writes and finds the files it reads.
// Every path the game writes is made here, so that no other file spells a
// folder of its own.
//
// Two layouts: the program in its build folder keeps everything in the
// working folder (the source folder, where ./run.sh starts it). Installed,
// wherever it is started, it reads its media from the installed data folder
// (the game runs in it) and keeps settings, save and logs in the user's XDG
// folders.

#include <functional>
#include <string>
#include <vector>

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

// The player's own stage folder, ending in '/': "stage_ext/" in the working
// folder, $XDG_DATA_HOME/pinwheel/stage_ext/ for the installed game.
std::string own_stage_folder();

// The folders extension stages come from, each ending in '/': the player's
// own folder first, then "media/stage_ext/".
std::vector<std::string> extension_stage_folders();

// Where one run of the game reads and writes.
struct GameFolderLayout {
    std::string data_folder;        // the folder media/ is below; "" = the working folder
    std::string settings_file;
    std::string save_folder;        // ends in '/'
    std::string log_folder;         // ends in '/'
    std::string user_stage_folder;  // ends in '/'; "" = none
};

// Everything in the working folder.
GameFolderLayout working_folder_layout();

// A variable of the environment, "" when it is not set.
using Environment = std::function<std::string(const std::string& name)>;

// Media below `data_folder`; settings in $XDG_CONFIG_HOME/pinwheel/, the save
// in $XDG_DATA_HOME/pinwheel/save/, logs in $XDG_STATE_HOME/pinwheel/log/ and
// the player's extension stages in $XDG_DATA_HOME/pinwheel/stage_ext/, with
// the standard fall-backs below $HOME where a variable is unset, empty or not
// an absolute path. Throws common::exception<std::string> when a fall-back
// is needed and HOME is not an absolute path.
GameFolderLayout installed_layout(const std::string& data_folder, const Environment& environment);

// Sets the layout in force (the working folder's until then), which the
// single-path functions above answer from.
void set_game_folder_layout(GameFolderLayout layout);

}  // namespace pinwheel
