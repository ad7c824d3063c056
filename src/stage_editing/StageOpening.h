#pragma once

// Which stage the editor opens for a name: the player's own to edit, an
// installed one as a copy under a new name, or a new stage.

#include <string>

#include "base/Message.h"
#include "stages/StageDescription.h"

namespace pinwheel {

struct OpenedStage {
    StageDescription stage;
    std::string name;      // the name it will be saved under
    bool is_copy = false;  // an installed stage, to be saved under the new name
    bool is_new = false;
    Message failure;       // why the file named could not be read (a new stage is opened instead)
};

// `name` empty: a new stage, named "stage-N" after the first N no stage has.
// Otherwise the player's own NAME.stage; or the installed one of
// "media/stage_ext/" or "media/stage/" as "NAME-copy"; or a new stage NAME.
OpenedStage open_stage_for_editing(const std::string& name);

// The text a new stage starts with: a comment naming it.
StageDescription new_stage(const std::string& name);

}  // namespace pinwheel
