/*
 * Chooses the piece and item lines whose place falls in a rectangle of cells, in stage order, and
 * copies them with the rectangle's low corner as the point they are pasted from.
 */
#include "stage_editing/StageSelection.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "stage_editing/StageLines.h"

namespace pinwheel {

// Sorting each pair makes x0 <= x1 and z0 <= z1, whichever corner is given first.
CellRectangle::CellRectangle(int ax, int az, int bx, int bz)
    : x0(std::min(ax, bx)), z0(std::min(az, bz)), x1(std::max(ax, bx)), z1(std::max(az, bz)) {}

std::vector<std::size_t> lines_in(const StageDescription& stage, const CellRectangle& rectangle) {
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < stage.lines.size(); ++i) {
        const StageLine& line = stage.lines[i];
        // Start and goal lines are passed over here, though place_of() gives them a place.
        if (line.kind != StageLineKind::piece && line.kind != StageLineKind::item) continue;
        std::array<float, 3> place{};
        if (!place_of(line, place)) continue;
        // floor, not truncation, so an item at x = -0.5 falls in cell -1 rather than cell 0.
        const int x = static_cast<int>(std::floor(place[0])), z = static_cast<int>(std::floor(place[2]));
        if (rectangle.contains(x, z)) found.push_back(i);
    }
    return found;
}

StageClipboard copy_of(const StageDescription& stage, const CellRectangle& rectangle) {
    StageClipboard copied;
    // The low corner, so pasting can shift each line by its offset from it.
    copied.x = rectangle.x0;
    copied.z = rectangle.z0;
    for (std::size_t index : lines_in(stage, rectangle)) copied.lines.push_back(stage.lines[index]);
    return copied;
}

}  // namespace pinwheel
