#pragma once

// Chooses at start where this run of the game reads and writes.

#include <string>

#include "base/GameFolders.h"

namespace pinwheel {

// Where the running program is: in the build folder it was made in, or
// installed (any copy of it elsewhere).
enum class ProgramPlace { build_folder, installed };

// The folder of the running program, "" when it cannot be told.
std::string program_folder();

// The program in `folder` is in its build folder when the folder holds the
// CMakeCache.txt that CMake leaves at the top of every build folder, where the
// game and the harness are made; a folder that cannot be told ("") is taken
// as one too, so that the game looks where it always did.
ProgramPlace program_place(const std::string& folder);

// The installed data folder: the program's folder joined with the path from
// the installed programs to the installed data ("../share/pinwheel").
std::string installed_data_folder();

// The layout of this run. An installed program uses its installed data
// wherever it is started, even in a folder that holds a media/ folder of its
// own such as "/". Only the program in its build folder reads media/ from the
// working folder: that folder's own when it holds media/ (and is not the data
// folder itself), else the data folder's when it holds media/, else the
// working folder's again (whose missing media the game then reports).
GameFolderLayout choose_game_folders(ProgramPlace place, const std::string& working_folder,
                                     const std::string& data_folder, const Environment& environment);

// Creates a folder the game writes into, and its missing parents, readable by
// the user alone. False with the reason in `error` when that fails.
bool create_user_folder(const std::string& folder, std::string& error);

// Chooses the layout, creates the user's folders an installed game writes
// into (saying on standard error which could not be made), puts the layout in
// force and moves into the data folder. Throws common::exception<std::string>
// when no home folder is known, or when the installed data folder holds no
// media/ or cannot be entered.
void settle_game_folders();

}  // namespace pinwheel
