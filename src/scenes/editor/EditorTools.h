#pragma once

// The editor's palette: every city piece of the catalogue, then the start,
// the goal and the items and enemy a stage may place.

#include <string>
#include <vector>

#include "scenes/shared/Labels.h"
#include "stages/StageDescription.h"

namespace pinwheel {

struct EditorTool {
    enum class Kind { piece, start, goal, item };
    Kind kind = Kind::piece;
    std::string name;  // the piece's name, or the key of the line it writes
    StageItem item = StageItem::enemy;
    Label label{"", ""};  // for the start, goal and items; a piece is named by its file
};

std::vector<EditorTool> editor_tools(const std::vector<std::string>& piece_names);

// The index of the tool of that name (a piece, "player", "goal" or an item's
// key), or -1.
int find_tool(const std::vector<EditorTool>& tools, const std::string& name);

}  // namespace pinwheel
