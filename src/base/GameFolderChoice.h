#pragma once

// Chooses at start where this run of the game reads and writes.

#include <string>

#include "base/GameFolders.h"

namespace pinwheel {

// The installed data folder: the program's folder joined with the path from
// the installed programs to the installed data ("../share/pinwheel").
std::string installed_data_folder();

// The layout for a game started in `working_folder`: that folder's own when it
// holds media/ or is the data folder itself, the installed one when
// `data_folder` holds media/, else the working folder's again (whose missing
// media the game then reports).
GameFolderLayout choose_game_folders(const std::string& working_folder, const std::string& data_folder,
                                     const Environment& environment);

// Creates a folder the game writes into, and its missing parents, readable by
// the user alone. False with the reason in `error` when that fails.
bool create_user_folder(const std::string& folder, std::string& error);

// Chooses the layout, creates the user's folders an installed game writes
// into (saying on standard error which could not be made), moves into the
// data folder and puts the layout in force. Throws common::exception<std::string>
// when the data folder cannot be entered or no home folder is known.
void settle_game_folders();

}  // namespace pinwheel
