/*
 * Builds the palette in a fixed order: one tool per piece name, then the start, the goal and six
 * items. It also finds a tool's index by its name, so tool indices depend on how many pieces there
 * are.
 */
#include "scenes/editor/EditorTools.h"

#include "scenes/editor/EditorTexts.h"

namespace pinwheel {

std::vector<EditorTool> editor_tools(const std::vector<std::string>& piece_names) {
    std::vector<EditorTool> tools;
    for (const std::string& name : piece_names) tools.push_back({EditorTool::Kind::piece, name});
    // The start and goal keep the default item, enemy; their kind is what sets them apart from the
    // enemy item's tool.
    tools.push_back({EditorTool::Kind::start, "player", StageItem::enemy, editor_text::start});
    tools.push_back({EditorTool::Kind::goal, "goal", StageItem::enemy, editor_text::goal});
    const std::pair<StageItem, Label> items[] = {
        {StageItem::balloon, editor_text::balloon}, {StageItem::rocket, editor_text::rocket},
        {StageItem::umbrella, editor_text::umbrella}, {StageItem::medal, editor_text::medal},
        {StageItem::poison, editor_text::poison},   {StageItem::enemy, editor_text::enemy},
    };
    // An item's name is the key of its line, so find_tool looks items up by that key.
    for (const auto& [item, label] : items)
        tools.push_back({EditorTool::Kind::item, stage_line_key(StageLineKind::item, item), item, label});
    return tools;
}

// A linear search: the first tool with the name wins, and -1 means none.
int find_tool(const std::vector<EditorTool>& tools, const std::string& name) {
    for (std::size_t i = 0; i < tools.size(); ++i)
        if (tools[i].name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace pinwheel
