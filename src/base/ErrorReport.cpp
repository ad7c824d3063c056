/*
 * Formats the crash report and names and appends to its log; the log name stamps the local time to
 * the second inside the log folder.
 */
#include "base/ErrorReport.h"

#include <cstdio>

#include "base/GameFolders.h"

namespace pinwheel {

std::string make_report_text(const char* file, int line, const std::string& message) {
    std::string text = std::string("exception on ") + file + ":" + std::to_string(line);
    if (!message.empty()) text += "\n\n" + message;
    return text;
}

std::string make_error_log_name(const std::tm& local_time) {
    char name[64];
    // tm_year counts from 1900 and tm_mon from 0, hence the two offsets.
    std::snprintf(name, sizeof name, "error_%d%02d%02d_%02d%02d%02d.log", local_time.tm_year + 1900,
                  local_time.tm_mon + 1, local_time.tm_mday, local_time.tm_hour, local_time.tm_min,
                  local_time.tm_sec);
    return log_folder() + name;
}

void append_error_log(const std::string& path, const std::string& text) {
    // Opened per call in append mode, so failures in the same second share one file.
    std::FILE* file = std::fopen(path.c_str(), "a");
    if (!file) return;
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
}

}  // namespace pinwheel
