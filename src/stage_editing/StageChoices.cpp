/*
 * Builds the lists the editor's palette offers by scanning folders under the current folder: piece
 * files, skies with all six faces present, and .ogg music, plus a fixed list of lens names. Every
 * scan goes through files_in, which returns the sorted names of a folder's regular files, so each
 * list comes out in that order and is empty when its folder is missing.
 */
#include "stage_editing/StageChoices.h"

#include <algorithm>
#include <filesystem>

namespace pinwheel {

namespace {

namespace fs = std::filesystem;

// The regular files of a folder, by name in byte order; none when it is missing.
std::vector<fs::path> files_in(const std::string& folder) {
    std::vector<fs::path> files;
    std::error_code error;
    // A missing or unreadable folder sets the error at once, and an error while stepping ends the
    // loop, so the list keeps whatever was read before it.
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        if (entry->is_regular_file(error)) files.push_back(entry->path().filename());
    }
    std::sort(files.begin(), files.end());
    return files;
}

bool ends_with(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

std::vector<std::string> piece_names() {
    std::vector<std::string> names;
    for (const fs::path& file : files_in("media/object/")) {
        const std::string name = file.string();
        // A dot file such as ".keep" has no extension by the library's rule, so the
        // first-character test is what leaves it out; any name with an extension is not a piece.
        if (name.empty() || name[0] == '.' || file.has_extension()) continue;
        names.push_back(name);
    }
    return names;
}

std::vector<std::string> sky_choices() {
    std::vector<std::string> skies{"none"};
    for (const fs::path& file : files_in("media/model/")) {
        const std::string name = file.stem().string();
        const std::string extension = file.extension().string();
        // The stem must end in "-front" and the extension must have something after the dot:
        // "city-front.png" gives the stem "city-front" and the extension ".png".
        if (!ends_with(name, "-front") || extension.size() < 2) continue;
        // Six is the length of "-front", so "city-front" gives the sky "city" and ".png" gives
        // "png"; the five other faces must then all be regular files.
        const std::string sky = name.substr(0, name.size() - 6);
        const std::string ext = extension.substr(1);
        bool whole = true;
        for (const char* face : {"back", "left", "right", "top", "bottom"}) {
            std::error_code error;
            if (!fs::is_regular_file("media/model/" + sky + "-" + face + "." + ext, error)) whole = false;
        }
        if (whole) skies.push_back(sky + " " + ext);
    }
    return skies;
}

std::vector<std::string> music_names() {
    std::vector<std::string> names;
    for (const fs::path& file : files_in("media/music/")) {
        // The comparison is exact, so "theme.OGG" is not listed.
        if (file.extension() == ".ogg") names.push_back(file.stem().string());
    }
    return names;
}

std::vector<std::string> lens_names() { return {"", "fish-eye", "crazy"}; }

}  // namespace pinwheel
