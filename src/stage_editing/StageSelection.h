#pragma once

// A group of pieces chosen by a rectangle of cells on the field, copied and
// pasted elsewhere: what is chosen, and the copy kept to paste.

#include <vector>

#include "stages/StageDescription.h"

namespace pinwheel {

// The cells from one corner to the other, both included, in any order.
struct CellRectangle {
    int x0 = 0, z0 = 0, x1 = 0, z1 = 0;
    CellRectangle(int ax, int az, int bx, int bz);
    bool contains(int x, int z) const { return x >= x0 && x <= x1 && z >= z0 && z <= z1; }
};

// The pieces whose corner cell, and the items whose place, lie in the
// rectangle, in the order of the stage. The start and the goal are one of a
// kind and never taken.
std::vector<std::size_t> lines_in(const StageDescription& stage, const CellRectangle& rectangle);

// What was copied: the lines and the corner they are pasted from.
struct StageClipboard {
    std::vector<StageLine> lines;
    int x = 0, z = 0;
    bool empty() const { return lines.empty(); }
};

StageClipboard copy_of(const StageDescription& stage, const CellRectangle& rectangle);

}  // namespace pinwheel
