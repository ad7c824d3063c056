#include "scenes/StageListing.h"

#include <algorithm>
#include <filesystem>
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

StageFiles list_stage_files(int page, const std::string& root) {
    StageFiles files;
    std::string prefix;
    if (page >= 0 && page <= 2) {
        files.directory_ = "media/stage/";
        prefix = std::to_string(page) + "-";
    } else {
        files.directory_ = "media/stage_ext/";
    }
    // A negative page would form a pattern with a minus sign that no file matches.
    if (page < 0) return files;

    const std::filesystem::path folder = std::filesystem::path(root.empty() ? "." : root) / files.directory_;
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error) return files;
    for (const auto& entry : entries) {
        std::error_code type_error;
        if (!entry.is_regular_file(type_error)) continue;
        std::string name = entry.path().filename().string();
        if (!starts_with(name, prefix) || !ends_with(name, ".stage")) continue;
        // "0-*.stage" needs the prefix and the extension not to overlap.
        if (name.size() < prefix.size() + 6) continue;
        files.names_.push_back(std::move(name));
    }
    // std::string compares bytes as unsigned chars: ascending byte order.
    std::sort(files.names_.begin(), files.names_.end());
    return files;
}

std::string stage_name_of(const std::string& file_name) {
    return file_name.substr(0, file_name.find('.'));
}

std::string progress_key(int page, const std::string& stage_name) {
    return (page <= 2 ? "stage." : "stage_ext.") + stage_name;
}

}  // namespace pinwheel
