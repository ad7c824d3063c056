#pragma once

#include <string>
#include <vector>

namespace pinwheel {

// The stage files one page of the stage select draws from. Pages 0 to 2 list
// "media/stage/" files named after the page ("0-1.stage", "0-2.stage", ...);
// pages from 3 on share the "media/stage_ext/*.stage" files, four a page.
struct StageFiles {
    std::string directory_;          // "media/stage/" or "media/stage_ext/"
    std::vector<std::string> names_;  // file names only, in ascending byte order
};

// Lists the files a page's pattern matches, below `root` (the game folder by
// default). A missing directory or a negative page gives no files.
StageFiles list_stage_files(int page, const std::string& root = "");

// The stage's name: the file name up to its first dot.
std::string stage_name_of(const std::string& file_name);

// The save-data key of a stage's progress: "stage.NAME" for pages 0 to 2,
// "stage_ext.NAME" for the extension pages.
std::string progress_key(int page, const std::string& stage_name);

}  // namespace pinwheel
