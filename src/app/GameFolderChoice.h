#pragma once

// Chooses at start where this run of the game reads and writes.

#include <string>

#include "app/GameFolders.h"

namespace pinwheel {

// The installed data folder: the program's folder joined with the path from
// the installed programs to the installed data ("../share/pinwheel").
std::string installed_data_folder();

// The layout of this run. An installed program (its data folder exists) uses
// the installed data wherever it is started, even in a folder that holds a
// media/ folder of its own such as "/"; only the program in its build folder,
// which has no data folder, reads media/ from the working folder.
GameFolderLayout choose_game_folders(const std::string& data_folder, const Environment& environment);

// Creates a folder the game writes into, and its missing parents, readable by
// the user alone. False with the reason in `error` when that fails.
bool create_user_folder(const std::string& folder, std::string& error);

// Chooses the layout, creates the user's folders an installed game writes
// into (saying on standard error which could not be made), moves into the
// data folder and puts the layout in force. Throws common::exception<std::string>
// when the data folder cannot be entered or no home folder is known.
void settle_game_folders();

}  // namespace pinwheel
