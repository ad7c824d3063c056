#pragma once

// Whole-file writes that never leave a half-written file behind.

#include <string>

namespace platform {

// Writes `content` to a temporary file beside `path`, flushes it to disk and
// renames it over `path`. On any failure `path` keeps its previous contents,
// the temporary file is removed, false is returned and, when `failure` is
// given, it says what failed ("cannot create save/x.tmp: Permission denied").
bool write_file_atomically(const std::string& path, const std::string& content, std::string* failure = nullptr);

}  // namespace platform
