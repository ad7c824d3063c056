/*
 * Works out which stage files a stage-select page shows, and maps a stage name to its file path
 * and save key. list_stage_files picks a folder set and a name prefix from the page. It scans each
 * folder for regular files that match the prefix and ".stage", and gathers them in a map keyed by
 * file name. It then copies the map into two parallel vectors. The remaining functions build paths
 * and keys from a name; only extension_stage_file looks at the disk.
 */
#include "stages/StageListing.h"

#include <filesystem>
#include <map>
#include <system_error>

namespace pinwheel {

namespace {

bool starts_with(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

bool ends_with(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

StageFiles list_stage_files(int page, const std::string& root, const std::vector<std::string>& extension_folders) {
    StageFiles files;
    std::string prefix;
    std::vector<std::string> folders;
    // Pages 0 to 2 read the main folder with the prefix "N-" (page 1 gives "1-"). Every other page
    // reads the extension folders with an empty prefix, so any "*.stage" name matches.
    if (page >= 0 && page <= 2) {
        files.directory_ = "media/stage/";
        prefix = std::to_string(page) + "-";
        folders = {files.directory_};
    } else {
        files.directory_ = "media/stage_ext/";
        folders = extension_folders;
    }
    // A negative page would form a pattern with a minus sign that no file matches.
    if (page < 0) return files;

    std::map<std::string, std::string> folder_of_name;
    for (const std::string& folder : folders) {
        // An empty root means the working directory. Joining an absolute folder with operator/
        // replaces the root, so such folders are used as given.
        const std::filesystem::path path = std::filesystem::path(root.empty() ? "." : root) / folder;
        std::error_code error;
        // The error_code form does not throw when a folder is missing or unreadable: it sets
        // `error`, and that folder is skipped.
        std::filesystem::directory_iterator entries(path, error);
        if (error) continue;
        for (const auto& entry : entries) {
            std::error_code type_error;
            // An entry whose type cannot be read counts as not a regular file.
            if (!entry.is_regular_file(type_error)) continue;
            std::string name = entry.path().filename().string();
            if (!starts_with(name, prefix) || !ends_with(name, ".stage")) continue;
            // "0-*.stage" needs the prefix and the extension not to overlap.
            if (name.size() < prefix.size() + 6) continue;
            // emplace leaves an existing key alone, so with duplicate names the folder listed
            // first wins.
            folder_of_name.emplace(std::move(name), folder);
        }
    }
    // std::string compares bytes as unsigned chars: the map is in ascending byte order.
    for (const auto& [name, folder] : folder_of_name) {
        // names_ and folders_ grow together, so index i of one always pairs with index i of the
        // other.
        files.names_.push_back(name);
        files.folders_.push_back(folder);
    }
    return files;
}

std::string extension_stage_file(const std::string& stage_name, const std::vector<std::string>& extension_folders) {
    const std::string file = stage_name + ".stage";
    for (const std::string& folder : extension_folders) {
        std::error_code error;
        // Folder and file are joined by plain concatenation, so each folder must end with a
        // separator. The check is made against the working directory, not a root.
        if (std::filesystem::is_regular_file(folder + file, error)) return folder + file;
    }
    return extension_folders.empty() ? "media/stage_ext/" + file : extension_folders.back() + file;
}

std::string stage_file_in(const std::string& kind, const std::string& stage_name) {
    // Any kind other than "stage_ext" maps to the main folder.
    if (kind == "stage_ext") return extension_stage_file(stage_name);
    return "media/stage/" + stage_name + ".stage";
}

std::string stage_name_of(const std::string& file_name) {
    // With no dot, find gives npos and substr keeps the whole name. "0-1.stage" gives "0-1", and
    // "a.b.stage" gives "a".
    return file_name.substr(0, file_name.find('.'));
}

std::string progress_key(int page, const std::string& stage_name) {
    // Only the upper bound is tested, so negative pages also get "stage.".
    return (page <= 2 ? "stage." : "stage_ext.") + stage_name;
}

}  // namespace pinwheel
