#pragma once

#include <cstdint>

namespace pinwheel {

// One ground cell: the height of the solid column on it and whether its top is
// springy (non-zero bound).
struct GridCell {
    std::uint8_t height = 0;
    std::uint8_t bound = 0;
};

}  // namespace pinwheel
