/*
 * Holds one layout for the whole process and answers every path query from it, joining file names
 * onto its folders. The layout starts as the working-folder one on first use and changes only
 * through set_game_folder_layout. installed_layout builds the XDG-based alternative, and throws
 * instead of returning paths when no home folder can be found.
 */
#include "base/GameFolders.h"

#include "base/Exception.h"

namespace pinwheel {

namespace {

// A function-local static, so any query made before the first set still finds the working-folder
// layout.
GameFolderLayout& layout_in_force() {
    static GameFolderLayout layout = working_folder_layout();
    return layout;
}

std::string with_slash(std::string folder) {
    // Appends '/' unless it is already there: "a" gives "a/", "a/" stays as it is, and "" gives
    // "/".
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

// An XDG base folder: the variable when it holds an absolute path (relative
// ones are to be ignored), otherwise the fall-back below the home folder.
std::string base_folder(const Environment& environment, const char* variable, const char* below_home) {
    const std::string value = environment(variable);
    if (!value.empty() && value.front() == '/') return with_slash(value);
    const std::string home = environment("HOME");
    if (home.empty() || home.front() != '/') {
        throw common::exception<std::string>("GameFolders", 26,
                                             std::string("pinwheel keeps its files below your home folder, but HOME "
                                                         "is not set to one (nor ") + variable + ")");
    }
    // With XDG_DATA_HOME unset and HOME "/home/u", the data base comes out as
    // "/home/u/.local/share/".
    return with_slash(home) + below_home;
}

}  // namespace

std::string settings_file_path() { return layout_in_force().settings_file; }

std::string save_folder() { return layout_in_force().save_folder; }

std::string save_file_path() { return save_folder() + "pinwheel.save"; }

std::string replay_file_path(const std::string& record_key) { return save_folder() + record_key + ".replay"; }

std::string random_city_replay_path() { return save_folder() + "random-city.replay"; }

std::string log_folder() { return layout_in_force().log_folder; }

std::string own_stage_folder() { return layout_in_force().user_stage_folder; }

std::vector<std::string> extension_stage_folders() {
    std::vector<std::string> folders;
    // An empty user stage folder means there is none, so it is left out and only media/stage_ext/
    // is searched.
    if (!layout_in_force().user_stage_folder.empty()) folders.push_back(layout_in_force().user_stage_folder);
    folders.push_back("media/stage_ext/");
    return folders;
}

// The player's own stages (those the stage editor saves) in stage_ext/ beside
// media/, which the checkout brings, as it brings save/ and log/.
GameFolderLayout working_folder_layout() { return {"", "pinwheel.config", "save/", "log/", "stage_ext/"}; }

GameFolderLayout installed_layout(const std::string& data_folder, const Environment& environment) {
    // Any of the three lookups can throw, and then no layout is returned at all.
    const std::string config = base_folder(environment, "XDG_CONFIG_HOME", ".config/");
    const std::string data = base_folder(environment, "XDG_DATA_HOME", ".local/share/");
    const std::string state = base_folder(environment, "XDG_STATE_HOME", ".local/state/");
    GameFolderLayout layout;
    layout.data_folder = with_slash(data_folder);
    layout.settings_file = config + "pinwheel/pinwheel.config";
    layout.save_folder = data + "pinwheel/save/";
    layout.log_folder = state + "pinwheel/log/";
    layout.user_stage_folder = data + "pinwheel/stage_ext/";
    return layout;
}

// Replaces the whole layout at once, and every later call to the path functions answers from it.
void set_game_folder_layout(GameFolderLayout layout) { layout_in_force() = std::move(layout); }

}  // namespace pinwheel
