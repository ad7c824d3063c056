#pragma once

#include <ctime>
#include <string>

namespace pinwheel {

// "exception on FILE:LINE", then a blank line and the message when there is one.
std::string make_report_text(const char* file, int line, const std::string& message);
// "error_YYYYMMDD_HHMMSS.log" in the log folder, for the given local time.
std::string make_error_log_name(const std::tm& local_time);
// Appends the text as it is; a log that cannot be opened is skipped.
void append_error_log(const std::string& path, const std::string& text);

}  // namespace pinwheel
