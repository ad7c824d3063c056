/*
 * Builds every written path from fixed relative names, so each resolves against the working
 * folder; both kinds of replay sit inside the save folder.
 */
#include "app/GameFolders.h"

namespace pinwheel {

std::string settings_file_path() { return "pinwheel.config"; }

std::string save_folder() { return "save/"; }

std::string save_file_path() { return save_folder() + "pinwheel.save"; }

std::string replay_file_path(const std::string& record_key) { return save_folder() + record_key + ".replay"; }

std::string random_city_replay_path() { return save_folder() + "random-city.replay"; }

std::string log_folder() { return "log/"; }

}  // namespace pinwheel
