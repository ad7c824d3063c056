#pragma once

// Reading stage files into their description, exactly as the game has always
// read them: players' stage files rely on every quirk of the format.

#include <string>

#include "stages/StageDescription.h"

namespace pinwheel {

// Reads the stage file at `path`. A file that cannot be opened (a folder
// included) throws common::exception<std::string> from "GamePlayScene",
// line 356: "load stage file \"PATH\" failed.".
StageDescription read_stage_file(const std::string& path);

// Reads the whole text of a stage file. Lines end with "\n"; a carriage
// return before it belongs to the ending, and a last line may have none.
StageDescription read_stage_text(const std::string& text);

// Reads one line, given without its ending.
StageLine read_stage_line(const std::string& text);

}  // namespace pinwheel
