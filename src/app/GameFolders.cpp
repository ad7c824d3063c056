#include "app/GameFolders.h"

namespace pinwheel {

std::string settings_file_path() { return "pinwheel.config"; }

std::string save_folder() { return "save/"; }

std::string save_file_path() { return save_folder() + "pinwheel.save"; }

std::string log_folder() { return "log/"; }

}  // namespace pinwheel
