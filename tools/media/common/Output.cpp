/*
 * Writes generated media files so that a file already holding the same bytes is left untouched,
 * and reads the output folder from the command line. write_output compares the new bytes with the
 * file's current contents and returns early on a match. Otherwise it writes a sibling ".tmp" file
 * and renames it over the target.
 */
#include "Output.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>

namespace media {

void write_output(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    {
        // The old file is read in its own scope so it is closed before the rename below; a missing
        // file simply fails to open and falls through to the write.
        std::ifstream old(path, std::ios::binary);
        if (old) {
            const std::string current((std::istreambuf_iterator<char>(old)), std::istreambuf_iterator<char>());
            if (current == bytes) return;
        }
    }
    const std::filesystem::path temporary = path.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // A failed write throws before the rename, so the file at `path` keeps its previous
        // contents and only the .tmp file is affected.
        if (!out) throw std::runtime_error("cannot write " + temporary.string());
    }
    std::filesystem::rename(temporary, path);
}

std::filesystem::path output_root(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: " << argv[0] << " MEDIA_FOLDER\n";
        std::exit(3);
    }
    return argv[1];
}

}  // namespace media
