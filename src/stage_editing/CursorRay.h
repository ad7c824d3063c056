#pragma once

// Where the editor's cursor lands: the cell the view's centre looks at, the
// first column of the city or patch of ground the line of sight meets.

#include <functional>
#include <optional>

namespace pinwheel {

struct CursorCell {
    int x = 0;
    int z = 0;
    int height = 0;  // the top of the cell's column: where an item or the start stands
};

// Follows the line from (eye) along (direction) up to `reach` units; null
// when it meets nothing on the field. `height_at` gives a cell's height.
std::optional<CursorCell> cursor_cell(const float eye[3], const float direction[3], float reach,
                                      const std::function<int(int x, int z)>& height_at, int field_size = 1000);

}  // namespace pinwheel
