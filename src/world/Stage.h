#pragma once

#include "world/GridData.h"

namespace pinwheel {

// The ground of one stage: 1000 × 1000 cells, flat until pieces are put in.
class Stage : public GridData {
public:
    static constexpr int size = 1000;

    Stage() : GridData(size, size) {}
};

}  // namespace pinwheel
