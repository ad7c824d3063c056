#pragma once

#include <filesystem>
#include <string>

namespace media {

// Writes `bytes` to `path` (creating its folders) only when the file does not
// already hold exactly these bytes, so unchanged media keep their times.
void write_output(const std::filesystem::path& path, const std::string& bytes);

// The folder the generators write into, from the first command-line argument.
std::filesystem::path output_root(int argc, char** argv);

}  // namespace media
