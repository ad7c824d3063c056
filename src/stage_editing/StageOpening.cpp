/*
 * Resolves a name to the stage the editor opens: the player's own file first, then an installed
 * file in media/stage_ext/ or media/stage/, which is given a free "-copy" name. A read failure, or
 * a name holding a path separator, falls through to a new stage, with the reason kept in
 * `failure`. Every name this file makes must be free in the player's folder and not refused by
 * stage_name_refusal(), so it can be saved later.
 */
#include "stage_editing/StageOpening.h"

#include <filesystem>

#include "base/Exception.h"
#include "stage_editing/StageSaving.h"
#include "stages/StageReader.h"

namespace pinwheel {

namespace {

bool is_file(const std::string& path) {
    // The error_code overload makes a missing or unreadable path give false instead of throwing.
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// The first name from `base` on that neither the player's folder nor the
// installed stages hold.
std::string free_name(const std::string& base, bool numbered_from_one) {
    // Starting at 0 tries `base` alone first: "x-copy", then "x-copy-1", and so on; numbered from
    // one, "stage" gives "stage-1", "stage-2", and so on. The loop has no bound and ends at the
    // first name free in both places.
    for (int n = numbered_from_one ? 1 : 0;; ++n) {
        const std::string name = n == 0 ? base : base + "-" + std::to_string(n);
        if (!is_file(own_stage_file(name)) && stage_name_refusal(name).empty()) return name;
    }
}

}  // namespace

StageDescription new_stage(const std::string& name) {
    // The comment line goes through the stage reader, so a new stage holds it the way a read file
    // would.
    return read_stage_text("# " + name + ": made with the stage editor\n");
}

OpenedStage open_stage_for_editing(const std::string& name) {
    OpenedStage opened;
    std::string path;
    // A name with a slash or a backslash never becomes part of a file path.
    const bool leaves_folder = name.find_first_of("/\\") != std::string::npos;
    if (!name.empty() && !leaves_folder) {
        if (is_file(own_stage_file(name))) {
            path = own_stage_file(name);
            opened.name = name;
        } else {
            for (const char* folder : {"media/stage_ext/", "media/stage/"}) {
                if (!is_file(folder + name + ".stage")) continue;
                path = folder + name + ".stage";
                opened.name = free_name(name + "-copy", false);
                opened.is_copy = true;
                break;
            }
        }
    }
    if (!path.empty()) {
        try {
            opened.stage = read_stage_file(path);
            return opened;
        } catch (const common::exception<std::string>& failure) {
            // The exception's text serves as both texts of the message.
            opened.failure = {failure.value_, failure.value_};
        }
    } else if (leaves_folder) {
        opened.failure = stage_name_refusal(name);
    }
    // Reached only when no file was read; is_copy is reset because an installed stage that failed
    // to read opens as new.
    opened.is_new = true;
    opened.is_copy = false;
    opened.name = name.empty() || leaves_folder ? free_name("stage", true) : name;
    opened.stage = new_stage(opened.name);
    return opened;
}

}  // namespace pinwheel
