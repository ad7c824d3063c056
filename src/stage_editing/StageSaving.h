#pragma once

// Where the editor keeps a player's stages, and what it refuses to write:
// a name the game cannot list or load under that name, a name that would
// replace an installed stage, a stage with problems, or one not yet cleared
// from its start.

#include <string>
#include <vector>

#include "base/Message.h"
#include "stages/StageDescription.h"

namespace pinwheel {

// Why a stage may not be saved as `name` ("" when it may): empty, with a
// slash, a backslash, a dot (the stage select names a stage by its file name
// up to the first dot), a blank or a control character, or the name of a
// stage installed in one of `installed_folders`.
Message stage_name_refusal(const std::string& name,
                           const std::vector<std::string>& installed_folders = {"media/stage_ext/"});

// The file the editor writes stage `name` to: in the player's own stage folder.
std::string own_stage_file(const std::string& name);

// What a save came to: `saved`, and the message to show either way.
struct SaveOutcome {
    bool saved = false;
    Message message;
    std::string preview;  // once saved: where the stage's preview picture belongs
};

// Saves `stage` as `name` atomically into `folder` (the player's stage folder
// by default), unless the name is refused, `problems` is not 0 or the stage
// has not been `cleared` as it is. A failed write leaves the file as it was
// and says why.
SaveOutcome save_own_stage(const std::string& name, const StageDescription& stage, int problems, bool cleared,
                           const std::string& folder = "");

}  // namespace pinwheel
