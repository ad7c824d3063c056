/*
 * Hands each fuzz input to the game's readers as a file on disk. input_file keeps one path for
 * each extension for the life of the process and writes each new input over the last one at that
 * path. When the first file is made, it registers their removal at exit. enter_game_folder makes
 * the source folder the working folder.
 */
#include "FuzzFile.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

namespace fuzz {
namespace {

std::filesystem::path scratch_folder() {
    // Memory-backed when the system has it: every run writes a file.
    if (std::filesystem::is_directory("/dev/shm")) return "/dev/shm";
    return std::filesystem::temp_directory_path();
}

std::map<std::string, std::string>& files() {
    static std::map<std::string, std::string> by_extension;
    return by_extension;
}

void remove_files() {
    for (const auto& [extension, path] : files()) std::remove(path.c_str());
}

}  // namespace

const std::string& input_file(const std::uint8_t* data, std::size_t size, const std::string& extension) {
    auto found = files().find(extension);
    if (found == files().end()) {
        if (files().empty()) std::atexit(remove_files);
        // The process id and a counter keep parallel fuzzing processes, and different extensions,
        // from sharing a file.
        const std::string name = "pinwheel-fuzz-" + std::to_string(getpid()) + "-" + std::to_string(files().size()) + extension;
        found = files().emplace(extension, (scratch_folder() / name).string()).first;
    }
    std::ofstream out(found->second, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return found->second;
}

void enter_game_folder() { std::filesystem::current_path(PINWHEEL_SOURCE_DIR); }

}  // namespace fuzz
