#pragma once

#include <string>
#include <vector>

#include "base/GameFolders.h"

namespace pinwheel {

// The stage files one page of the stage select draws from. Pages 0 to 2 list
// "media/stage/" files named after the page ("0-1.stage", "0-2.stage", ...);
// pages from 3 on share the "*.stage" files of the extension folders, four a
// page: "media/stage_ext/" and, for an installed game, the player's own.
struct StageFiles {
    std::string directory_;            // "media/stage/" or "media/stage_ext/"
    std::vector<std::string> names_;    // file names only, in ascending byte order
    std::vector<std::string> folders_;  // the folder of each name (its picture is beside it)
};

// Lists the files a page's pattern matches, below `root` (the game folder by
// default; absolute folders stay as they are). A name found in several
// extension folders is listed once, from the first. A missing directory or a
// negative page gives no files.
StageFiles list_stage_files(int page, const std::string& root = "",
                            const std::vector<std::string>& extension_folders = extension_stage_folders());

// The file of the extension stage `stage_name`: in the first extension folder
// that holds it, else in the last one (where its absence is then reported).
std::string extension_stage_file(const std::string& stage_name,
                                 const std::vector<std::string>& extension_folders = extension_stage_folders());

// The file of stage `stage_name` of a kind: "stage" (the main stages of
// "media/stage/") or "stage_ext" (the extension stages, as extension_stage_file finds them).
std::string stage_file_in(const std::string& kind, const std::string& stage_name);

// The stage's name: the file name up to its first dot.
std::string stage_name_of(const std::string& file_name);

// The save-data key of a stage's progress: "stage.NAME" for pages 0 to 2,
// "stage_ext.NAME" for the extension pages.
std::string progress_key(int page, const std::string& stage_name);

}  // namespace pinwheel
