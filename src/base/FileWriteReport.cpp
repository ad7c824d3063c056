#include "base/FileWriteReport.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <set>

#include "base/ErrorReport.h"
#include "base/GameFolders.h"

namespace pinwheel {

namespace {

// Files whose last write failed and has been told about. Never destroyed:
// the settings are written while the program's statics are being torn down.
std::set<std::string>& failing_files() {
    static auto* files = new std::set<std::string>;
    return *files;
}

bool folder_exists(const std::string& path) {
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (folder.empty()) return true;  // the working folder
    std::error_code error;
    return std::filesystem::is_directory(folder, error);
}

std::string local_time_text() {
    std::time_t now = std::time(nullptr);
    std::tm local_time{};
    localtime_r(&now, &local_time);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local_time);
    return text;
}

}  // namespace

std::string write_failure_log_path() { return log_folder() + "write_failures.log"; }

void report_file_write(const std::string& path, bool written, const std::string& failure) {
    if (written) {
        failing_files().erase(path);
        return;
    }
    if (!folder_exists(path) || !failing_files().insert(path).second) return;
    const std::string line =
        "could not write \"" + path + "\" (" + failure + "); the file keeps what it held before";
    std::fprintf(stderr, "pinwheel: %s\n", line.c_str());
    std::fflush(stderr);
    append_error_log(write_failure_log_path(), local_time_text() + " " + line + "\n");
}

}  // namespace pinwheel
