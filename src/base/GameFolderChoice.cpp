/*
 * Decides where this run reads media and keeps its settings, saves, logs and user stages, then
 * puts that choice in force. program_folder and program_place tell an installed program from one
 * in a build folder, which holds CMakeCache.txt; choose_game_folders picks the installed or the
 * working-folder layout; settle_game_folders creates the user folders, sets the layout and moves
 * into the data folder.
 */
#include "base/GameFolderChoice.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "base/Exception.h"
#include "platform/win32.h"

#ifndef PINWHEEL_DATA_FROM_PROGRAM
#define PINWHEEL_DATA_FROM_PROGRAM "../share/pinwheel"
#endif

namespace pinwheel {

namespace {

namespace fs = std::filesystem;

bool holds_media(const fs::path& folder) {
    std::error_code error;
    return !folder.empty() && fs::is_directory(folder / "media", error);
}

// fs::equivalent compares the folders themselves, so two spellings of one folder match; an error
// gives false.
bool same_folder(const fs::path& a, const fs::path& b) {
    std::error_code error;
    return !a.empty() && !b.empty() && fs::equivalent(a, b, error);
}

// An unset variable comes back as an empty string.
std::string from_environment(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    return value ? value : "";
}

}  // namespace

std::string program_folder() {
    char program[4096];
    const DWORD length = GetModuleFileNameA(nullptr, program, sizeof program);
    // A path that fills the 4096-byte buffer may be cut short, so it counts as a failure and no
    // folder is returned.
    if (length == 0 || length >= sizeof program) return "";
    return fs::path(program).parent_path().string();
}

ProgramPlace program_place(const std::string& folder) {
    std::error_code error;
    // An unknown program folder counts as a build folder.
    if (folder.empty() || fs::is_regular_file(fs::path(folder) / "CMakeCache.txt", error)) {
        return ProgramPlace::build_folder;
    }
    return ProgramPlace::installed;
}

std::string installed_data_folder() {
    const std::string folder = program_folder();
    if (folder.empty()) return "";
    // Purely textual: /usr/bin gives /usr/bin/../share/pinwheel, normalized to /usr/share/pinwheel
    // without touching the disk.
    return (fs::path(folder) / PINWHEEL_DATA_FROM_PROGRAM).lexically_normal().string();
}

GameFolderLayout choose_game_folders(ProgramPlace place, const std::string& working_folder,
                                     const std::string& data_folder, const Environment& environment) {
    if (place == ProgramPlace::installed) return installed_layout(data_folder, environment);
    // A build-folder program started in the data folder itself does not take that media/ as its
    // own; otherwise the working folder's media/ wins, then a data folder with media/, else the
    // working folder.
    const bool installed_here = same_folder(working_folder, data_folder);
    if (holds_media(working_folder) && !installed_here) return working_folder_layout();
    if (holds_media(data_folder)) return installed_layout(data_folder, environment);
    return working_folder_layout();
}

bool create_user_folder(const std::string& folder, std::string& error) {
    fs::path made;
    // Each part is created on its own so every new folder gets owner-only permissions; folders
    // already there keep theirs.
    for (const fs::path& part : fs::path(folder)) {
        made /= part;
        std::error_code code;
        if (fs::is_directory(made, code)) continue;
        if (!fs::create_directory(made, code) && code) {
            error = code.message();
            return false;
        }
        // New folders below the home folder are private, as the XDG rules ask.
        fs::permissions(made, fs::perms::owner_all, fs::perm_options::replace, code);
    }
    std::error_code code;
    // Catches a name that exists but is not a folder.
    if (!fs::is_directory(folder, code)) {
        error = "a file of that name is in the way";
        return false;
    }
    return true;
}

void settle_game_folders() {
    std::error_code error;
    const std::string working_folder = fs::current_path(error).string();
    const std::string data_folder = installed_data_folder();
    const ProgramPlace place = program_place(program_folder());
    GameFolderLayout layout = choose_game_folders(place, working_folder, data_folder, from_environment);

    // A layout without a data folder is the working-folder one: a missing media/ only gets a
    // warning and the game goes on.
    if (layout.data_folder.empty()) {
        if (!holds_media(working_folder)) {
            std::fprintf(stderr, "pinwheel: no media/ folder in %s, and no installed data folder %s; start the game "
                                 "built here in its source folder, or install it\n",
                         working_folder.c_str(), data_folder.empty() ? "beside the program" : data_folder.c_str());
        }
        set_game_folder_layout(layout);
        return;
    }

    const std::string settings_folder = fs::path(layout.settings_file).parent_path().string();
    for (const std::string& folder : {settings_folder, layout.save_folder, layout.log_folder, layout.user_stage_folder}) {
        std::string why;
        if (!create_user_folder(folder, why)) {
            std::fprintf(stderr, "pinwheel: cannot create the folder %s (%s); what belongs there is not kept\n",
                         folder.c_str(), why.c_str());
        }
    }
    // In force before the checks below, so that their error log lands in the user's log folder.
    set_game_folder_layout(layout);
    if (!holds_media(layout.data_folder)) {
        throw common::exception<std::string>("GameFolderChoice", 117,
                                             "the installed data folder " + layout.data_folder +
                                                 " holds no media/ folder; install the game again");
    }
    // The media paths are relative, so from here on they resolve against the data folder.
    if (!SetCurrentDirectoryA(layout.data_folder.c_str())) {
        throw common::exception<std::string>("GameFolderChoice", 99,
                                             "cannot enter the game's data folder " + layout.data_folder);
    }
}

}  // namespace pinwheel
